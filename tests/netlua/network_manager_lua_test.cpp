/*
 * Tests the network manager from Lua, mostly over a real connection to the echo server. A script
 * fills a ByteBuffer and SendMessage sends it as a frame with a length in front; the echoed frame
 * comes back as a call to Network.OnMessage while a frame is stepped. Tests therefore define their
 * callbacks first and then pump frames until a script condition holds. The last tests queue events
 * directly and need no server.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_facade.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "managers/byte_buffer.h"
#include "managers/network_manager.h"
#include "managers/timer_manager.h"
#include "netlua/echo_server.h"
#include "netlua/script_helpers.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

using engine::LogLevel;
using netlua_test::ErrorLines;
using netlua_test::Global;
using netlua_test::PcallError;

// Set by the fixture for each test and compared in CheckThread.
std::thread::id gMainThread;
// Atomic because the increment happens on whichever wrong thread made the call.
std::atomic<int> gOffMainThread{0};

// on_main_thread(): counts script calls that run on another thread.
int CheckThread(lua_State*) {
  if (std::this_thread::get_id() != gMainThread) ++gOffMainThread;
  return 0;
}

// The Lua host's own state (the one "Network.*" calls reach) with the manager as `net`.
class NetworkManagerLuaTest : public testing_support::EngineTest {
 protected:
  NetworkManagerLuaTest() {
    gMainThread = std::this_thread::get_id();
    gOffMainThread = 0;
    main = engine::SceneObject::Create("Main");
    AppFacade::Instance().Startup(main);
    lua = AppFacade::Instance().AddManager<LuaManager>();
    AppFacade::Instance().AddManager<TimerManager>();
    net = AppFacade::Instance().AddManager<NetworkManager>();
    net->Initialize();
    Step();
    // Scripts assign their callbacks as fields of this table, so it has to exist before any test
    // code runs.
    state().DoString("Network = {}");
    lua_pushcfunction(state().L(), &CheckThread);
    lua_setglobal(state().L(), "on_main_thread");
    netlua_test::SetGlobal(state(), "net", net);
  }
  ~NetworkManagerLuaTest() override {
    // Checked on teardown, so it covers every test whose callbacks call on_main_thread.
    EXPECT_EQ(gOffMainThread, 0) << "a script function ran off the main thread";
    AppFacade::ResetForTesting();
  }

  luab::LuaState& state() { return *lua->state(); }
  void Run(const std::string& code) { ASSERT_TRUE(state().DoString(code)) << ErrorLines(log); }
  bool Is(const std::string& expr) {
    // The suffix turns any Lua value into a real boolean, so nil reads as false. Each call
    // overwrites the global `probe`.
    Run("probe = (" + expr + ") and true or false");
    return Global<bool>(state(), "probe");
  }
  // Steps frames until the script expression holds, waiting briefly on socket events.
  bool PumpUntil(const std::string& expr, int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      // Stepping comes before the check because callbacks run during a frame. After maxFrames the
      // result is false, so a lost message fails the test instead of hanging it.
      Step();
      if (Is(expr)) return true;
      NetworkManager::WaitForEvent(20);
    }
    return false;
  }
  void ConnectFromScript(uint16_t port) {
    // The raw string is split to insert the port. The counter is reset before connecting, and
    // Network.OnConnected is replaced.
    Run(R"(
      connected = 0
      function Network.OnConnected() on_main_thread(); connected = connected + 1 end
      net:Connect("127.0.0.1", )" + std::to_string(port) + ")");
    ASSERT_TRUE(PumpUntil("connected == 1"));
    ASSERT_TRUE(Is("net:IsConnected()"));
  }

  engine::SceneObject* main;
  LuaManager* lua;
  NetworkManager* net;
};

TEST_F(NetworkManagerLuaTest, ScriptSendsAMessageToAnEchoServerAndReadsTheReply) {
  netlua_test::EchoServer server;
  Run(R"(
    replies = {}
    function Network.OnMessage(data)
      on_main_thread()
      local r = ByteBuffer.New(data)
      replies[#replies + 1] = {short = r:ReadShort(), int = r:ReadInt(), text = r:ReadString(),
                               double = r:ReadDouble(), float = r:ReadFloat(), long = r:ReadLong(),
                               rest = r:ReadBytes()}
    end
  )");
  ConnectFromScript(server.port());
  // The order of these writes must match the reads in OnMessage above and the C++ buffer below.
  Run(R"(
    local b = ByteBuffer.New()
    b:WriteShort(7)
    b:WriteInt(-123456)
    b:WriteString("h\195\169llo")
    b:WriteDouble(2.5)
    b:WriteFloat(-0.75)
    b:WriteLong(-9007199254740991)
    b:WriteBytes("\0end")
    net:SendMessage(b)
    sent_closed = not pcall(b.ToBytes, b)
  )");
  EXPECT_TRUE(Global<bool>(state(), "sent_closed")) << "SendMessage closes the script's buffer";

  ByteBuffer expected;
  expected.WriteShort(7);
  expected.WriteInt(-123456);
  expected.WriteString("h\xC3\xA9llo");
  expected.WriteDouble(2.5);
  expected.WriteFloat(-0.75f);
  expected.WriteLong(-9007199254740991);
  // The explicit length keeps the leading zero byte, which would otherwise end the literal at
  // once.
  expected.WriteBuffer(std::string_view("\0end", 4));
  std::vector<uint8_t> payload = expected.ToBytes();
  // The frame length is two bytes, high byte first, unlike the string length inside the payload.
  // The payload is 2 + 4 + 8 + 8 + 4 + 8 + 4 = 38 bytes, so the high byte is 0; a payload of 256
  // bytes or more would need it computed.
  std::vector<uint8_t> frame = {0x00, static_cast<uint8_t>(payload.size())};
  frame.insert(frame.end(), payload.begin(), payload.end());
  ASSERT_TRUE(server.WaitForBytes(frame.size(), 2000));
  EXPECT_EQ(server.received(), frame);

  ASSERT_TRUE(PumpUntil("#replies == 1"));
  Run(R"(
    local m = replies[1]
    assert(m.short == 7 and m.int == -123456 and m.text == "h\195\169llo", "integers and text")
    assert(m.double == 2.5 and m.float == -0.75 and m.long == -9007199254740991, "floats and long")
    assert(m.rest == "\0end", "the rest")
  )");
}

TEST_F(NetworkManagerLuaTest, SeveralMessagesComeBackInOrderEmptyOnesIncluded) {
  netlua_test::EchoServer server;
  Run(R"(
    got = {}
    function Network.OnMessage(data) got[#got + 1] = data end
  )");
  ConnectFromScript(server.port());
  // The empty text still travels as a frame of length 0. The 9000-byte one is larger than the
  // server's 8192-byte buffer, so it comes back in several pieces that have to be joined into one
  // message.
  Run(R"(
    for _, text in ipairs({"one", "", string.rep("z", 9000), "four"}) do
      local b = ByteBuffer.New()
      b:WriteBuffer(text)
      net:SendMessage(b)
    end
  )");
  ASSERT_TRUE(PumpUntil("#got == 4"));
  Run(R"(assert(got[1] == "one" and got[2] == "" and got[3] == string.rep("z", 9000) and got[4] == "four"))");
}

TEST_F(NetworkManagerLuaTest, ScriptDisconnectsAndSendingThenIsALoggedFailure) {
  netlua_test::EchoServer server;
  ConnectFromScript(server.port());
  // Sending while disconnected writes a log line but raises no Lua error, since Run would fail on
  // one. The buffer is closed even though nothing was sent.
  Run(R"(
    net:Disconnect()
    assert(not net:IsConnected())
    local b = ByteBuffer.New()
    b:WriteByte(1)
    net:SendMessage(b)
    closed_anyway = not pcall(b.WriteByte, b, 2)
  )");
  EXPECT_TRUE(log.Has(LogLevel::Error, "client.connected----->>false"));
  EXPECT_TRUE(Global<bool>(state(), "closed_anyway"));
}

TEST_F(NetworkManagerLuaTest, OversizedMessageIsRefusedWithAnErrorLineAndTheConnectionStays) {
  netlua_test::EchoServer server;
  ConnectFromScript(server.port());
  // 65535 is the largest length two bytes can hold, so the first message is refused and the second
  // just fits.
  Run(R"(
    local b = ByteBuffer.New()
    b:WriteBytes(string.rep("x", 65536))
    net:SendMessage(b)
    local ok = ByteBuffer.New()
    ok:WriteBytes(string.rep("y", 65535))
    net:SendMessage(ok)
  )");
  EXPECT_EQ(log.Count("message too long to send: 65536 bytes"), 1) << ErrorLines(log);
  // 65535 bytes of payload plus the 2 length bytes.
  ASSERT_TRUE(server.WaitForBytes(65537, 5000));
  std::vector<uint8_t> got = server.received();
  ASSERT_EQ(got.size(), 65537u) << "only the framable message went out";
  EXPECT_EQ(got[0], 0xFF);
  EXPECT_EQ(got[1], 0xFF);
  // The refused message was sent first, so any of its bytes would show up here as 'x'.
  EXPECT_EQ(got[2], 'y');
  EXPECT_TRUE(Is("net:IsConnected()"));
}

TEST_F(NetworkManagerLuaTest, SendMessageMisuseRaisesALuaError) {
  struct Case {
    const char* code;
    const char* error;
  };
  // No connection is open: these errors come from checking the arguments and the buffer's state.
  const Case cases[] = {
      {"net:SendMessage(nil)", "bad argument #1 to 'SendMessage' (ByteBuffer expected, got nil)"},
      {"net:SendMessage('abc')", "ByteBuffer expected, got string"},
      {"local b = ByteBuffer.New(); b:Close(); net:SendMessage(b)", "closed"},
      {"NetworkManager.SendMessage(ByteBuffer.New(), ByteBuffer.New())", "bad self"},
      {"net:Connect('127.0.0.1')", "number expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string error = PcallError(state(), c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(NetworkManagerLuaTest, ScriptQueuedEventsReachTheScriptsOnTheNextFrame) {
  // AddEvent works both with a dot on the class and with a colon on the manager. Event 104 carries
  // a message, 101 reports a connection and 105 a failed one; 999 has no callback here and must
  // pass without harm. The final assert shows that queuing alone calls nothing.
  Run(R"(
    got, connected, failed = {}, 0, 0
    function Network.OnMessage(data) on_main_thread(); got[#got + 1] = data end
    function Network.OnConnected() connected = connected + 1 end
    function Network.OnConnectFailed() failed = failed + 1 end
    NetworkManager.AddEvent(104, ByteBuffer.New("hi\0there"))
    net:AddEvent(104, ByteBuffer.New("second"))
    net:AddEvent(101, nil)
    NetworkManager.AddEvent(105)
    NetworkManager.AddEvent(999)
    assert(#got == 0 and connected == 0, "events wait for the frame")
  )");
  // A single frame has to deliver the whole queue.
  Step();
  Run(R"(
    assert(#got == 2 and got[1] == "hi\0there" and got[2] == "second", "messages in order")
    assert(connected == 1 and failed == 1)
  )");
}

TEST_F(NetworkManagerLuaTest, AMessageEventWithAWriteBufferIsALoggedFailure) {
  // OnMessage needs bytes to read, and a buffer still in write mode cannot give them, so the first
  // event fails. The failure must stay with that event and not cost the rest of the queue.
  Run(R"(
    got = 0
    function Network.OnMessage() got = got + 1 end
    local w = ByteBuffer.New()
    w:WriteByte(1)
    net:AddEvent(104, w)
    net:AddEvent(104, ByteBuffer.New("ok"))
  )");
  Step();
  EXPECT_EQ(log.Count("Network event 104 failed"), 1) << ErrorLines(log);
  EXPECT_EQ(Global<int>(state(), "got"), 1) << "the next event is still delivered";
}

}  // namespace
}  // namespace host
