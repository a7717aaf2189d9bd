// One accepted connection as the HTTP library's stream: reads are buffered, small writes
// are gathered so a head and a short body leave in one segment, and every request head
// is checked for header lines the library would silently skip.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace hostserve {

class SocketStream final : public httplib::Stream {
 public:
  SocketStream(int fd, std::chrono::milliseconds ioTimeout);

  // Waits up to `idle` for the next request to begin. False when the peer is gone, the
  // socket was shut down or the time ran out.
  bool WaitForRequest(std::chrono::milliseconds idle);
  // A new request starts: its head is checked again from the first byte read.
  void BeginRequest();
  // True when a header line of the current request had no name or no colon.
  bool badHead() const { return mBadHead; }
  // Sends what the writes gathered. False when the connection broke.
  bool Flush();

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, std::size_t size) override;
  using httplib::Stream::write;
  ssize_t write(const char* ptr, std::size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return mFd; }

 private:
  bool Fill();
  bool SendAll(const char* data, std::size_t size);
  void CheckHead(const char* data, std::size_t size);

  int mFd;
  int mTimeoutMs;
  bool mBroken = false;
  std::string mIn;
  std::size_t mInAt = 0;
  std::string mOut;
  mutable std::string mRemoteIp, mLocalIp;
  mutable int mRemotePort = -1, mLocalPort = -1;

  // Head check: position on the current line, where its colon is, and bytes so far.
  bool mInHead = true;
  bool mBadHead = false;
  bool mFirstLine = true;
  std::size_t mLineLength = 0;
  std::size_t mColonAt = std::string::npos;
  bool mLineEndsWithCr = false;
  std::size_t mHeadBytes = 0;
};

}  // namespace hostserve
