// Proxies of host objects in Lua: one full userdata (a Box) per object, with the metatable
// of the object's most derived bound class.
//
// Engine objects are held by engine::Ref, so a proxy outlives its object safely: any use
// of it after the object is destroyed raises "attempt to use a destroyed <Type>". The
// proxy of an engine object is unique per instance id (a weak-valued registry table), so
// proxies compare and index as the object does. Other bound classes are held by
// std::shared_ptr and are unique per address.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "lua/bridge/lua_runtime.h"

namespace luab::detail {

// What the bridge knows of a bound C++ class; one per type, shared by all states.
struct ClassInfo {
  const char* name = "";                 // as scripts see it (see SetClassName)
  const ClassInfo* parent = nullptr;     // bound base class
  void* (*toParent)(void*) = nullptr;    // this class's pointer -> the base's pointer
  bool isObject = false;                 // derives from engine::Object
  bool (*isInstance)(const engine::Object*) = nullptr;
  int depth = 0;
};

template <class T>
constexpr ClassInfo MakeClassInfo() {
  ClassInfo info;
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    info.isObject = true;
    info.isInstance = [](const engine::Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
  }
  return info;
}

// Constant-initialised, so reading it costs no initialisation check.
template <class T>
constinit inline ClassInfo gClassInfo = MakeClassInfo<T>();

template <class T>
ClassInfo& InfoOf() {
  return gClassInfo<T>;
}

// Names a class (the first name given stays); the text is kept for the process's life.
void SetClassName(ClassInfo& info, const std::string& name);

// Records the bound base of T (once); InfoOf<T>().parent is set from then on.
template <class T, class Base>
void LinkBase() {
  ClassInfo& info = InfoOf<T>();
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "a bound class's base must be its C++ base");
    if (!info.parent) {
      info.parent = &InfoOf<Base>();
      info.toParent = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
  } else if constexpr (std::is_base_of_v<engine::Object, T> && !std::is_same_v<T, engine::Object>) {
    // Every engine class descends from Object in Lua too.
    SetClassName(InfoOf<engine::Object>(), "Object");
    if (!info.parent) {
      info.parent = &InfoOf<engine::Object>();
      info.toParent = [](void* p) -> void* { return static_cast<engine::Object*>(static_cast<T*>(p)); };
    }
  }
  info.depth = info.parent ? info.parent->depth + 1 : 0;
}

// The address marks the bridge's proxies (the first word of every Box).
extern const char kBoxTag;

struct Box {
  const void* tag = &kBoxTag;
  const ClassInfo* cls = nullptr;
  engine::Ref<engine::Object> ref;  // engine objects
  std::shared_ptr<void> shared;     // other classes: points at an object of class cls
};

// The Box at idx when the value is one of the bridge's proxies, else null. Every call of
// a bound method goes through here, so it asks Lua only for the pointer and the size.
inline Box* ToBox(lua_State* L, int idx) {
  void* p = lua_touserdata(L, idx);  // light userdata have no size, so they fail below
  if (!p || lua_objlen(L, idx) != sizeof(Box)) return nullptr;
  Box* box = static_cast<Box*>(p);
  return box->tag == &kBoxTag ? box : nullptr;
}

// Makes the metatable and member tables of cls (and its bases) in L's state.
Context::ClassRecord& EnsureClass(lua_State* L, const ClassInfo* cls);

// Makes a class or module table: static property getters and setters, then the parent
// table (LUA_NOREF for none). Returns its registry reference.
int NewClassTable(lua_State* L, const std::string& name, int gettersRef, int settersRef, int parentRef);
// A new table whose lookups fall back to the table of parentRef (LUA_NOREF for none).
int NewChainedTable(lua_State* L, int parentRef);

// Pushes the proxy of an engine object, nil for null.
void PushObject(lua_State* L, engine::Object* object);
// Pushes the proxy of a shared object of class cls, nil for null.
void PushShared(lua_State* L, std::shared_ptr<void> object, const ClassInfo* cls);
// Pushes the existing proxy of the shared object at address; false (nothing pushed) when none.
bool PushExistingShared(lua_State* L, const void* address);

[[noreturn]] void ThrowDestroyed(const Box& box);

// The object in box as a T: null when it is not one; throws Error when it was destroyed.
template <class T>
T* CastBox(const Box& box) {
  const ClassInfo* want = &InfoOf<T>();
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    if (!box.cls->isObject) return nullptr;
    engine::Object* o = box.ref.Get();
    if (!o) ThrowDestroyed(box);
    for (const ClassInfo* c = box.cls; c; c = c->parent)
      if (c == want) return static_cast<T*>(o);
    return dynamic_cast<T*>(o);
  } else {
    void* p = box.shared.get();
    for (const ClassInfo* c = box.cls; c && p; c = c->parent) {
      if (c == want) return static_cast<T*>(p);
      p = c->toParent ? c->toParent(p) : nullptr;
    }
    return nullptr;
  }
}

}  // namespace luab::detail
