/*
 * Runs a NetworkManager together with the Lua and timer managers against real loopback sockets,
 * and judges it mostly by the script functions it calls. Socket results and AddEvent calls go into
 * a queue, and a stepped frame delivers them to the script on the main thread. Tests therefore
 * alternate between stepping frames and waiting for I/O. The connect time-out runs on frame time,
 * which the tests advance themselves, so ten seconds of it need no real waiting.
 */
#include "support/facade_support.h"
#include "managers/network_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "app/app_facade.h"
#include "app/protocal.h"
#include "lua/lua_manager.h"
#include "managers/timer_manager.h"
#include "network/loopback_server.h"
#include "network/lua_call_record.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

using Bytes = std::vector<uint8_t>;
using engine::LogLevel;
using nettest::LuaCallRecord;

// Builds the facade and its managers anew for each test. The call record is a singleton that
// outlives them, so it is cleared first, and the Lua manager has to exist before Install can
// define the Network table in its state.
class NetworkManagerTest : public testing_support::EngineTest {
 protected:
  NetworkManagerTest() {
    record().Clear();
    main = engine::SceneObject::Create("Main");
    testing_support::StartFacadeWithoutRoad(main);
    lua = AppFacade::Instance().AddManager<LuaManager>();
    EXPECT_TRUE(LuaCallRecord::Install(*lua));
    timers = AppFacade::Instance().AddManager<TimerManager>();
    net = AppFacade::Instance().AddManager<NetworkManager>();
    net->Initialize();
    Step();  // the timer manager's first frame
  }
  // Runs after TearDown, so the record is checked while the managers still exist.
  ~NetworkManagerTest() override { AppFacade::ResetForTesting(); }

  void TearDown() override {
    // No script function is ever called off the main thread.
    for (const auto& call : record().calls()) EXPECT_EQ(call.thread, mainThread) << call.name;
  }

  // Static, like Calls, so that lambdas without captures can use them as conditions.
  static LuaCallRecord& record() { return LuaCallRecord::Instance(); }
  static int Calls(const std::string& name) { return record().Count(name); }

  // Steps frames until done() holds, waiting briefly on socket events between frames.
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 300) {
    // Step comes before the check because queued events reach the script only in a frame. The
    // frame limit turns an event that never comes into a failed assertion instead of a hang.
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      if (done()) return true;
      NetworkManager::WaitForEvent(20);
    }
    return false;
  }
  // Whole seconds of quarter-second frames, so timer periods land exactly.
  void Seconds(double s) { StepFrames(static_cast<int>(s * 4), 0.25); }

  // Waits for the count to grow, not for it to reach one, so that a second connect in the same
  // test is not satisfied by the first one's event.
  bool ConnectTo(const std::string& host, uint16_t port) {
    int before = Calls("Network.OnConnected");
    net->Connect(host, port);
    return PumpUntil([&] { return Calls("Network.OnConnected") > before; });
  }

  // Shared by the unanswered and the refused connect, which must look the same to the script:
  // silence up to the ninth period, then one failure. A quarter-second frame puts 7.75 s at 31
  // frames, just short of that period.
  void ExpectTimeOutAfterEightPeriods(uint16_t port) {
    net->Connect("127.0.0.1", port);
    Seconds(7.75);  // eight periods have run: ticks 0 to 7
    EXPECT_FALSE(log.Has("connect failed: TIMEOUT!"));
    EXPECT_EQ(Calls("Network.OnConnectFailed"), 0);
    Seconds(1.5);  // the ninth period
    EXPECT_TRUE(log.Has(LogLevel::Info, "connect failed: TIMEOUT!"));
    EXPECT_EQ(Calls("Network.OnConnectFailed"), 1);
    EXPECT_EQ(Calls("Network.OnConnected"), 0);
    EXPECT_FALSE(net->IsConnected());
    Step();  // the event left the list at the end of that period
    const auto& events = timers->events();
    EXPECT_EQ(std::count(events.begin(), events.end(), net->SocketClient().timeoutEvent()), 0);
    // Long enough for another full count, which would show a time-out that was still running.
    Seconds(10);
    EXPECT_EQ(Calls("Network.OnConnectFailed"), 1);
  }

  std::thread::id mainThread = std::this_thread::get_id();
  engine::SceneObject* main;
  LuaManager* lua;
  TimerManager* timers;
  NetworkManager* net;
};

