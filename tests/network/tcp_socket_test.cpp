/*
 * Runs TcpSocket over loopback connections and checks host lookup, connecting through a list of
 * addresses, write order, waiting for a slow peer and closing. The socket reports results through
 * callbacks on the I/O thread, so a test captures a promise by reference, starts the operation and
 * waits on the future. Those promises live on the test's stack, so a test has to see its
 * completions before it returns.
 */
#include "engine/io/tcp_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "engine/io/socket_io_thread.h"
#include "network/loopback_server.h"

namespace engine {
namespace {

TEST(TcpSocket, ResolvesNumericAndNamedHostsAndReportsNoAnswer) {
  auto v4 = ResolveHost("127.0.0.1");
  ASSERT_EQ(v4.size(), 1u);
  EXPECT_EQ(v4[0].address, "127.0.0.1");
  EXPECT_EQ(v4[0].family, AddressFamily::IPv4);
  auto v6 = ResolveHost("::1");
  ASSERT_EQ(v6.size(), 1u);
  EXPECT_EQ(v6[0].family, AddressFamily::IPv6);
  EXPECT_FALSE(ResolveHost("localhost").empty());
  std::string error;
  // The .invalid domain is reserved and never resolves, so the list is empty and the error text is
  // filled.
  EXPECT_TRUE(ResolveHost("no-such-host.invalid", &error).empty());
  EXPECT_FALSE(error.empty());
}

TEST(TcpSocket, TriesTheNextAddressWhenOneFailsAndRunsCompletionsOnTheIoThread) {
  nettest::LoopbackServer server;  // IPv4 only
  TcpSocket socket(AddressFamily::IPv4, SocketOptions{8000, 8000, true});
  std::promise<std::pair<SocketStatus, std::thread::id>> result;
  socket.Connect({{"::1", AddressFamily::IPv6}, {"127.0.0.1", AddressFamily::IPv4}}, server.port(),
                 [&result](const SocketStatus& s) { result.set_value({s, std::this_thread::get_id()}); });
  auto future = result.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  auto [status, thread] = future.get();
  EXPECT_TRUE(status.ok()) << status.message;
  EXPECT_TRUE(socket.connected());
  EXPECT_EQ(thread, SocketIoThread::Instance().threadId());
  EXPECT_NE(thread, std::this_thread::get_id());

  // Writes go out whole and in order.
  std::promise<void> written;
  // A plain int is enough because the completions share the one I/O thread.
  int pending = 3;
  for (uint8_t b : {1, 2, 3})
    socket.Write(std::vector<uint8_t>(1000, b), [&](const SocketStatus& s) {
      EXPECT_TRUE(s.ok());
      if (--pending == 0) written.set_value();
    });
  ASSERT_EQ(written.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  ASSERT_TRUE(server.WaitForBytes(3000, 2000));
  auto got = server.received();
  // Byte 2500 belongs to the third write: 2500 / 1000 + 1 = 3.
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], i / 1000 + 1) << i;

  // A read pending at Close ends as aborted.
  uint8_t buffer[16];
  std::promise<SocketStatus> read;
  // The read and its callback use locals of this test, so the wait below has to come before the
  // test ends.
  socket.ReadSome(buffer, sizeof buffer, [&read](size_t, const SocketStatus& s) { read.set_value(s); });
  socket.Close();
  auto readFuture = read.get_future();
  ASSERT_EQ(readFuture.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(readFuture.get().aborted());
  EXPECT_FALSE(socket.connected());
}

TEST(TcpSocket, WritesWaitForRoomWhenThePeerReadsSlowly) {
  // A peer that reads nothing until every write is queued, so the socket fills up.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0, so the system picks a free one and getsockname reads it back.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);

  // This name hides the system's socket() from here on, so the listener is made first.
  TcpSocket socket(AddressFamily::IPv4, SocketOptions{});
  std::promise<SocketStatus> connected;
  socket.Connect({{"127.0.0.1", AddressFamily::IPv4}}, ntohs(addr.sin_port),
                 [&connected](const SocketStatus& s) { connected.set_value(s); });
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(connected.get_future().get().ok());

  constexpr int kWrites = 200;
  constexpr size_t kSize = 65536;
  std::atomic<int> ok{0}, done{0};
  std::promise<void> allDone;
  for (int i = 0; i < kWrites; ++i)
    socket.Write(std::vector<uint8_t>(kSize, static_cast<uint8_t>(i)), [&](const SocketStatus& s) {
      // ok is raised before done, so the last completion finds every result counted.
      ok += s.ok();
      if (++done == kWrites) allDone.set_value();
    });
  std::vector<uint8_t> got;
  got.reserve(kWrites * kSize);
  uint8_t chunk[65536];
  while (got.size() < kWrites * kSize) {
    pollfd p{peer, POLLIN, 0};
    // The limit applies to each wait, so a long transfer passes and a stall fails.
    ASSERT_GT(poll(&p, 1, 5000), 0) << "stalled after " << got.size() << " bytes";
    ssize_t n = recv(peer, chunk, sizeof chunk, 0);
    ASSERT_GT(n, 0);
    got.insert(got.end(), chunk, chunk + n);
  }
  auto future = allDone.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(ok, kWrites);
  // 200 writes fit in a byte without wrapping, so each has its own value; offset 131072 must hold
  // 2.
  for (size_t i = 0; i < got.size(); i += 4096) ASSERT_EQ(got[i], static_cast<uint8_t>(i / kSize)) << i;
  close(peer);
  close(listener);
}

TEST(TcpSocket, ReportsTheLastFailureWhenNoAddressConnects) {
  TcpSocket socket(AddressFamily::IPv4, SocketOptions{});
  std::promise<SocketStatus> result;
  socket.Connect({{"127.0.0.1", AddressFamily::IPv4}}, nettest::ClosedPort(),
                 [&result](const SocketStatus& s) { result.set_value(s); });
  auto future = result.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  SocketStatus status = future.get();
  EXPECT_EQ(status.kind, SocketStatus::Kind::Failed);
  EXPECT_FALSE(status.message.empty());
  EXPECT_FALSE(socket.connected());
}

}  // namespace
}  // namespace engine
