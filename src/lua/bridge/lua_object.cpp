/*
 * Builds the Lua side of bound classes and hands out the proxies of host objects. EnsureClass
 * makes a class's tables and metatable on first need, bases first, and keeps their registry
 * references in the state's Context. PushObject and PushShared look for a living proxy in a weak
 * table and make a new Box only when there is none; for engine objects, Resolve picks the class by
 * the dynamic type.
 */
#include "lua/bridge/lua_object.h"

#include <deque>
#include <new>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace luab::detail {

// The header's extern declaration gives this const external linkage, so all users compare against
// one address; the value is not used.
const char kBoxTag = 0;

namespace {

// Instance lookups: methods first (a plain table chain, which the JIT follows), then
// property getters. Written in Lua so the lookup stays inside compiled traces.
constexpr char kInstanceIndex[] = R"(
local methods, getters = ...
return function(self, key)
  local m = methods[key]
  if m ~= nil then return m end
  local g = getters[key]
  if g ~= nil then
    local v = g(self)  -- not a tail call: error positions name the script's line
    return v
  end
  return nil
end)";

// Setters are tried first, so a name found only among the getters is read-only. Level 2 places the
// error at the script's assignment, not in this chunk.
constexpr char kInstanceNewIndex[] = R"(
local setters, getters, name = ...
local error, tostring = error, tostring
return function(self, key, value)
  local s = setters[key]
  if s ~= nil then s(self, value) return end
  if getters[key] ~= nil then
    error("property '" .. tostring(key) .. "' of " .. name .. " is read-only", 2)
  end
  error("attempt to set unknown member '" .. tostring(key) .. "' of " .. name, 2)
end)";

// Class and module tables: static properties, then the base class's table.
constexpr char kClassIndex[] = R"(
local getters, parent = ...
return function(t, key)
  local g = getters[key]
  if g ~= nil then
    local v = g()
    return v
  end
  if parent ~= nil then return parent[key] end
  return nil
end)";

// An unknown key is stored in the table itself by rawset, since a plain assignment would call this
// function again without end.
constexpr char kClassNewIndex[] = R"(
local setters, getters, name = ...
local error, tostring, rawset = error, tostring, rawset
return function(t, key, value)
  local s = setters[key]
  if s ~= nil then s(value) return end
  if getters[key] ~= nil then
    error("static property '" .. tostring(key) .. "' of " .. name .. " is read-only", 2)
  end
  rawset(t, key, value)
end)";

// Runs a closure factory with the nargs values on top as its arguments; leaves the closure.
void MakeClosure(lua_State* L, const char* source, size_t size, int nargs) {
  // The literal's size counts its closing zero, which is not source text, hence size - 1. The
  // chunk lands above its arguments and is moved below them: with nargs 2 the stack a, b, chunk
  // becomes chunk, a, b.
  luaL_loadbuffer(L, source, size - 1, "=luab");
  lua_insert(L, -nargs - 1);
  lua_call(L, nargs, 1);
}

int BoxGc(lua_State* L) {
  static_cast<Box*>(lua_touserdata(L, 1))->~Box();
  return 0;
}

int BoxToString(lua_State* L) {
  Box* box = static_cast<Box*>(lua_touserdata(L, 1));
  if (box->cls->isObject) {
    if (engine::Object* o = box->ref.Get()) {
      // Components are known by their scene object's name.
      auto* component = dynamic_cast<engine::Component*>(o);
      const engine::Object* named = component && component->sceneObject() ? component->sceneObject() : o;
      lua_pushfstring(L, "%s: %s", box->cls->name, named->name().c_str());
    }
    else
      lua_pushfstring(L, "%s: destroyed", box->cls->name);
  } else {
    lua_pushfstring(L, "%s: %p", box->cls->name, box->shared.get());
  }
  return 1;
}

// Finds the deepest bound class the object is an instance of and caches it by dynamic type. If
// classes of depth 1 and 2 both match, the one of depth 2 wins; at equal depth the earlier
// registered one stays.
const ClassInfo* Resolve(Context& c, engine::Object* o) {
  std::type_index key(typeid(*o));
  if (auto it = c.resolved.find(key); it != c.resolved.end()) return it->second;
  const ClassInfo* best = nullptr;
  for (const ClassInfo* cls : c.objectClasses)
    if (cls->isInstance(o) && (!best || cls->depth > best->depth)) best = cls;
  if (!best) {
    ClassInfo& root = InfoOf<engine::Object>();
    SetClassName(root, "Object");
    best = &root;
  }
  c.resolved.emplace(key, best);
  return best;
}

void NewBox(lua_State* L, const ClassInfo* cls, engine::Object* object, std::shared_ptr<void> shared) {
  int mt = EnsureClass(L, cls).metatableRef;
  void* mem = lua_newuserdata(L, sizeof(Box));
  auto* box = new (mem) Box();
  box->cls = cls;
  box->ref = engine::Ref<engine::Object>(object);
  box->shared = std::move(shared);
  lua_rawgeti(L, LUA_REGISTRYINDEX, mt);
  // The metatable goes on last, so __gc can only meet a Box that has been constructed.
  lua_setmetatable(L, -2);
}

}  // namespace