TEST_F(NetworkManagerTest, ConnectsSendsFramesAndReceivesMessages) {
  nettest::LoopbackServer server;
  ASSERT_TRUE(ConnectTo("127.0.0.1", server.port()));
  EXPECT_TRUE(net->IsConnected());
  ASSERT_TRUE(server.WaitForClient(2000));

  ByteBuffer buffer;
  buffer.WriteBytes(Bytes{'x', 'y', 'z'});
  net->SendMessage(buffer);
  // SendMessage closes the buffer it is given, so each message needs a new one.
  EXPECT_TRUE(buffer.closed());
  // Two length bytes and three of payload.
  ASSERT_TRUE(server.WaitForBytes(5, 2000));
  EXPECT_EQ(server.received(), (Bytes{0x00, 0x03, 'x', 'y', 'z'}));

  server.Send({0x00, 0x03, 'A', 'B', 'C', 0x00, 0x01, 'D'});
  ASSERT_TRUE(PumpUntil([] { return record().messages().size() == 2; }));
  EXPECT_EQ(record().messages(), (std::vector<std::string>{"ABC", "D"}));

  server.Send({0x00, 0x05, 'A', 'B'});
  // The first frame and the wait give the two payload bytes time to arrive; the second frame would
  // deliver a message if one had been made of them.
  Step();
  NetworkManager::WaitForEvent(50);
  Step();
  EXPECT_EQ(record().messages().size(), 2u);  // half a frame is no message
  server.Send({'C', 'D', 'E'});
  // This frame is cut between its two length bytes.
  server.Send({0x00});
  server.Send({0x02, 'x', 'y'});
  ASSERT_TRUE(PumpUntil([] { return record().messages().size() == 4; }));
  EXPECT_EQ(record().messages(), (std::vector<std::string>{"ABC", "D", "ABCDE", "xy"}));
  EXPECT_EQ(Calls("Network.OnDisconnected") + Calls("Network.OnException"), 0);
}

TEST_F(NetworkManagerTest, LargeMessagesCrossManyReads) {
  nettest::LoopbackServer server;
  ASSERT_TRUE(ConnectTo("127.0.0.1", server.port()));
  ASSERT_TRUE(server.WaitForClient(2000));
  Bytes stream;
  std::vector<std::string> expected;
  // The sizes run from the largest payload to an empty one. The empty frame stands before another,
  // since at the end of the stream the codec would hold it back.
  for (size_t size : {65535u, 1u, 20000u, 0u, 8190u}) {
    // Each non-empty size gets its own letter here, so swapped or merged payloads differ in
    // content as well as length.
    std::string payload(size, static_cast<char>('a' + size % 26));
    expected.push_back(payload);
    // High byte first: 20000 is 0x4E20 and goes out as 4E 20.
    stream.push_back(static_cast<uint8_t>(size >> 8));
    stream.push_back(static_cast<uint8_t>(size));
    stream.insert(stream.end(), payload.begin(), payload.end());
  }
  stream.insert(stream.end(), {0x00, 0x01, '!'});
  expected.push_back("!");
  server.Send(stream);
  ASSERT_TRUE(PumpUntil([&] { return record().messages().size() == expected.size(); }));
  EXPECT_EQ(record().messages(), expected);
}

TEST_F(NetworkManagerTest, ServerClosingIsReportedOnceAsDisconnected) {
  nettest::LoopbackServer server;
  ASSERT_TRUE(ConnectTo("127.0.0.1", server.port()));
  ASSERT_TRUE(server.WaitForClient(2000));
  // Closed before the time-out's next period: that period must not count it as a failure.
  server.CloseClient();
  ASSERT_TRUE(PumpUntil([] { return Calls("Network.OnDisconnected") == 1; }));
  EXPECT_FALSE(net->IsConnected());
  // Twelve seconds go past the ninth period, where a time-out left running would report a failure.
  Seconds(12);
  EXPECT_EQ(Calls("Network.OnDisconnected"), 1);
  EXPECT_EQ(Calls("Network.OnException"), 0);
  EXPECT_EQ(Calls("Network.OnConnectFailed"), 0);
  EXPECT_FALSE(log.Has("connect failed: TIMEOUT!"));
}

// ResetClient closes with a linger time of zero, which sends a reset in place of an orderly end.
// The script must see that as an exception and not also as a disconnect.
TEST_F(NetworkManagerTest, ConnectionResetIsReportedAsException) {
  nettest::LoopbackServer server;
  ASSERT_TRUE(ConnectTo("127.0.0.1", server.port()));
  ASSERT_TRUE(server.WaitForClient(2000));
  server.ResetClient();
  ASSERT_TRUE(PumpUntil([] { return Calls("Network.OnException") == 1; }));
  EXPECT_FALSE(net->IsConnected());
  Seconds(3);
  EXPECT_EQ(Calls("Network.OnException"), 1);
  EXPECT_EQ(Calls("Network.OnDisconnected"), 0);
}

