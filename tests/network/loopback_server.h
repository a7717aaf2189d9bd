// Test servers on the loopback interface: one that accepts and records, and one whose
// accept queue is full so that a connect never completes.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <asio.hpp>

namespace nettest {

// Accepts connections one after another; the last one is "the client". Bytes it sends
// are recorded; waits are bounded and wake on I/O.
class LoopbackServer {
 public:
  explicit LoopbackServer(bool ipv6 = false)
      : mAcceptor(mContext, asio::ip::tcp::endpoint(ipv6 ? asio::ip::address(asio::ip::address_v6::loopback())
                                                          : asio::ip::address(asio::ip::address_v4::loopback()),
                                                     0)) {
    Accept();
    mThread = std::thread([this] { mContext.run(); });
  }
  ~LoopbackServer() {
    asio::post(mContext, [this] {
      std::error_code ec;
      mAcceptor.close(ec);
      if (mClient) mClient->close(ec);
    });
    mWork.reset();
    mContext.stop();
    mThread.join();
  }

  uint16_t port() const { return mAcceptor.local_endpoint().port(); }

  bool WaitForClient(int ms) { return WaitFor(ms, [this] { return mAccepted > 0; }); }
  int accepted() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAccepted;
  }
  bool WaitForBytes(size_t n, int ms) { return WaitFor(ms, [this, n] { return mReceived.size() >= n; }); }
  bool WaitForEof(int ms) { return WaitFor(ms, [this] { return mEof; }); }
  std::vector<uint8_t> received() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
  }

  void Send(std::vector<uint8_t> bytes) {
    auto data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    asio::post(mContext, [this, data] {
      if (mClient) asio::write(*mClient, asio::buffer(*data));
    });
    Sync();
  }
  // An orderly close (the client reads the end of the stream).
  void CloseClient() {
    asio::post(mContext, [this] {
      std::error_code ec;
      if (mClient) mClient->shutdown(asio::ip::tcp::socket::shutdown_both, ec);
      if (mClient) mClient->close(ec);
    });
    Sync();
  }
  // An abortive close (the client reads a connection reset).
  void ResetClient() {
    asio::post(mContext, [this] {
      std::error_code ec;
      if (!mClient) return;
      mClient->set_option(asio::socket_base::linger(true, 0), ec);
      mClient->close(ec);
    });
    Sync();
  }

 private:
  template <class P>
  bool WaitFor(int ms, P pred) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(ms), pred);
  }
  // Returns once everything posted before has run.
  void Sync() {
    std::promise<void> done;
    asio::post(mContext, [&done] { done.set_value(); });
    done.get_future().wait();
  }
  void Accept() {
    mAcceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
      if (ec) return;
      mClient = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
      {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mAccepted;
        mReceived.clear();
        mEof = false;
      }
      mChanged.notify_all();
      Read(mClient);
      Accept();
    });
  }
  void Read(std::shared_ptr<asio::ip::tcp::socket> socket) {
    socket->async_read_some(asio::buffer(mBuffer), [this, socket](const std::error_code& ec, size_t n) {
      {
        std::lock_guard<std::mutex> lock(mMutex);
        if (socket != mClient) return;
        if (ec) {
          mEof = true;
        } else {
          mReceived.insert(mReceived.end(), mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(n));
        }
      }
      mChanged.notify_all();
      if (!ec) Read(socket);
    });
  }

  asio::io_context mContext;
  asio::executor_work_guard<asio::io_context::executor_type> mWork{asio::make_work_guard(mContext)};
  asio::ip::tcp::acceptor mAcceptor;
  std::shared_ptr<asio::ip::tcp::socket> mClient;
  std::array<uint8_t, 4096> mBuffer{};
  std::thread mThread;
  std::mutex mMutex;
  std::condition_variable mChanged;
  int mAccepted = 0;
  std::vector<uint8_t> mReceived;
  bool mEof = false;
};

// A listener that never accepts, with its accept queue filled by other connections, so
// the kernel drops further connection requests and a connect hangs.
class HangingListener {
 public:
  HangingListener() {
    mListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(mListener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(mListener, 0);
    socklen_t len = sizeof addr;
    getsockname(mListener, reinterpret_cast<sockaddr*>(&addr), &len);
    mPort = ntohs(addr.sin_port);
    // Fill the queue until a connection request goes unanswered.
    for (int i = 0; i < 16 && !mFull; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      fcntl(fd, F_SETFL, O_NONBLOCK);
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      mFillers.push_back(fd);
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 300) == 0) mFull = true;
    }
  }
  ~HangingListener() {
    for (int fd : mFillers) close(fd);
    close(mListener);
  }
  uint16_t port() const { return mPort; }
  bool full() const { return mFull; }

 private:
  int mListener = -1;
  uint16_t mPort = 0;
  bool mFull = false;
  std::vector<int> mFillers;
};

// A loopback port with nothing listening on it.
inline uint16_t ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

inline bool Ipv6LoopbackAvailable() {
  int fd = socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in6 addr{};
  addr.sin6_family = AF_INET6;
  addr.sin6_addr = in6addr_loopback;
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

}  // namespace nettest
