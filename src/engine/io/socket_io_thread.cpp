#include "engine/io/socket_io_thread.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

SocketIoThread& SocketIoThread::Instance() {
  static SocketIoThread thread;
  return thread;
}

SocketIoThread::SocketIoThread() : mContext(1), mWork(asio::make_work_guard(mContext)) {
  mThread = std::thread([this] {
    for (;;) {
      try {
        mContext.run();
        return;
      } catch (const std::exception& e) {
        // A completion that throws must not take the thread down with every other socket.
        Log::Error(std::string("Socket I/O: ") + e.what());
      }
    }
  });
}

SocketIoThread::~SocketIoThread() {
  mWork.reset();
  mContext.stop();
  if (mThread.joinable()) mThread.join();
}

}  // namespace engine