TEST_F(NetworkManagerTest, DisconnectByScriptClosesWithoutAnEvent) {
  nettest::LoopbackServer server;
  ASSERT_TRUE(ConnectTo("127.0.0.1", server.port()));
  ASSERT_TRUE(server.WaitForClient(2000));
  net->Disconnect();
  EXPECT_FALSE(net->IsConnected());
  // The server sees the end too, so the socket itself was closed and not just a flag cleared.
  ASSERT_TRUE(server.WaitForEof(2000));
  Seconds(10);
  // Comparing the whole list rules out any further event, whatever its name.
  EXPECT_EQ(record().names(), (std::vector<std::string>{"Network.OnConnected"}));

  ByteBuffer buffer;
  buffer.WriteByte(1);
  // Sending without a connection logs an error and returns; it does not throw.
  net->SendMessage(buffer);
  EXPECT_TRUE(log.Has(LogLevel::Error, "client.connected----->>false"));
}

TEST_F(NetworkManagerTest, ConnectAgainClosesTheOldConnectionQuietly) {
  // Two servers keep the connections apart: the end of the stream must show up on the first while
  // the second goes on delivering.
  nettest::LoopbackServer first, second;
  ASSERT_TRUE(ConnectTo("127.0.0.1", first.port()));
  ASSERT_TRUE(first.WaitForClient(2000));
  ASSERT_TRUE(ConnectTo("localhost", second.port()));
  ASSERT_TRUE(second.WaitForClient(2000));
  EXPECT_TRUE(first.WaitForEof(2000));
  first.Send({0x00, 0x01, 'o'});  // the old connection delivers nothing more
  second.Send({0x00, 0x01, 'n'});
  ASSERT_TRUE(PumpUntil([] { return !record().messages().empty(); }));
  Seconds(1);
  EXPECT_EQ(record().messages(), (std::vector<std::string>{"n"}));
  // The replaced connection adds neither a disconnect nor an exception to the list.
  EXPECT_EQ(record().names(),
            (std::vector<std::string>{"Network.OnConnected", "Network.OnConnected", "Network.OnMessage"}));
}

TEST_F(NetworkManagerTest, ConnectsOverIpv6) {
  // Machines without IPv6 loopback skip the test, as the server could not bind there.
  if (!nettest::Ipv6LoopbackAvailable()) GTEST_SKIP() << "no IPv6 loopback here";
  nettest::LoopbackServer server(/*ipv6=*/true);
  ASSERT_TRUE(ConnectTo("::1", server.port()));
  ASSERT_TRUE(server.WaitForClient(2000));
  server.Send({0x00, 0x02, 'v', '6'});
  ASSERT_TRUE(PumpUntil([] { return record().messages().size() == 1; }));
  EXPECT_EQ(record().messages()[0], "v6");
}

TEST_F(NetworkManagerTest, TimeOutEventLeavesOnceConnected) {
  nettest::LoopbackServer server;
  ASSERT_TRUE(ConnectTo("127.0.0.1", server.port()));
  // Keeps the event itself, to look for the same one in the list later.
  auto event = net->SocketClient().timeoutEvent();
  // Connecting does not take the event out at once; it leaves when a later period finds the
  // connection made.
  EXPECT_EQ(std::count(timers->events().begin(), timers->events().end(), event), 1);
  Seconds(2);
  EXPECT_EQ(std::count(timers->events().begin(), timers->events().end(), event), 0);
  Seconds(10);
  EXPECT_TRUE(net->IsConnected());
  EXPECT_EQ(Calls("Network.OnConnectFailed"), 0);
}

TEST_F(NetworkManagerTest, ServerThatNeverAcceptsTimesOutAfterEightTimerPeriods) {
  nettest::HangingListener listener;
  // If the queue never filled up, the connect would succeed and no time-out could be seen.
  if (!listener.full()) GTEST_SKIP() << "the kernel kept accepting connections";
  ExpectTimeOutAfterEightPeriods(listener.port());
}

// The refusal itself causes no script call; the failure comes only when the periods have run out,
// just as for a server that never answers.
TEST_F(NetworkManagerTest, RefusedConnectIsReportedByTheTimeOut) {
  ExpectTimeOutAfterEightPeriods(nettest::ClosedPort());
}

TEST_F(NetworkManagerTest, HostWithoutDnsAnswerLogsAndQueuesNothing) {
  // The .invalid ending is reserved and does not resolve.
  net->Connect("no-such-host.invalid", 4000);
  EXPECT_TRUE(log.Has(LogLevel::Error, "host invalid"));
  // The lookup fails before the time-out is registered, so no ConnectFailed follows either: the
  // script hears nothing of this failure.
  EXPECT_TRUE(timers->events().empty());
  Seconds(10);
  EXPECT_TRUE(record().calls().empty());
  EXPECT_FALSE(net->IsConnected());
}

