/*
 * Resolves host names and runs TCP connections with asio. Apart from the first open in the
 * constructor, socket work is dispatched to the shared I/O thread, so most state needs no lock;
 * only the write inbox has a mutex, and the connected flag is atomic. Writes pass from the inbox
 * to an ordered queue that is sent until the socket is full, then resumed when it has room.
 * Pending operations share ownership of the implementation, which can therefore outlive the
 * TcpSocket that started them.
 */
#include "engine/io/tcp_socket.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <asio/connect.hpp>
#include <asio/dispatch.hpp>
#include <asio/ip/tcp.hpp>

#include "engine/io/socket_io_thread.h"

namespace engine {

namespace {

// End of stream and cancellation get their own kinds so that a handler can tell them from real
// failures.
SocketStatus StatusOf(const std::error_code& ec) {
  if (!ec) return {};
  if (ec == asio::error::eof) return {SocketStatus::Kind::Eof, ec.message()};
  if (ec == asio::error::operation_aborted) return {SocketStatus::Kind::Aborted, ec.message()};
  return {SocketStatus::Kind::Failed, ec.message()};
}

SocketStatus Aborted() { return {SocketStatus::Kind::Aborted, "socket closed"}; }

void SetTimeout(int fd, int option, int ms) {
  timeval tv{};
  // Splits milliseconds into seconds and microseconds: 2500 gives tv_sec 2 and tv_usec 500000.
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

}  // namespace

std::vector<ResolvedAddress> ResolveHost(const std::string& host, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Asking for stream sockets only keeps the resolver from listing an address once per socket
  // type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
  std::vector<ResolvedAddress> out;
  if (rc != 0) {
    if (error) *error = gai_strerror(rc);
    return out;
  }
  for (addrinfo* a = list; a; a = a->ai_next) {
    char text[NI_MAXHOST];
    if (getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
    ResolvedAddress r{text, a->ai_family == AF_INET6 ? AddressFamily::IPv6 : AddressFamily::IPv4};
    bool seen = false;
    // Keeps the first of equal addresses, so the resolver's order survives.
    for (const auto& o : out) seen = seen || o.address == r.address;
    if (!seen) out.push_back(std::move(r));
  }
  freeaddrinfo(list);
  if (out.empty() && error) *error = "no address";
  return out;
}

struct TcpSocket::Impl : std::enable_shared_from_this<TcpSocket::Impl> {
  Impl(AddressFamily family, SocketOptions options)
      : socket(SocketIoThread::Instance().context()), family(family), options(options) {}

  asio::ip::tcp Protocol() const { return family == AddressFamily::IPv6 ? asio::ip::tcp::v6() : asio::ip::tcp::v4(); }

  void Open(std::error_code& ec) {
    // Also used to start over for a later address. The new descriptor has none of the old one's
    // settings, so non-blocking mode and the options are applied again.
    if (socket.is_open()) socket.close(ec);
    socket.open(Protocol(), ec);
    if (ec) return;
    socket.non_blocking(true, ec);
    if (ec) return;
    if (options.noDelay) socket.set_option(asio::ip::tcp::no_delay(true), ec);
    if (ec) return;
    int fd = socket.native_handle();
    if (options.sendTimeoutMs > 0) SetTimeout(fd, SO_SNDTIMEO, options.sendTimeoutMs);
    if (options.receiveTimeoutMs > 0) SetTimeout(fd, SO_RCVTIMEO, options.receiveTimeoutMs);
  }

  // I/O thread from here on.
  void TryConnect(std::shared_ptr<std::vector<ResolvedAddress>> addresses, size_t index, uint16_t port,
                  ConnectHandler done, SocketStatus last) {
    if (closed) return done(Aborted());
    // The status starts as Ok, so it is still Ok here only if the list was empty; otherwise the
    // last failure is reported.
    if (index >= addresses->size()) return done(last.ok() ? SocketStatus{SocketStatus::Kind::Failed, "no address"} : last);
    std::error_code ec;
    const ResolvedAddress& target = (*addresses)[index];
    asio::ip::address address = asio::ip::make_address(target.address, ec);
    // A failed attempt leaves the socket unusable; another family needs another socket.
    if (!ec && (index > 0 || target.family != family)) {
      family = target.family;
      Open(ec);
    }
    // An address that does not parse, or a socket that cannot be opened, counts as a failed try
    // and moves on to the next one.
    if (ec) return TryConnect(addresses, index + 1, port, std::move(done), StatusOf(ec));
    auto self = shared_from_this();
    socket.async_connect(asio::ip::tcp::endpoint(address, port),
                         [self, addresses, index, port, done = std::move(done)](const std::error_code& error) mutable {
                           if (self->closed) return done(Aborted());
                           if (!error) {
                             // Set before the handler runs, so that connected() is already true
                             // inside it.
                             self->connected = true;
                             return done({});
                           }
                           self->TryConnect(addresses, index + 1, port, std::move(done), StatusOf(error));
                         });
  }

  // Sends the queued writes back to back, each with its own system call, while the socket
  // takes them; when it is full, waits until it can take more and goes on.
  void StartWrite() {
    // A wait for room is pending, and its handler will resume this loop.
    if (writing) return;
    while (!writes.empty() && !closed) {
      auto& [bytes, done] = writes.front();
      std::error_code ec;
      // A write may be partial: if 6 of 10 bytes are taken, written becomes 6 and the next pass
      // sends the remaining 4 from there.
      std::size_t n = socket.write_some(asio::buffer(bytes.data() + written, bytes.size() - written), ec);
      if (ec == asio::error::would_block || ec == asio::error::try_again) {
        writing = true;
        auto self = shared_from_this();
        socket.async_wait(asio::ip::tcp::socket::wait_write, [self](const std::error_code& waitError) {
          // Must be cleared first: FailPendingWrites and StartWrite both do nothing while it is
          // set.
          self->writing = false;
          if (self->closed) return self->FailPendingWrites();
          if (waitError) self->FinishFront(StatusOf(waitError));
          self->StartWrite();
        });
        return;
      }
      if (ec) {
        FinishFront(StatusOf(ec));
        continue;
      }
      written += n;
      if (written == bytes.size()) FinishFront({});
    }
    if (closed) FailPendingWrites();
  }

  void FinishFront(SocketStatus status) {
    // The entry is popped and written reset before the handler runs, because a handler may call
    // Write or Close, which dispatch can run at once on this thread and which work on the same
    // queue.
    WriteHandler done = std::move(writes.front().second);
    writes.pop_front();
    written = 0;
    if (!status.ok() && !status.aborted()) connected = false;
    if (done) done(status);
  }

  void DrainInbox() {
    std::deque<std::pair<std::vector<uint8_t>, WriteHandler>> taken;
    {
      std::lock_guard<std::mutex> lock(inboxLock);
      taken.swap(inbox);
      // Cleared under the same lock as the swap: a Write that comes later sees false and schedules
      // another drain, so no entry is left behind in the inbox.
      drainScheduled = false;
    }
    for (auto& w : taken) writes.push_back(std::move(w));
    if (closed)
      FailPendingWrites();
    else
      StartWrite();
  }

  void FailPendingWrites() {
    // While a wait is pending the entries stay queued; closing the socket cancels that wait, and
    // its handler calls this again with writing cleared.
    while (!writes.empty() && !writing) {
      WriteHandler done = std::move(writes.front().second);
      writes.pop_front();
      written = 0;
      if (done) done(Aborted());
    }
  }

  void CloseNow() {
    if (closed) return;
    // Set before the socket closes, so that cancelled operations find it and report Aborted. The
    // early return above makes an explicit Close followed by the destructor harmless.
    closed = true;
    connected = false;
    std::error_code ec;
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    socket.close(ec);
    // Covers only writes already queued; those still in the inbox are aborted by their own
    // DrainInbox.
    FailPendingWrites();
  }

  asio::ip::tcp::socket socket;
  AddressFamily family;
  SocketOptions options;
  std::atomic<bool> connected{false};
  bool closed = false;  // I/O thread only
  bool writing = false;     // waiting for room in the socket
  std::size_t written = 0;  // bytes of the front write already sent
  std::deque<std::pair<std::vector<uint8_t>, WriteHandler>> writes;  // I/O thread only
  std::mutex inboxLock;
  std::deque<std::pair<std::vector<uint8_t>, WriteHandler>> inbox;
  bool drainScheduled = false;
};

TcpSocket::TcpSocket(AddressFamily family, SocketOptions options) : mImpl(std::make_shared<Impl>(family, options)) {
  std::error_code ec;
  // Runs on the calling thread, which is possible because no other thread can reach the new Impl
  // yet.
  mImpl->Open(ec);
  if (ec) throw std::runtime_error(ec.message());
}

// Does not wait for the I/O thread, so pending handlers may run after the destructor returns;
// whatever they capture must live until then.
TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::Connect(std::vector<ResolvedAddress> addresses, uint16_t port, ConnectHandler done) {
  auto list = std::make_shared<std::vector<ResolvedAddress>>(std::move(addresses));
  asio::dispatch(mImpl->socket.get_executor(), [impl = mImpl, list, port, done = std::move(done)]() mutable {
    impl->TryConnect(list, 0, port, std::move(done), {});
  });
}

void TcpSocket::ReadSome(uint8_t* buffer, std::size_t size, ReadHandler done) {
  asio::dispatch(mImpl->socket.get_executor(), [impl = mImpl, buffer, size, done = std::move(done)]() mutable {
    if (impl->closed) return done(0, Aborted());
    impl->socket.async_read_some(asio::buffer(buffer, size),
                                 [impl, done = std::move(done)](const std::error_code& ec, size_t n) {
                                   // Once closed, the outcome is Aborted with 0 bytes, even if the
                                   // read itself had succeeded.
                                   SocketStatus status = impl->closed ? Aborted() : StatusOf(ec);
                                   if (!status.ok() && !status.aborted()) impl->connected = false;
                                   done(status.ok() ? n : 0, status);
                                 });
  });
}

void TcpSocket::Write(std::vector<uint8_t> bytes, WriteHandler done) {
  // Writes from other threads gather in the inbox; one hand-over to the I/O thread takes
  // all that gathered, so a burst of sends wakes that thread once rather than per write.
  bool schedule = false;
  {
    std::lock_guard<std::mutex> lock(mImpl->inboxLock);
    mImpl->inbox.emplace_back(std::move(bytes), std::move(done));
    // exchange returns the old flag: the first write of a burst gets false and schedules the
    // drain, later ones get true and only add to the inbox.
    schedule = !std::exchange(mImpl->drainScheduled, true);
  }
  if (schedule) asio::dispatch(mImpl->socket.get_executor(), [impl = mImpl] { impl->DrainInbox(); });
}

void TcpSocket::Close() {
  // Cleared here as well as in CloseNow, so that the caller sees false without waiting for the I/O
  // thread.
  mImpl->connected = false;
  asio::dispatch(mImpl->socket.get_executor(), [impl = mImpl] { impl->CloseNow(); });
}

bool TcpSocket::connected() const { return mImpl->connected; }

}  // namespace engine
