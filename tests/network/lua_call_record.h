// The five "Network.*" script functions, defined in the Lua host's real state; each one
// reports its call (name, argument count, payload, calling thread) to a record that tests
// read.
#pragma once

#include <lua.hpp>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"

namespace nettest {

struct LuaCall {
  std::string name;
  int argc = 0;
  std::string payload;  // the first argument when it is a string
  std::thread::id thread;
};

class LuaCallRecord {
 public:
  static LuaCallRecord& Instance() {
    static LuaCallRecord record;
    return record;
  }

  // Defines the Network table in the manager's state.
  static bool Install(host::LuaManager& lua) {
    luab::LuaState* state = lua.state();
    if (!state) return false;
    lua_pushcfunction(state->L(), &RecordCall);
    lua_setglobal(state->L(), "test_record_call");
    return state->DoString(R"(
      Network = {}
      for _, n in ipairs({"OnConnected", "OnConnectFailed", "OnDisconnected", "OnException", "OnMessage"}) do
        Network[n] = function(...) test_record_call("Network." .. n, select("#", ...), ...) end
      end
    )", "network_record");
  }

  std::vector<LuaCall> calls() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : calls()) out.push_back(c.name);
    return out;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls()) n += c.name == name;
    return n;
  }
  // Payloads of "Network.OnMessage".
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& c : calls())
      if (c.name == "Network.OnMessage") out.push_back(c.payload);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.clear();
  }

 private:
  static int RecordCall(lua_State* L) {
    LuaCall call;
    call.name = luaL_checkstring(L, 1);
    call.argc = static_cast<int>(luaL_checkinteger(L, 2));
    if (lua_type(L, 3) == LUA_TSTRING) {
      size_t n = 0;
      const char* s = lua_tolstring(L, 3, &n);
      call.payload.assign(s, n);
    }
    call.thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(Instance().mMutex);
    Instance().mCalls.push_back(std::move(call));
    return 0;
  }

  mutable std::mutex mMutex;
  std::vector<LuaCall> mCalls;
};

}  // namespace nettest
