// An engine with the facade's Lua host, a script "sdk_mgr.message" that records what it
// receives, and a recording native layer installed before anything reaches the native side.
#pragma once

#include <lua.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_facade.h"
#include "app/noti_const.h"
#include "engine/io/native_layer.h"
#include "engine/io/web_request_pump.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "support/engine_fixture.h"
#include "support/facade_support.h"
#include "support/recording_native_layer.h"

namespace platform_test {

using Received = std::vector<std::pair<std::string, std::string>>;

class PlatformTest : public testing_support::EngineTest {
 protected:
  PlatformTest() {
    engine::Log::SetConsoleEnabled(false);
    // Messages that an earlier test left queued go nowhere.
    engine::NativeMessages::Deliver();
    // Only the Lua host is wanted here, not the start-up road.
    main = engine::SceneObject::Create("Main");
    testing_support::StartFacadeWithoutRoad(main);
    lua = host::AppFacade::Instance().AddManager<host::LuaManager>();
    Run(R"(
      sdk_mgr = { received = {} }
      function sdk_mgr.message(...)
        local n, a, b = select("#", ...), ...
        if n ~= 2 or type(a) ~= "string" or type(b) ~= "string" then
          table.insert(sdk_mgr.received, { "BAD CALL", n .. " " .. tostring(a) .. " " .. tostring(b) })
        else
          table.insert(sdk_mgr.received, { a, b })
        end
      end
    )");
    log.Clear();
  }
  ~PlatformTest() override {
    engine::WebRequestPump::Instance().AbortAll();
    host::AppFacade::ResetForTesting();
  }

  luab::LuaState& state() { return *lua->state(); }
  lua_State* L() { return lua->state()->L(); }

  void Run(const std::string& code) { ASSERT_TRUE(lua->state()->DoString(code)) << ErrorLines(); }

  template <class T>
  T Eval(const std::string& expr) {
    std::string code = "return " + expr;
    if (luaL_loadstring(L(), code.c_str()) != 0 || !luab::PCall(L(), 0, 1)) {
      ADD_FAILURE() << "cannot evaluate " << expr << ": " << ErrorLines();
      return T{};
    }
    T value = luab::Stack<T>::Read(L(), -1);
    lua_pop(L(), 1);
    return value;
  }

  template <class T>
  void SetGlobal(const char* name, const T& value) {
    luab::Push(L(), value);
    lua_setglobal(L(), name);
  }

  // What "sdk_mgr.message" has received, in order.
  Received received() {
    Received out;
    for (const auto& call : Eval<std::vector<std::vector<std::string>>>("sdk_mgr.received"))
      out.emplace_back(call.at(0), call.at(1));
    return out;
  }

  // Steps frames until done() holds, waiting on the requests' sockets between frames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 400) {
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      if (done()) return true;
      engine::WebRequestPump::Instance().WaitForActivity(20);
    }
    return false;
  }
  bool StepUntilReceived(size_t count) {
    return StepUntil([&] { return received().size() >= count; });
  }
  // Steps until every request is done and the routines have seen it.
  bool StepUntilIdle() {
    bool idle = StepUntil([] { return engine::WebRequestPump::Instance().Idle(); });
    Step();
    Step();
    return idle;
  }

  std::string ErrorLines() const {
    std::string out;
    for (const auto& line : log.texts(engine::LogLevel::Error)) out += line + "\n";
    return out;
  }

  testing_support::ScopedRecordingNativeLayer native;
  engine::SceneObject* main = nullptr;
  host::LuaManager* lua = nullptr;
};

}  // namespace platform_test
