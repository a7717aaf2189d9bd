// Conversions between C++ values and Lua values: luab::Stack<T>.
//
//   Stack<T>::Push(L, value)   pushes one Lua value
//   Stack<T>::Read(L, idx)     reads the value at idx; throws ArgError when it does not fit
//   Stack<T>::Is(L, idx)       strict kind test, used to choose between overloads
//
// What scripts see:
//   numbers                   Lua numbers (integers truncate; out of range is an error)
//   bool, nil                 as they are (reading a bool accepts any value: Lua truth)
//   std::string, string_view  Lua strings (reading also accepts numbers)
//   std::vector<uint8_t>      byte buffers as Lua strings (any bytes, embedded zeros kept)
//   Vector2/Vector3           tables {x=, y=} / {x=, y=, z=}; reading also takes {1, 2, 3}
//   Color                     table {r=, g=, b=, a=}; a defaults to 1
//   Rect                      table {x=, y=, width=, height=}
//   std::optional<T>          nil when empty
//   std::vector<T>            array tables from 1
//   engine objects (T*, engine::Ref<T>)   proxies of the bound class, nil for null
//   other bound classes       std::shared_ptr<T> (pushing a T by value boxes a copy)
//   LuaFunction, std::function     see lua_function.h
#pragma once

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "lua/bridge/lua_object.h"
#include "lua/bridge/lua_runtime.h"

namespace luab {

// A Lua nil, for pushing and for functions that take "anything, ignored".
struct Nil {};

// Bound classes (engine objects and classes registered with luab::Class) use the primary
// template; every value type has its own specialisation below.
template <class T, class Enable = void>
struct Stack {
  static_assert(std::is_class_v<T>, "no Lua conversion for this type");
  static constexpr bool kBound = true;

  static T* ReadPointer(lua_State* L, int idx) {
    if (detail::Box* box = detail::ToBox(L, idx))
      if (T* p = detail::CastBox<T>(*box)) return p;
    if (lua_isnil(L, idx)) return nullptr;
    throw ArgError(idx, Name(), TypeNameAt(L, idx));
  }
  static T& Read(lua_State* L, int idx) {
    T* p = ReadPointer(L, idx);
    if (!p) throw ArgError(idx, Name(), "nil");
    return *p;
  }
  static bool Is(lua_State* L, int idx) {
    detail::Box* box = detail::ToBox(L, idx);
    if (!box) return false;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      if (!box->ref.Get()) return IsChainOf(box);  // destroyed: judged by class, fails on use
    }
    return detail::CastBox<T>(*box) != nullptr;
  }
  static void Push(lua_State* L, const T& value) {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      detail::PushObject(L, const_cast<T*>(&value));
    } else {
      static_assert(std::is_copy_constructible_v<T>, "push a std::shared_ptr of this class");
      detail::PushShared(L, std::make_shared<T>(value), &detail::InfoOf<T>());
    }
  }
  static std::string Name() {
    const char* n = detail::InfoOf<T>().name;
    return *n ? n : "object";
  }

 private:
  static bool IsChainOf(const detail::Box* box) {
    for (const detail::ClassInfo* c = box->cls; c; c = c->parent)
      if (c == &detail::InfoOf<T>()) return true;
    return false;
  }
};

template <class T>
concept BoundClass = requires { Stack<T>::kBound; };

// Pointers to bound classes: nil for null.
template <class T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
  using Base = Stack<std::remove_const_t<T>>;
  static T* Read(lua_State* L, int idx) { return Base::ReadPointer(L, idx); }
  static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || Base::Is(L, idx); }
  // Other classes go by pointer only when scripts already hold them (a method returning
  // its own object, for chaining); hand new ones over as std::shared_ptr.
  static void Push(lua_State* L, T* value) {
    using D = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<engine::Object, D>) {
      detail::PushObject(L, const_cast<D*>(value));
    } else if (!value) {
      lua_pushnil(L);
    } else if (!detail::PushExistingShared(L, value)) {
      throw Error("a " + Base::Name() + " that scripts do not hold cannot be handed over by pointer");
    }
  }
};

