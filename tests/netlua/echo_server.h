// A loopback server that sends every byte back as it arrives and records what it got.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <asio.hpp>

namespace netlua_test {

// All socket work runs on mThread, while tests call in from their own thread; mReceived is what
// the two share, guarded by mMutex.
class EchoServer {
 public:
  // Port 0 lets the system pick a free port, which port() then reports.
  EchoServer() : mAcceptor(mContext, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    // An accept must be pending before the thread starts, because run() returns as soon as there
    // is no work.
    Accept();
    mThread = std::thread([this] { mContext.run(); });
  }
  ~EchoServer() {
    // Stopping makes run() return so the join can finish; the handlers use members that must
    // outlive the thread.
    mContext.stop();
    mThread.join();
  }
  EchoServer(const EchoServer&) = delete;
  EchoServer& operator=(const EchoServer&) = delete;

  uint16_t port() const { return mAcceptor.local_endpoint().port(); }

  bool WaitForBytes(std::size_t n, int ms) {
    std::unique_lock<std::mutex> lock(mMutex);
    // False means the time ran out. More than n bytes may have arrived.
    return mChanged.wait_for(lock, std::chrono::milliseconds(ms), [&] { return mReceived.size() >= n; });
  }
  std::vector<uint8_t> received() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
  }

 private:
  struct Session : std::enable_shared_from_this<Session> {
    Session(EchoServer& server, asio::ip::tcp::socket s) : owner(server), socket(std::move(s)) {}
    void Read() {
      // The handlers hold the session alive; after an error none is left and the socket closes
      // with it.
      auto self = shared_from_this();
      socket.async_read_some(asio::buffer(buffer), [self](const std::error_code& ec, std::size_t n) {
        if (ec) return;
        self->owner.Record(self->buffer.data(), n);
        asio::async_write(self->socket, asio::buffer(self->buffer.data(), n),
                          [self](const std::error_code& wec, std::size_t) {
                            // The next read waits for the write to finish because both use the
                            // same buffer.
                            if (!wec) self->Read();
                          });
      });
    }
    EchoServer& owner;
    asio::ip::tcp::socket socket;
    std::array<uint8_t, 8192> buffer{};
  };

  void Accept() {
    mAcceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
      if (ec) return;
      std::make_shared<Session>(*this, std::move(socket))->Read();
      Accept();
    });
  }
  void Record(const uint8_t* bytes, std::size_t n) {
    {
      // The lock ends before the notify, so a woken waiter can take it straight away.
      std::lock_guard<std::mutex> lock(mMutex);
      mReceived.insert(mReceived.end(), bytes, bytes + n);
    }
    mChanged.notify_all();
  }

  asio::io_context mContext;
  asio::ip::tcp::acceptor mAcceptor;
  std::thread mThread;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<uint8_t> mReceived;
};

}  // namespace netlua_test
