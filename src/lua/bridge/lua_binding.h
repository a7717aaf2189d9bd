// Bound functions: the machinery that turns a C++ callable into a Lua function.
//
// A bound function reads its arguments with luab::Stack, calls the C++ callable and
// pushes its result. Overloads of one name are chosen by argument count and kinds.
// C++ exceptions become Lua errors at this edge, raised only after the call's C++ objects
// are destroyed; argument errors name the function ("bad argument #2 to 'SetName'
// (string expected, got nil)"). Debug builds check that each call leaves exactly its
// results on the Lua stack.
#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_object.h"
#include "lua/bridge/lua_runtime.h"

namespace luab {

// Typed self check for hand-written lua_CFunctions: the object at idx as a T, else a Lua
// error ("bad self ..." or "attempt to use a destroyed T"). Call it before making C++
// objects in that function, as it raises a Lua error.
template <class T>
T* CheckSelf(lua_State* L, int idx);

namespace detail {

struct Overload {
  int arity = 0;  // Lua arguments, self included
  bool (*match)(lua_State*) = nullptr;
  int (*call)(lua_State*, const void* fn) = nullptr;
  std::shared_ptr<void> fn;
};

struct Binding {
  std::string name;       // as scripts see it
  int selfCount = 0;      // 1 when the first Lua argument is self
  int whereLevel = 1;     // call level that error positions name (2 for property accessors)
  std::vector<Overload> overloads;
};

// The lua_CFunction of every bound function; upvalue 1 is its Binding.
int Trampoline(lua_State* L);
// Pushes a new bound function.
void PushBinding(lua_State* L, Binding binding);
// Adds ov to the bound function at table[name] (a rawget), or sets a new one there.
// Leaves the function on the stack.
void AddOverload(lua_State* L, int tableRef, const std::string& name, int selfCount, int whereLevel, Overload ov);
// Sets global `name` ("a.b" makes nested tables) to the table of ref.
void PublishGlobal(lua_State* L, const std::string& name, int ref);
void SetInTable(lua_State* L, int tableRef, const std::string& key);  // pops the value
// The record of module `name`, made when absent. A table that scripts or a library made
// under that name is kept; it takes functions and constants but no variables.
Context::ClassRecord* EnsureModule(lua_State* L, const std::string& name);

// An argument of a bound function: how it is read and handed to the C++ callable.
template <class A>
struct Arg {
  using D = std::remove_cvref_t<A>;
  using Stored = D;
  static D Read(lua_State* L, int idx) { return Stack<D>::Read(L, idx); }
  static bool Is(lua_State* L, int idx) { return Stack<D>::Is(L, idx); }
  static decltype(auto) Get(Stored& s) {
    if constexpr (std::is_reference_v<A>)
      return static_cast<A>(s);
    else
      return std::move(s);
  }
};

// References to bound classes read a non-null object.
template <class A>
  requires(std::is_reference_v<A> && BoundClass<std::remove_cvref_t<A>>)
struct Arg<A> {
  using D = std::remove_cvref_t<A>;
  using Stored = D*;
  static D* Read(lua_State* L, int idx) {
    D* p = Stack<D>::ReadPointer(L, idx);
    if (!p) throw ArgError(idx, Stack<D>::Name(), "nil");
    return p;
  }
  static bool Is(lua_State* L, int idx) { return Stack<D>::Is(L, idx); }
  static A Get(Stored s) { return static_cast<A>(*s); }
};

template <class R, class V>
void PushResult(lua_State* L, V&& value) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_lvalue_reference_v<R> && BoundClass<D>) {
    if constexpr (std::is_base_of_v<engine::Object, D>) {
      PushObject(L, const_cast<D*>(&value));
    } else if (!PushExistingShared(L, &value)) {
      Stack<D>::Push(L, value);
    }
  } else {
    luab::Push(L, value);
  }
}

