// A parameter of a thread event or a report as scripts see it: texts (and byte arrays) as
// strings, numbers, booleans and nothing as nil. Used by the thread event and report
// bindings only.
#pragma once

#include <lua.hpp>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "lua/bridge/lua_convert.h"

namespace host {

struct ThreadParam {
  std::any value;
};

}  // namespace host

template <>
struct luab::Stack<host::ThreadParam> {
  static host::ThreadParam Read(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TNONE:
      case LUA_TNIL: return {};
      case LUA_TBOOLEAN: return {lua_toboolean(L, idx) != 0};
      case LUA_TNUMBER: {
        double d = lua_tonumber(L, idx);
        // Whole numbers stay integers, so a folder name or a count reads as its digits.
        if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
          return {static_cast<int>(d)};
        return {d};
      }
      case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, idx, &n);
        return {std::string(s, n)};
      }
      default: throw luab::ArgError(idx, "string, number or boolean", luab::TypeNameAt(L, idx));
    }
  }
  static bool Is(lua_State*, int) { return true; }
  static void Push(lua_State* L, const host::ThreadParam& p) {
    const std::any& v = p.value;
    if (auto* s = std::any_cast<std::string>(&v)) {
      lua_pushlstring(L, s->data(), s->size());
    } else if (auto* c = std::any_cast<const char*>(&v)) {
      lua_pushstring(L, *c);
    } else if (auto* b = std::any_cast<std::vector<uint8_t>>(&v)) {
      lua_pushlstring(L, reinterpret_cast<const char*>(b->data()), b->size());
    } else if (auto* f = std::any_cast<float>(&v)) {
      lua_pushnumber(L, *f);
    } else if (auto* d = std::any_cast<double>(&v)) {
      lua_pushnumber(L, *d);
    } else if (auto* i = std::any_cast<int>(&v)) {
      lua_pushnumber(L, *i);
    } else if (auto* t = std::any_cast<bool>(&v)) {
      lua_pushboolean(L, *t ? 1 : 0);
    } else {
      lua_pushnil(L);  // nothing, or a value scripts have no form for
    }
  }
};
