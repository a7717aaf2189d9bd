#include "serve/socket_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hostserve {
namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::size_t kGatherLimit = 64 * 1024;
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// Waits for `events` on `fd`. False on time-out or error.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd entry{fd, events, 0};
  for (;;) {
    int n = ::poll(&entry, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// One end of the connection, as getpeername or getsockname gives it, asked once: the
// addresses of a connection do not change, and the server asks for them on every request.
void CachedAddress(int fd, int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) {
  if (port >= 0) return;
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (query(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressOf(address, ip, port);
}

}  // namespace

SocketStream::SocketStream(int fd, std::chrono::milliseconds ioTimeout)
    : mFd(fd), mTimeoutMs(static_cast<int>(ioTimeout.count())) {}

bool SocketStream::WaitForRequest(std::chrono::milliseconds idle) {
  if (mBroken) return false;
  if (mInAt < mIn.size()) return true;
  if (!Flush()) return false;
  return WaitFor(mFd, POLLIN, static_cast<int>(idle.count()));
}

void SocketStream::BeginRequest() {
  mInHead = true;
  mBadHead = false;
  mFirstLine = true;
  mLineLength = 0;
  mColonAt = std::string::npos;
  mLineEndsWithCr = false;
  mHeadBytes = 0;
}

bool SocketStream::is_readable() const {
  return mInAt < mIn.size() || (!mBroken && WaitFor(mFd, POLLIN, mTimeoutMs));
}

bool SocketStream::is_writable() const { return !mBroken; }

bool SocketStream::Fill() {
  // Whatever waits to be sent goes first: the peer may wait for it (a "100 Continue").
  if (!Flush()) return false;
  mIn.resize(kReadChunk);
  mInAt = 0;
  for (;;) {
    // Most reads find data waiting, so the wait comes only when there is none.
    ssize_t n = ::recv(mFd, mIn.data(), mIn.size(), MSG_DONTWAIT);
    if (n > 0) {
      mIn.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(mFd, POLLIN, mTimeoutMs)) continue;
    mIn.clear();
    return false;
  }
}

ssize_t SocketStream::read(char* ptr, std::size_t size) {
  if (mInAt >= mIn.size() && !Fill()) return -1;
  std::size_t n = std::min(size, mIn.size() - mInAt);
  std::memcpy(ptr, mIn.data() + mInAt, n);
  mInAt += n;
  if (mInHead) {
    CheckHead(ptr, n);
    if (mHeadBytes > kMaxHeadBytes) return -1;
  }
  return static_cast<ssize_t>(n);
}

void SocketStream::CheckHead(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size && mInHead; ++i) {
    char c = data[i];
    ++mHeadBytes;
    if (c != '\n') {
      if (c == ':' && mColonAt == std::string::npos) mColonAt = mLineLength;
      mLineEndsWithCr = c == '\r';
      ++mLineLength;
      continue;
    }
    // Lines that do not end in CR LF are skipped by the reader, so they are left alone here.
    if (mLineEndsWithCr && !mFirstLine) {
      if (mLineLength == 1) {
        mInHead = false;
      } else if (mColonAt == std::string::npos || mColonAt == 0) {
        mBadHead = true;
      }
    }
    mFirstLine = false;
    mLineLength = 0;
    mColonAt = std::string::npos;
    mLineEndsWithCr = false;
  }
}

ssize_t SocketStream::write(const char* ptr, std::size_t size) {
  if (mBroken) return -1;
  if (mOut.size() + size <= kGatherLimit) {
    mOut.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  if (!Flush() || !SendAll(ptr, size)) return -1;
  return static_cast<ssize_t>(size);
}

bool SocketStream::Flush() {
  if (mOut.empty()) return !mBroken;
  bool ok = SendAll(mOut.data(), mOut.size());
  mOut.clear();
  return ok;
}

bool SocketStream::SendAll(const char* data, std::size_t size) {
  while (size > 0 && !mBroken) {
    ssize_t n = ::send(mFd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(mFd, POLLOUT, mTimeoutMs)) mBroken = true;
    } else {
      mBroken = true;
    }
  }
  return !mBroken;
}

void SocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  CachedAddress(mFd, ::getpeername, mRemoteIp, mRemotePort);
  ip = mRemoteIp;
  port = mRemotePort;
}

void SocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
  CachedAddress(mFd, ::getsockname, mLocalIp, mLocalPort);
  ip = mLocalIp;
  port = mLocalPort;
}

}  // namespace hostserve
