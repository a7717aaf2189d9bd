// LuaValue: a handle to any script value that a widget keeps for a script and hands back
// to it unchanged (the `data` of listeners and of data-driven widgets).
//
// Copies share one registry reference; dropping the last copy releases it. A nil value is
// an empty handle, and so is a value whose Lua state is gone: pushing either gives nil.
#pragma once

#include <utility>

#include "lua/bridge/lua_function.h"

namespace host {

class LuaValue {
 public:
  LuaValue() = default;
  // The value at idx of L; nil (or none) gives an empty handle.
  LuaValue(lua_State* L, int idx) : mRef(L, idx) {}

  bool IsNil() const { return !mRef.IsValid(); }
  // Pushes the value, or nil when empty or gone; L must belong to the value's state.
  void Push(lua_State* L) const { mRef.Push(L); }
  lua_State* state() const { return mRef.state(); }

  // The value read as T (T{} when empty or of another kind).
  template <class T>
  T As() const {
    lua_State* L = mRef.state();
    if (!L) return T{};
    mRef.Push(L);
    T out{};
    try {
      out = luab::Stack<T>::Read(L, -1);
    } catch (const std::exception&) {
    }
    lua_pop(L, 1);
    return out;
  }

 private:
  luab::LuaFunction mRef;  // the bridge's registry handle, which holds any value
};

}  // namespace host

namespace luab {

template <>
struct Stack<host::LuaValue> {
  static host::LuaValue Read(lua_State* L, int idx) { return host::LuaValue(L, idx); }
  static bool Is(lua_State*, int) { return true; }
  static void Push(lua_State* L, const host::LuaValue& value) { value.Push(L); }
};

}  // namespace luab
