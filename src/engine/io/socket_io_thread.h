// The one thread that runs socket I/O. Completions of every TcpSocket run here; they may
// touch only their own buffers and hand results on through locked queues, never the
// object tree or a script.
#pragma once

#include <memory>
#include <thread>

#include <asio/io_context.hpp>

namespace engine {

class SocketIoThread {
 public:
  // Started on first use; stopped and joined at process exit.
  static SocketIoThread& Instance();

  asio::io_context& context() { return mContext; }
  std::thread::id threadId() const { return mThread.get_id(); }
  bool OnThisThread() const { return std::this_thread::get_id() == threadId(); }

  SocketIoThread(const SocketIoThread&) = delete;
  SocketIoThread& operator=(const SocketIoThread&) = delete;

 private:
  SocketIoThread();
  ~SocketIoThread();

  asio::io_context mContext;
  // Keeps run() going while no socket has work.
  asio::executor_work_guard<asio::io_context::executor_type> mWork;
  std::thread mThread;
};

}  // namespace engine
