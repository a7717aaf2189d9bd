// A TCP connection whose connect, reads and writes run on the socket I/O thread.
//
// Every operation may be called from any thread; it is carried out on the I/O thread and
// its handler runs there too. Writes go out one after another in the order given, each
// whole and with its own system call; a full socket makes them wait, not fail. Close
// cancels what is pending: those handlers run with `aborted` set.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AddressFamily { IPv4, IPv6 };

struct ResolvedAddress {
  std::string address;  // numeric form ("127.0.0.1", "::1")
  AddressFamily family = AddressFamily::IPv4;
};

// Resolves a host name (or a numeric address) on the calling thread, in the resolver's
// order. Empty when there is no answer; `error` (optional) gets the resolver's reason.
std::vector<ResolvedAddress> ResolveHost(const std::string& host, std::string* error = nullptr);

struct SocketOptions {
  int sendTimeoutMs = 0;     // 0: none
  int receiveTimeoutMs = 0;  // 0: none
  bool noDelay = false;      // send small writes at once instead of coalescing them
};

// The outcome of one operation.
struct SocketStatus {
  enum class Kind { Ok, Eof, Aborted, Failed };
  Kind kind = Kind::Ok;
  std::string message;

  bool ok() const { return kind == Kind::Ok; }
  bool eof() const { return kind == Kind::Eof; }          // the peer closed its side
  bool aborted() const { return kind == Kind::Aborted; }  // cancelled by Close
};

class TcpSocket {
 public:
  using ConnectHandler = std::function<void(const SocketStatus&)>;
  using ReadHandler = std::function<void(std::size_t bytes, const SocketStatus&)>;
  using WriteHandler = std::function<void(const SocketStatus&)>;

  // Opens a socket of the family with the options. Throws std::runtime_error when the
  // system refuses (no IPv6, out of descriptors, ...).
  TcpSocket(AddressFamily family, SocketOptions options);
  // Closes the socket; handlers still pending run with `aborted`.
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Tries the addresses in order until one connects, reopening the socket for each further
  // try (in the address's family); `done` gets the last failure when none connects.
  void Connect(std::vector<ResolvedAddress> addresses, uint16_t port, ConnectHandler done);
  // Reads at most `size` bytes into `buffer`, which must stay valid until `done` runs.
  void ReadSome(uint8_t* buffer, std::size_t size, ReadHandler done);
  void Write(std::vector<uint8_t> bytes, WriteHandler done);
  void Close();

  // True from a successful connect until Close or a failed read or write.
  bool connected() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> mImpl;
};

}  // namespace engine
