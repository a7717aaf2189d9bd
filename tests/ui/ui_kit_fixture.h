// The widgets' tests: an engine with an event system and overlay canvases (the engine UI
// fixture), plus a Lua state with every binding registered and helpers to run script text
// and read script values.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_runtime.h"
#include "lua/bridge/lua_state.h"
#include "ui/lua_value.h"
#include "ui_engine/ui_fixture.h"

namespace ui_kit_test {

class KitTest : public ui_test::UiTest {
 protected:
  KitTest() {
    lua.OpenLibs();
    luab::RegisterAllBindings(lua.L());
  }

  lua_State* L() { return lua.L(); }

  void Run(const std::string& code) { ASSERT_TRUE(lua.DoString(code)) << Errors(); }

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

  // A script value made from an expression.
  host::LuaValue Value(const std::string& expr) { return Eval<host::LuaValue>(expr); }

  // Sets global `name` to a host value.
  template <class T>
  void SetGlobal(const std::string& name, const T& value) {
    luab::Push(L(), value);
    lua_setglobal(L(), name.c_str());
  }

  std::string Errors() const {
    std::string out;
    for (auto& line : log.texts(engine::LogLevel::Error)) out += line + "\n";
    return out;
  }

  luab::LuaState lua;
};

}  // namespace ui_kit_test