int NewChainedTable(lua_State* L, int parentRef) {
  lua_newtable(L);
  if (parentRef != LUA_NOREF) {
    lua_createtable(L, 0, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, parentRef);
    // Using the parent table itself as __index, not a copy, lets members added to a base later
    // show up in derived classes.
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
  }
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

int NewClassTable(lua_State* L, const std::string& name, int gettersRef, int settersRef, int parentRef) {
  lua_newtable(L);
  lua_createtable(L, 0, 2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, gettersRef);
  if (parentRef != LUA_NOREF)
    lua_rawgeti(L, LUA_REGISTRYINDEX, parentRef);
  else
    lua_pushnil(L);
  MakeClosure(L, kClassIndex, sizeof(kClassIndex), 2);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, settersRef);
  lua_rawgeti(L, LUA_REGISTRYINDEX, gettersRef);
  lua_pushlstring(L, name.data(), name.size());
  MakeClosure(L, kClassNewIndex, sizeof(kClassNewIndex), 3);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, -2);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

Context::ClassRecord& EnsureClass(lua_State* L, const ClassInfo* cls) {
  Context& c = Ctx(L);
  if (auto it = c.classes.find(cls); it != c.classes.end()) return it->second;

  Context::ClassRecord base;
  // The recursion ends at a class without a parent. Bases must exist first because the tables
  // below chain to their references.
  if (cls->parent) base = EnsureClass(L, cls->parent);
  const std::string name = cls->name;

  Context::ClassRecord rec;
  rec.methodsRef = NewChainedTable(L, base.methodsRef);
  rec.gettersRef = NewChainedTable(L, base.gettersRef);
  rec.settersRef = NewChainedTable(L, base.settersRef);
  rec.staticGettersRef = NewChainedTable(L, base.staticGettersRef);
  rec.staticSettersRef = NewChainedTable(L, base.staticSettersRef);

  // The class table scripts see by the class name: methods, statics and constants.
  rec.classTableRef = NewClassTable(L, name, rec.staticGettersRef, rec.staticSettersRef, base.classTableRef);

  // The metatable of the proxies.
  lua_createtable(L, 0, 4);
  lua_rawgeti(L, LUA_REGISTRYINDEX, rec.methodsRef);
  lua_rawgeti(L, LUA_REGISTRYINDEX, rec.gettersRef);
  MakeClosure(L, kInstanceIndex, sizeof(kInstanceIndex), 2);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, rec.settersRef);
  lua_rawgeti(L, LUA_REGISTRYINDEX, rec.gettersRef);
  lua_pushlstring(L, name.data(), name.size());
  MakeClosure(L, kInstanceNewIndex, sizeof(kInstanceNewIndex), 3);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, BoxGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, BoxToString);
  lua_setfield(L, -2, "__tostring");
  rec.metatableRef = luaL_ref(L, LUA_REGISTRYINDEX);

  if (cls->isObject) {
    c.objectClasses.push_back(cls);
    // A cached answer may now be too shallow: a type resolved to a class of depth 1 may fit the
    // new one at depth 2.
    c.resolved.clear();
  }
  return c.classes.emplace(cls, rec).first->second;
}

void PushObject(lua_State* L, engine::Object* object) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  Context& c = Ctx(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.objectsRef);
  lua_rawgeti(L, -1, object->GetInstanceID());
  // The table holds its values weakly, so a proxy that was collected reads as nil and a new one is
  // made.
  if (lua_type(L, -1) == LUA_TUSERDATA) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  NewBox(L, Resolve(c, object), object, nullptr);
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, object->GetInstanceID());
  lua_remove(L, -2);
}

void PushShared(lua_State* L, std::shared_ptr<void> object, const ClassInfo* cls) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  Context& c = Ctx(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.sharedRef);
  lua_pushlightuserdata(L, object.get());
  lua_rawget(L, -2);
  if (lua_type(L, -1) == LUA_TUSERDATA) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  // The address is saved because the move below empties object.
  void* key = object.get();
  NewBox(L, cls, nullptr, std::move(object));
  lua_pushlightuserdata(L, key);
  lua_pushvalue(L, -2);
  // With table, proxy, key, proxy on the stack, -4 is the table.
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

bool PushExistingShared(lua_State* L, const void* address) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, Ctx(L).sharedRef);
  lua_pushlightuserdata(L, const_cast<void*>(address));
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (lua_type(L, -1) == LUA_TUSERDATA) return true;
  lua_pop(L, 1);
  return false;
}

void ThrowDestroyed(const Box& box) { throw Error(std::string("attempt to use a destroyed ") + box.cls->name); }

void SetClassName(ClassInfo& info, const std::string& name) {
  if (*info.name) return;
  // A deque does not move its elements when it grows at the end, so name pointers handed out
  // earlier stay valid, even for short texts stored inside the string object.
  static std::deque<std::string> names;
  info.name = names.emplace_back(name).c_str();
}

}  // namespace luab::detail