TEST_F(NetworkManagerTest, FailuresBeforeTheConnectStartAreConnectFailed) {
  // Ports end at 65535.
  net->Connect("127.0.0.1", 70000);
  EXPECT_TRUE(log.Has(LogLevel::Info, "connect failed: port out of range: 70000"));
  // Even a failure found inside Connect goes through the queue, so the script hears of it in the
  // next frame.
  Step();
  EXPECT_EQ(Calls("Network.OnConnectFailed"), 1);

  // Without a timer manager the time-out cannot be counted.
  auto* lone = engine::SceneObject::Create("Lone")->AddComponent<NetworkManager>();
  lone->Connect("127.0.0.1", 1);
  EXPECT_TRUE(log.Has(LogLevel::Info, "connect failed: no timer manager"));
  Step();
  // The count includes the port failure above: one from each manager.
  EXPECT_EQ(Calls("Network.OnConnectFailed"), 2);
}

TEST_F(NetworkManagerTest, PayloadsTooLongToFrameAreRefused) {
  nettest::LoopbackServer server;
  ASSERT_TRUE(ConnectTo("127.0.0.1", server.port()));
  ASSERT_TRUE(server.WaitForClient(2000));
  ByteBuffer big;
  // One byte more than the two-byte length can express.
  big.WriteBytes(Bytes(65536, 0x55));
  net->SendMessage(big);
  EXPECT_TRUE(log.Has(LogLevel::Error, "message too long to send: 65536 bytes (at most 65535)"));
  ByteBuffer largest;
  largest.WriteBytes(Bytes(65535, 0x66));
  net->SendMessage(largest);
  // The largest payload, 65535 bytes, plus its two length bytes.
  ASSERT_TRUE(server.WaitForBytes(65537, 2000));
  Bytes got = server.received();
  ASSERT_EQ(got.size(), 65537u);
  // The stream begins with this frame's header, so nothing of the refused message was sent ahead
  // of it.
  EXPECT_EQ(got[0], 0xFF);
  EXPECT_EQ(got[1], 0xFF);
  EXPECT_EQ(got[2], 0x66);
  // Refusing a message does not cost the connection.
  EXPECT_TRUE(net->IsConnected());
}

TEST_F(NetworkManagerTest, PumpDeliversQueuedEventsByCode) {
  // Events are queued by hand here, with no socket involved, which fixes their order.
  NetworkManager::AddEvent(Protocal::Message, std::make_shared<ByteBuffer>(Bytes{'h', 'i'}));
  // No script function belongs to this code, so it leaves no trace in the list of names below.
  NetworkManager::AddEvent(999, nullptr);
  NetworkManager::AddEvent(Protocal::Message, nullptr);  // malformed: logged, the rest still runs
  NetworkManager::AddEvent(Protocal::Connect, nullptr);
  NetworkManager::AddEvent(Protocal::ConnectFailed, nullptr);
  NetworkManager::AddEvent(Protocal::Disconnect, nullptr);
  NetworkManager::AddEvent(Protocal::Exception, nullptr);
  // Added from another thread, delivered on this one.
  std::thread([] { NetworkManager::AddEvent(Protocal::Message, std::make_shared<ByteBuffer>(Bytes{'t'})); }).join();
  // The thread was joined before this frame, so its event is already queued, behind all the
  // others. One frame must empty the whole queue.
  Step();
  EXPECT_EQ(record().names(),
            (std::vector<std::string>{"Network.OnMessage", "Network.OnConnected", "Network.OnConnectFailed",
                                      "Network.OnDisconnected", "Network.OnException", "Network.OnMessage"}));
  EXPECT_EQ(record().messages(), (std::vector<std::string>{"hi", "t"}));
  // Stands for the Message without a buffer: its failure is logged once and the events after it
  // still arrive.
  EXPECT_EQ(log.Count("Network event 104 failed"), 1);
  EXPECT_EQ(NetworkManager::PendingEvents(), 0u);
  // Only OnMessage gets an argument, its payload; the other functions are called with none.
  for (const auto& call : record().calls()) EXPECT_EQ(call.argc, call.name == "Network.OnMessage" ? 1 : 0) << call.name;
}

TEST_F(NetworkManagerTest, DestroyingTheManagerClosesTheConnection) {
  nettest::LoopbackServer server;
  ASSERT_TRUE(ConnectTo("127.0.0.1", server.port()));
  ASSERT_TRUE(server.WaitForClient(2000));
  // Data may be on its way or already received when the manager goes, and removal has to cope with
  // either.
  server.Send({0x00, 0x01, 'q'});
  AppFacade::Instance().RemoveManager<NetworkManager>();
  Step();
  EXPECT_TRUE(log.Has(LogLevel::Info, "NetworkManager was destroy"));
  EXPECT_TRUE(server.WaitForEof(2000));
  Seconds(10);  // the time-out event is gone with it
  EXPECT_EQ(Calls("Network.OnConnectFailed"), 0);
}

}  // namespace
}  // namespace host