template <class T>
struct Stack<engine::Ref<T>> {
  static engine::Ref<T> Read(lua_State* L, int idx) { return engine::Ref<T>(Stack<T>::ReadPointer(L, idx)); }
  static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || Stack<T>::Is(L, idx); }
  static void Push(lua_State* L, const engine::Ref<T>& value) { detail::PushObject(L, value.Get()); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
  static_assert(!std::is_base_of_v<engine::Object, T>, "engine objects are held by engine::Ref");
  static std::shared_ptr<T> Read(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return nullptr;
    detail::Box* box = detail::ToBox(L, idx);
    T* p = box ? detail::CastBox<T>(*box) : nullptr;
    if (!p) throw ArgError(idx, Stack<T>::Name(), TypeNameAt(L, idx));
    return std::shared_ptr<T>(box->shared, p);
  }
  static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || Stack<T>::Is(L, idx); }
  static void Push(lua_State* L, const std::shared_ptr<T>& value) {
    detail::PushShared(L, std::const_pointer_cast<std::remove_const_t<T>>(value),
                       &detail::InfoOf<std::remove_const_t<T>>());
  }
};

namespace detail {
inline double ReadNumber(lua_State* L, int idx) {
  double d = lua_tonumber(L, idx);  // 0 also for what is not a number
  if (d == 0 && !lua_isnumber(L, idx)) throw ArgError(idx, "number", TypeNameAt(L, idx));
  return d;
}
}  // namespace detail

template <class T>
struct Stack<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static T Read(lua_State* L, int idx) {
    double d = detail::ReadNumber(L, idx);
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(d);
    } else {
      double t = std::trunc(d);
      // Both bounds are powers of two, exact as doubles; the upper one is excluded.
      constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
      constexpr double hi = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
      if (!(t >= lo && t < hi)) throw ArgError(idx, "number out of range");
      return static_cast<T>(t);
    }
  }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static T Read(lua_State* L, int idx) { return static_cast<T>(Stack<U>::Read(L, idx)); }
  static bool Is(lua_State* L, int idx) { return Stack<U>::Is(L, idx); }
  static void Push(lua_State* L, T value) { Stack<U>::Push(L, static_cast<U>(value)); }
};

template <>
struct Stack<bool> {
  static bool Read(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN; }
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
};

template <>
struct Stack<Nil> {
  static Nil Read(lua_State*, int) { return {}; }
  static bool Is(lua_State*, int) { return true; }
  static void Push(lua_State* L, Nil) { lua_pushnil(L); }
};

template <>
struct Stack<std::nullptr_t> {
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
};

template <>
struct Stack<std::string_view> {
  static std::string_view Read(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    if (t != LUA_TSTRING && t != LUA_TNUMBER) throw ArgError(idx, "string", TypeNameAt(L, idx));
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return {s, len};
  }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct Stack<std::string> {
  static std::string Read(lua_State* L, int idx) { return std::string(Stack<std::string_view>::Read(L, idx)); }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct Stack<const char*> {
  static const char* Read(lua_State* L, int idx) { return Stack<std::string_view>::Read(L, idx).data(); }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static void Push(lua_State* L, const char* value) {
    if (value)
      lua_pushstring(L, value);
    else
      lua_pushnil(L);
  }
};

template <size_t N>
struct Stack<char[N]> {
  static void Push(lua_State* L, const char (&value)[N]) { lua_pushstring(L, value); }
};

// Byte buffers travel as Lua strings.
template <>
struct Stack<std::vector<uint8_t>> {
  static std::vector<uint8_t> Read(lua_State* L, int idx) {
    std::string_view s = Stack<std::string_view>::Read(L, idx);
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static void Push(lua_State* L, const std::vector<uint8_t>& value) {
    lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
  }
};

namespace detail {
// Field `name` of the table at idx, else element `index`, else fallback.
inline float TableNumber(lua_State* L, int idx, const char* name, int index, float fallback) {
  lua_getfield(L, idx, name);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_rawgeti(L, idx, index);
  }
  float v = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : fallback;
  lua_pop(L, 1);
  return v;
}
inline void SetNumber(lua_State* L, const char* name, float value) {
  lua_pushnumber(L, value);
  lua_setfield(L, -2, name);
}
inline void CheckTable(lua_State* L, int idx, const char* what) {
  if (!lua_istable(L, idx)) throw ArgError(idx, what, TypeNameAt(L, idx));
}
}  // namespace detail

template <>
struct Stack<engine::Vector2> {
  static engine::Vector2 Read(lua_State* L, int idx) {
    idx = AbsIndex(L, idx);
    detail::CheckTable(L, idx, "Vector2");
    return {detail::TableNumber(L, idx, "x", 1, 0), detail::TableNumber(L, idx, "y", 2, 0)};
  }
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx); }
  static void Push(lua_State* L, engine::Vector2 v) {
    lua_createtable(L, 0, 2);
    detail::SetNumber(L, "x", v.x);
    detail::SetNumber(L, "y", v.y);
  }
};

