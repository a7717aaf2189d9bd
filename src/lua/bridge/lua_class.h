// The class binder: host classes, their methods, properties and statics, and modules of
// free functions, registered in a Lua state.
//
//   luab::Class<Image, Behaviour>(L, "Image")        // the base must be bound first
//       .Method("SetNativeSize", &Image::SetNativeSize)
//       .Method("Fill", &Image::FillAll)              // same name again: an overload,
//       .Method("Fill", &Image::FillRange)            //   chosen by argument count and kinds
//       .Property("fillAmount", &Image::fillAmount, &Image::set_fillAmount)
//       .Field("mCount", &Image::mCount)
//       .Static("Get", &Image::Get)
//       .Constant("MaxCount", 5);
//   luab::Module(L, "Util").Function("GetTime", &Util::GetTime);
//   luab::Module(L).Function("print2", ...);          // no name: global functions
//
// Every function, property, field, constant and variable name goes through the name
// mapper (luab::SetNameMapper); class and module names do not.
//
// Methods take self as the first Lua argument (obj:Method()). A method may be a member
// function pointer or a callable whose first parameter is a reference to the class.
// Engine objects are pushed and read as unique proxies (lua_object.h); other classes are
// handed to scripts as std::shared_ptr<T>.
//
// Errors and overload choice: see lua_binding.h.
#pragma once

#include <lua.hpp>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "lua/bridge/lua_binding.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_function.h"
#include "lua/bridge/lua_runtime.h"

namespace luab {

template <class T, class Base = void>
class Class {
 public:
  // Binds T under the global `name` (not mapped), or reopens it to add members.
  Class(lua_State* L, const std::string& name) : mL(L) {
    if constexpr (!std::is_void_v<Base>) {
      if (!detail::Ctx(L).classes.contains(&detail::InfoOf<Base>()))
        throw std::logic_error("bind the base class of " + name + " first");
    }
    detail::ClassInfo& info = detail::InfoOf<T>();
    detail::SetClassName(info, name);
    detail::LinkBase<T, Base>();
    mRecord = detail::EnsureClass(L, &info);
    detail::PublishGlobal(L, name, mRecord.classTableRef);
  }

  template <class F>
  Class& Method(const std::string& name, F fn) {
    std::string mapped = MapName(name);
    detail::AddOverload(mL, mRecord.methodsRef, mapped, 1, 1, detail::MakeOverload(detail::AsMethod<T>(std::move(fn))));
    detail::SetInTable(mL, mRecord.classTableRef, mapped);
    return *this;
  }

  // A hand-written function, set as it is (use CheckSelf in it).
  Class& RawMethod(const std::string& name, lua_CFunction fn) {
    std::string mapped = MapName(name);
    lua_pushcfunction(mL, fn);
    lua_pushvalue(mL, -1);
    detail::SetInTable(mL, mRecord.methodsRef, mapped);
    detail::SetInTable(mL, mRecord.classTableRef, mapped);
    return *this;
  }

  template <class G>
  Class& Property(const std::string& name, G getter) {
    std::string mapped = MapName(name);
    detail::AddOverload(mL, mRecord.gettersRef, mapped, 1, 2, detail::MakeOverload(detail::AsMethod<T>(std::move(getter))));
    lua_pop(mL, 1);
    return *this;
  }

  template <class G, class S>
  Class& Property(const std::string& name, G getter, S setter) {
    Property(name, std::move(getter));
    detail::AddOverload(mL, mRecord.settersRef, MapName(name), 1, 2,
                        detail::MakeOverload(detail::AsMethod<T>(std::move(setter))));
    lua_pop(mL, 1);
    return *this;
  }

  template <class M, class C>
  Class& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    return Property(
        name, [member](T& self) -> const M& { return self.*member; },
        [member](T& self, M value) { self.*member = std::move(value); });
  }

  template <class M, class C>
  Class& ReadOnlyField(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    return Property(name, [member](T& self) -> const M& { return self.*member; });
  }

