/*
 * Gives a test its own Lua interpreter and carries bytes, chunks and error texts between it and
 * C++. Tests typically set input globals, run a chunk that may use the modules and helpers, then
 * read globals back. The methods that touch the stack leave it at the height they found, so calls
 * can be mixed freely with direct use of L().
 */
#pragma once
// A bare Lua state with the standard libraries and the protocol modules entered in
// package.loaded, plus a few Lua helpers the tests share.
#include <lua.hpp>

#include <string>
#include <string_view>

#include "lua/bridge/modules/pb/pb.h"
#include "lua/bridge/modules/sproto/sproto_core.h"

namespace proto_test {

// The extra parentheses in hex and unhex drop gsub's second result, the match count. same() walks
// both tables, since the first loop alone would miss keys found only in b. Level 2 in error()
// blames the line that called the check.
inline constexpr const char* kLuaHelpers = R"lua(
function hex(s)
  return (s:gsub(".", function(c) return string.format("%02x ", c:byte()) end):gsub(" $", ""))
end
function unhex(h)
  return (h:gsub("%s", ""):gsub("..", function(x) return string.char(tonumber(x, 16)) end))
end
function same(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) ~= "table" then return a == b end
  for k, v in pairs(a) do if not same(v, b[k]) then return false end end
  for k in pairs(b) do if a[k] == nil then return false end end
  return true
end
function dump(v)
  if type(v) ~= "table" then return type(v) == "string" and string.format("%q", v) or tostring(v) end
  local keys = {}
  for k in pairs(v) do keys[#keys + 1] = k end
  table.sort(keys, function(x, y) return tostring(x) < tostring(y) end)
  local parts = {}
  for _, k in ipairs(keys) do parts[#parts + 1] = tostring(k) .. "=" .. dump(v[k]) end
  return "{" .. table.concat(parts, ",") .. "}"
end
function check_same(a, b, what)
  if not same(a, b) then error((what or "value") .. ": " .. dump(a) .. " ~= " .. dump(b), 2) end
end
function check_error(pattern, f, ...)
  local ok, err = pcall(f, ...)
  if ok then error("no error, expected " .. pattern, 2) end
  if not tostring(err):find(pattern, 1, true) then
    error("error '" .. tostring(err) .. "' lacks '" .. pattern .. "'", 2)
  end
end
)lua";

class LuaTestState {
 public:
  LuaTestState() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    Enter("sproto.core", luaopen_sproto_core);
    Enter("pb", luaopen_pb);
    Run(kLuaHelpers);
  }
  ~LuaTestState() { lua_close(L_); }
  // A copy would close the same state twice.
  LuaTestState(const LuaTestState&) = delete;
  LuaTestState& operator=(const LuaTestState&) = delete;

  lua_State* L() const { return L_; }

  void SetString(const char* name, std::string_view bytes) {
    lua_pushlstring(L_, bytes.data(), bytes.size());
    lua_setglobal(L_, name);
  }

  std::string GetString(const char* name) {
    lua_getglobal(L_, name);
    size_t len = 0;
    // The text belongs to Lua, so it is copied before the pop. A number is converted to text; nil
    // or a table gives the marker.
    const char* s = lua_tolstring(L_, -1, &len);
    std::string out = s ? std::string(s, len) : std::string("<not a string>");
    lua_pop(L_, 1);
    return out;
  }

  // Runs a chunk; returns "" on success or the error message.
  std::string Run(std::string_view code) {
    int top = lua_gettop(L_);
    std::string result;
    // Loading and running both leave their message on top of the stack. The name "=test" makes
    // messages start like "test:1:".
    if (luaL_loadbuffer(L_, code.data(), code.size(), "=test") != 0 || lua_pcall(L_, 0, 0, 0) != 0) {
      // An error value such as a table or nil has no text.
      const char* msg = lua_tostring(L_, -1);
      result = msg ? msg : "<error without message>";
    }
    lua_settop(L_, top);
    return result;
  }

 private:
  void Enter(const char* name, lua_CFunction opener) {
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "loaded");
    // The opener gets the module name as its argument, as require would pass it, and its result is
    // stored so that require finds it without searching.
    lua_pushcfunction(L_, opener);
    lua_pushstring(L_, name);
    lua_call(L_, 1, 1);
    lua_setfield(L_, -2, name);
    lua_pop(L_, 2);
  }

  lua_State* L_;
};

}  // namespace proto_test
