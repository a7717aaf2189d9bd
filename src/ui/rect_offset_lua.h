// RectOffset in scripts: a table {left=, right=, top=, bottom=}; reading also takes
// {left, right, top, bottom} by position. Missing entries read as 0.
#pragma once

#include <lua.hpp>

#include <cmath>

#include "lua/bridge/lua_convert.h"
#include "ui/rect_offset.h"

namespace luab {

template <>
struct Stack<host::RectOffset> {
  static host::RectOffset Read(lua_State* L, int idx) {
    idx = AbsIndex(L, idx);
    detail::CheckTable(L, idx, "RectOffset");
    // Whole units; what is not a number in the int range reads as 0.
    auto side = [&](const char* name, int index) {
      double v = std::trunc(static_cast<double>(detail::TableNumber(L, idx, name, index, 0)));
      return v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<int>(v) : 0;
    };
    return {side("left", 1), side("right", 2), side("top", 3), side("bottom", 4)};
  }
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx); }
  static void Push(lua_State* L, const host::RectOffset& v) {
    lua_createtable(L, 0, 4);
    detail::SetNumber(L, "left", static_cast<float>(v.left));
    detail::SetNumber(L, "right", static_cast<float>(v.right));
    detail::SetNumber(L, "top", static_cast<float>(v.top));
    detail::SetNumber(L, "bottom", static_cast<float>(v.bottom));
  }
};

}  // namespace luab