  template <class F>
  Class& Static(const std::string& name, F fn) {
    static_assert(!std::is_member_function_pointer_v<F>, "bind member functions with Method");
    detail::AddOverload(mL, mRecord.classTableRef, MapName(name), 0, 1, detail::MakeOverload(std::move(fn)));
    lua_pop(mL, 1);
    return *this;
  }

  template <class G>
  Class& StaticProperty(const std::string& name, G getter) {
    detail::AddOverload(mL, mRecord.staticGettersRef, MapName(name), 0, 2, detail::MakeOverload(std::move(getter)));
    lua_pop(mL, 1);
    return *this;
  }

  template <class G, class S>
  Class& StaticProperty(const std::string& name, G getter, S setter) {
    StaticProperty(name, std::move(getter));
    detail::AddOverload(mL, mRecord.staticSettersRef, MapName(name), 0, 2, detail::MakeOverload(std::move(setter)));
    lua_pop(mL, 1);
    return *this;
  }

  // A static variable that scripts read and write.
  template <class V>
  Class& StaticVar(const std::string& name, V* variable) {
    return StaticProperty(
        name, [variable]() -> const V& { return *variable; }, [variable](V value) { *variable = std::move(value); });
  }

  template <class V>
  Class& Constant(const std::string& name, const V& value) {
    luab::Push(mL, value);
    detail::SetInTable(mL, mRecord.classTableRef, MapName(name));
    return *this;
  }

  lua_State* state() const { return mL; }

 private:
  lua_State* mL;
  detail::Context::ClassRecord mRecord;
};

class Module {
 public:
  // The global table `name` (not mapped; "a.b" nests), made when absent. Without a name,
  // functions and constants become globals.
  explicit Module(lua_State* L, const std::string& name = "") : mL(L) {
    if (name.empty()) {
      mTableRef = detail::Ctx(L).globalsRef;
    } else {
      mRecord = detail::EnsureModule(L, name);
      mTableRef = mRecord->classTableRef;
    }
    mName = name;
  }

  template <class F>
  Module& Function(const std::string& name, F fn) {
    static_assert(!std::is_member_function_pointer_v<F>, "modules hold free functions");
    detail::AddOverload(mL, mTableRef, MapName(name), 0, 1, detail::MakeOverload(std::move(fn)));
    lua_pop(mL, 1);
    return *this;
  }

  Module& RawFunction(const std::string& name, lua_CFunction fn) {
    lua_pushcfunction(mL, fn);
    detail::SetInTable(mL, mTableRef, MapName(name));
    return *this;
  }

  template <class V>
  Module& Constant(const std::string& name, const V& value) {
    luab::Push(mL, value);
    detail::SetInTable(mL, mTableRef, MapName(name));
    return *this;
  }

  template <class G>
  Module& Variable(const std::string& name, G getter) {
    if (!mRecord || mRecord->staticGettersRef == LUA_NOREF) throw std::logic_error("variables need a module of their own, not " + (mName.empty() ? "_G" : mName));
    detail::AddOverload(mL, mRecord->staticGettersRef, MapName(name), 0, 2, detail::MakeOverload(std::move(getter)));
    lua_pop(mL, 1);
    return *this;
  }

  template <class G, class S>
  Module& Variable(const std::string& name, G getter, S setter) {
    Variable(name, std::move(getter));
    detail::AddOverload(mL, mRecord->staticSettersRef, MapName(name), 0, 2, detail::MakeOverload(std::move(setter)));
    lua_pop(mL, 1);
    return *this;
  }

  template <class V>
  Module& Variable(const std::string& name, V* variable) {
    return Variable(
        name, [variable]() -> const V& { return *variable; }, [variable](V value) { *variable = std::move(value); });
  }

  lua_State* state() const { return mL; }

 private:
  lua_State* mL;
  std::string mName;
  detail::Context::ClassRecord* mRecord = nullptr;
  int mTableRef = LUA_NOREF;
};

}  // namespace luab