template <class F, class R, class... A>
struct Invoker {
  template <size_t... I>
  static int CallImpl([[maybe_unused]] lua_State* L, const F& f, std::index_sequence<I...>) {
    // Braced initialisation reads the arguments left to right.
    std::tuple<typename Arg<A>::Stored...> args{Arg<A>::Read(L, static_cast<int>(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
      std::invoke(f, Arg<A>::Get(std::get<I>(args))...);
      return 0;
    } else {
      PushResult<R>(L, std::invoke(f, Arg<A>::Get(std::get<I>(args))...));
      return ResultCount<R>();
    }
  }
  static int Call(lua_State* L, const void* fn) {
    return CallImpl(L, *static_cast<const F*>(fn), std::index_sequence_for<A...>{});
  }
  template <size_t... I>
  static bool MatchImpl([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    return (Arg<A>::Is(L, static_cast<int>(I) + 1) && ...);
  }
  static bool Match(lua_State* L) { return MatchImpl(L, std::index_sequence_for<A...>{}); }
};

// The signature of a callable that is not a member pointer: R(A...).
template <class F>
struct CallableSig : CallableSig<decltype(&F::operator())> {};
template <class R, class... A>
struct CallableSig<R (*)(A...)> {
  using Ret = R;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallableSig<R (*)(A...) noexcept> : CallableSig<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallableSig<R (C::*)(A...) const> : CallableSig<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallableSig<R (C::*)(A...)> : CallableSig<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallableSig<R (C::*)(A...) const noexcept> : CallableSig<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallableSig<R (C::*)(A...) noexcept> : CallableSig<R (*)(A...)> {};

template <class F, class R, class... A>
Overload MakeOverloadImpl(F fn, std::tuple<A...>*) {
  Overload ov;
  ov.arity = sizeof...(A);
  ov.match = &Invoker<F, R, A...>::Match;
  ov.call = &Invoker<F, R, A...>::Call;
  ov.fn = std::make_shared<F>(std::move(fn));
  return ov;
}

template <class F>
Overload MakeOverload(F fn) {
  using Sig = CallableSig<F>;
  return MakeOverloadImpl<F, typename Sig::Ret>(std::move(fn), static_cast<typename Sig::Args*>(nullptr));
}

template <class F>
using FirstArg = std::tuple_element_t<0, typename CallableSig<F>::Args>;

// A member function pointer as a callable taking self first.
template <class T, class R, class C, class... A>
auto WrapMember(R (C::*pm)(A...)) {
  static_assert(std::is_base_of_v<C, T>, "method of another class");
  return [pm](T& self, A... a) -> R { return (self.*pm)(std::forward<A>(a)...); };
}
template <class T, class R, class C, class... A>
auto WrapMember(R (C::*pm)(A...) const) {
  static_assert(std::is_base_of_v<C, T>, "method of another class");
  return [pm](T& self, A... a) -> R { return (self.*pm)(std::forward<A>(a)...); };
}
template <class T, class R, class C, class... A>
auto WrapMember(R (C::*pm)(A...) noexcept) {
  R (C::*plain)(A...) = pm;
  return WrapMember<T>(plain);
}
template <class T, class R, class C, class... A>
auto WrapMember(R (C::*pm)(A...) const noexcept) {
  R (C::*plain)(A...) const = pm;
  return WrapMember<T>(plain);
}

// A method as a callable taking self (a reference to T or a base) first.
template <class T, class F>
auto AsMethod(F fn) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    return WrapMember<T>(fn);
  } else {
    static_assert(std::is_reference_v<FirstArg<F>>, "a method's first parameter is a reference to its class");
    static_assert(std::is_base_of_v<std::remove_cvref_t<FirstArg<F>>, T>, "a method's first parameter is its class");
    return fn;
  }
}

template <class F>
void PushCallable(lua_State* L, F fn, const std::string& name) {
  Binding b;
  b.name = name;
  b.overloads.push_back(MakeOverload(std::move(fn)));
  PushBinding(L, std::move(b));
}

}  // namespace detail

template <class T>
T* CheckSelf(lua_State* L, int idx) {
  detail::Box* box = detail::ToBox(L, idx);
  if (box) {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      if (box->cls->isObject && !box->ref.Get()) {
        luaL_where(L, 1);
        lua_pushfstring(L, "attempt to use a destroyed %s", box->cls->name);
        lua_concat(L, 2);
        lua_error(L);
      }
    }
    if (T* p = detail::CastBox<T>(*box)) return p;
  }
  luaL_where(L, 1);
  lua_pushfstring(L, "bad self (%s expected, got %s)", detail::InfoOf<T>().name, TypeNameAt(L, idx).c_str());
  lua_concat(L, 2);
  lua_error(L);
  return nullptr;
}

}  // namespace luab
