// LuaFunction: a handle to a script function, held in the Lua registry.
//
// Copies share one reference (like a reference type): the reference is released when the
// last copy goes, or at once for every copy by Dispose(). A handle whose state has been
// disposed, or that was disposed, does nothing: Call returns false and Invoke returns R{}.
// Every call is protected; a script error is logged with its traceback.
// Main thread only, like everything that touches the Lua state.
#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_runtime.h"

namespace luab {

class LuaFunction {
 public:
  LuaFunction() = default;
  // A handle to the function at idx of L (any callable value); null for nil.
  LuaFunction(lua_State* L, int idx);

  // True while the function can still be called.
  bool IsValid() const;
  explicit operator bool() const { return IsValid(); }
  // Releases the reference for this handle and all its copies.
  void Dispose();

  // Calls the function with the arguments; false when it raised an error or is gone.
  template <class... A>
  bool Call(const A&... args) const {
    lua_State* L = Begin();
    if (!L || !PushArgs(L, args...)) return false;
    return PCall(L, sizeof...(A), 0);
  }

  // Calls the function and converts its first result; R{} when it fails or is gone.
  template <class R, class... A>
  R Invoke(const A&... args) const {
    lua_State* L = Begin();
    if (!L || !PushArgs(L, args...)) return R{};
    if (!PCall(L, sizeof...(A), 1)) return R{};
    R result{};
    try {
      if constexpr (std::is_same_v<R, LuaFunction>)
        result = LuaFunction(L, -1);
      else
        result = Stack<R>::Read(L, -1);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Lua function result: ") + e.what());
    }
    lua_pop(L, 1);
    return result;
  }

  // Pushes the function (nil when gone) on L, which must belong to the same state.
  void Push(lua_State* L) const;
  // The state's main thread, null when gone.
  lua_State* state() const;
  int reference() const;
  bool operator==(const LuaFunction& other) const { return mRef == other.mRef; }

 private:
  struct Ref;
  // Pushes the function on the main thread and returns it, or null when gone.
  lua_State* Begin() const;
  // Pushes the arguments after the function; on failure logs, pops the function and
  // returns false.
  template <class... A>
  static bool PushArgs(lua_State* L, const A&... args) {
    const int top = lua_gettop(L);
    try {
      (luab::Push(L, args), ...);
      return true;
    } catch (const std::exception& e) {
      lua_settop(L, top - 1);
      engine::Log::Error(std::string("Lua function arguments: ") + e.what());
      return false;
    }
  }
  std::shared_ptr<Ref> mRef;
};

template <>
struct Stack<LuaFunction> {
  static LuaFunction Read(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return {};
    if (!lua_isfunction(L, idx)) throw ArgError(idx, "function", TypeNameAt(L, idx));
    return LuaFunction(L, idx);
  }
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || lua_isfunction(L, idx); }
  static void Push(lua_State* L, const LuaFunction& f) { f.Push(L); }
};

namespace detail {
// Pushes a C++ callable as a Lua function (lua_binding.h).
template <class F>
void PushCallable(lua_State* L, F fn, const std::string& name);
}  // namespace detail

// Script functions become host callbacks: calling one calls the script (protected).
// A nil reads as an empty std::function.
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static std::function<R(A...)> Read(lua_State* L, int idx) {
    LuaFunction f = Stack<LuaFunction>::Read(L, idx);
    if (!f) return {};
    return [f](A... args) -> R {
      if constexpr (std::is_void_v<R>)
        f.Call(args...);
      else
        return f.template Invoke<R>(args...);
    };
  }
  static bool Is(lua_State* L, int idx) { return Stack<LuaFunction>::Is(L, idx); }
  static void Push(lua_State* L, const std::function<R(A...)>& fn) {
    if (fn)
      detail::PushCallable(L, fn, "callback");
    else
      lua_pushnil(L);
  }
};

}  // namespace luab

// The definition of detail::PushCallable.
#include "lua/bridge/lua_binding.h"
