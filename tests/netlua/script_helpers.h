// Small helpers for tests that run script text in a Lua state and read its globals.
#pragma once

#include <lua.hpp>

#include <string>

#include <gtest/gtest.h>

#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_state.h"
#include "support/log_capture.h"

namespace netlua_test {

inline std::string ErrorLines(const testing_support::LogCapture& log) {
  std::string out;
  for (const auto& line : log.texts(engine::LogLevel::Error)) out += line + "\n";
  return out;
}

template <class T>
void SetGlobal(luab::LuaState& lua, const char* name, const T& value) {
  luab::Push(lua.L(), value);
  lua_setglobal(lua.L(), name);
}

template <class T>
T Global(luab::LuaState& lua, const char* name) {
  lua_getglobal(lua.L(), name);
  T value{};
  if (lua_isnil(lua.L(), -1))
    ADD_FAILURE() << "global " << name << " is nil";
  else
    value = luab::Stack<T>::Read(lua.L(), -1);
  lua_pop(lua.L(), 1);
  return value;
}

// The error message of `code` run inside pcall, or "" when it ran through.
inline std::string PcallError(luab::LuaState& lua, const std::string& code) {
  std::string chunk = "local ok, err = pcall(function() " + code + "\nend)\nlast_error = ok and '' or tostring(err)";
  EXPECT_TRUE(lua.DoString(chunk, "pcall_chunk")) << code;
  return Global<std::string>(lua, "last_error");
}

}  // namespace netlua_test
