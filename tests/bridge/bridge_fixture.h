// A running engine (manual clock) with a Lua state that has the bridge's libraries and
// waiting functions, plus helpers to run and evaluate script text.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_runtime.h"
#include "lua/bridge/lua_state.h"
#include "support/engine_fixture.h"

namespace bridge_test {

class BridgeTest : public testing_support::EngineTest {
 protected:
  BridgeTest() {
    lua.OpenLibs();
    lua.RegisterWaitFunctions();
  }

  lua_State* L() { return lua.L(); }

  // Runs code that must succeed.
  void Run(const std::string& code) { ASSERT_TRUE(lua.DoString(code)) << Errors(); }

  // Value of a Lua expression.
  template <class T>
  T Eval(const std::string& expr) {
    std::string code = "return " + expr;
    if (luaL_loadstring(L(), code.c_str()) != 0 || !luab::PCall(L(), 0, 1)) {
      ADD_FAILURE() << "cannot evaluate " << expr << ": " << Errors();
      return T{};
    }
    T value = luab::Stack<T>::Read(L(), -1);
    lua_pop(L(), 1);
    return value;
  }

  // Runs code that must fail; returns the one error line it logged.
  std::string ErrorOf(const std::string& code) {
    log.Clear();
    EXPECT_FALSE(lua.DoString(code)) << code;
    auto errors = log.texts(engine::LogLevel::Error);
    EXPECT_EQ(errors.size(), 1u) << Errors();
    return errors.empty() ? std::string() : errors.back();
  }

  std::string Errors() const {
    std::string out;
    for (auto& line : log.texts(engine::LogLevel::Error)) out += line + "\n";
    return out;
  }

  luab::LuaState lua;
};

// Sets the name mapper for one test and restores identity names afterwards.
struct ScopedNameMapper {
  explicit ScopedNameMapper(luab::NameMapper mapper) { luab::SetNameMapper(std::move(mapper)); }
  ~ScopedNameMapper() { luab::SetNameMapper(nullptr); }
};

}  // namespace bridge_test