template <>
struct Stack<engine::Vector3> {
  static engine::Vector3 Read(lua_State* L, int idx) {
    idx = AbsIndex(L, idx);
    detail::CheckTable(L, idx, "Vector3");
    return {detail::TableNumber(L, idx, "x", 1, 0), detail::TableNumber(L, idx, "y", 2, 0),
            detail::TableNumber(L, idx, "z", 3, 0)};
  }
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx); }
  static void Push(lua_State* L, engine::Vector3 v) {
    lua_createtable(L, 0, 3);
    detail::SetNumber(L, "x", v.x);
    detail::SetNumber(L, "y", v.y);
    detail::SetNumber(L, "z", v.z);
  }
};

template <>
struct Stack<engine::Color> {
  static engine::Color Read(lua_State* L, int idx) {
    idx = AbsIndex(L, idx);
    detail::CheckTable(L, idx, "Color");
    return {detail::TableNumber(L, idx, "r", 1, 0), detail::TableNumber(L, idx, "g", 2, 0),
            detail::TableNumber(L, idx, "b", 3, 0), detail::TableNumber(L, idx, "a", 4, 1)};
  }
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx); }
  static void Push(lua_State* L, engine::Color c) {
    lua_createtable(L, 0, 4);
    detail::SetNumber(L, "r", c.r);
    detail::SetNumber(L, "g", c.g);
    detail::SetNumber(L, "b", c.b);
    detail::SetNumber(L, "a", c.a);
  }
};

template <>
struct Stack<engine::Rect> {
  static engine::Rect Read(lua_State* L, int idx) {
    idx = AbsIndex(L, idx);
    detail::CheckTable(L, idx, "Rect");
    return {detail::TableNumber(L, idx, "x", 1, 0), detail::TableNumber(L, idx, "y", 2, 0),
            detail::TableNumber(L, idx, "width", 3, 0), detail::TableNumber(L, idx, "height", 4, 0)};
  }
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx); }
  static void Push(lua_State* L, engine::Rect r) {
    lua_createtable(L, 0, 4);
    detail::SetNumber(L, "x", r.x);
    detail::SetNumber(L, "y", r.y);
    detail::SetNumber(L, "width", r.width);
    detail::SetNumber(L, "height", r.height);
  }
};

template <class T>
struct Stack<std::optional<T>> {
  static std::optional<T> Read(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return std::nullopt;
    return Stack<T>::Read(L, idx);
  }
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || Stack<T>::Is(L, idx); }
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value)
      Stack<T>::Push(L, *value);
    else
      lua_pushnil(L);
  }
};

template <class T>
struct Stack<std::vector<T>> {
  static std::vector<T> Read(lua_State* L, int idx) {
    idx = AbsIndex(L, idx);
    detail::CheckTable(L, idx, "table");
    std::vector<T> out;
    int n = static_cast<int>(lua_objlen(L, idx));
    out.reserve(n);
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, i);
      try {
        out.push_back(Stack<T>::Read(L, -1));
      } catch (const ArgError& e) {
        lua_pop(L, 1);
        throw ArgError(idx, "element " + std::to_string(i) + ": " + e.what());
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx); }
  static void Push(lua_State* L, const std::vector<T>& values) {
    lua_createtable(L, static_cast<int>(values.size()), 0);
    int i = 1;
    for (const T& v : values) {
      Stack<T>::Push(L, v);
      lua_rawseti(L, -2, i++);
    }
  }
};

// Several results of one function.
template <class... T>
struct Stack<std::tuple<T...>> {
  static constexpr int kCount = sizeof...(T);
  static void Push(lua_State* L, const std::tuple<T...>& values) {
    std::apply([L](const auto&... v) { (Stack<std::decay_t<decltype(v)>>::Push(L, v), ...); }, values);
  }
};

// Pushes a value by its decayed type (string literals as strings).
template <class T>
void Push(lua_State* L, const T& value) {
  if constexpr (std::is_array_v<T>)
    lua_pushstring(L, value);
  else
    Stack<std::decay_t<T>>::Push(L, value);
}

// Number of Lua values a C++ result takes.
template <class R>
constexpr int ResultCount() {
  if constexpr (std::is_void_v<R>)
    return 0;
  else if constexpr (requires { Stack<std::decay_t<R>>::kCount; })
    return Stack<std::decay_t<R>>::kCount;
  else
    return 1;
}

}  // namespace luab
