/*
 * Runs bound C++ callables as Lua functions and builds the tables that scripts find them in.
 * AddOverload stores a callable in a Binding, a userdata held as the single upvalue of a
 * Trampoline closure. On a call, Trampoline fetches that Binding, and Dispatch picks an overload,
 * runs it and turns C++ exceptions into a message that Trampoline raises. EnsureModule and
 * PublishGlobal resolve dotted names to global tables, which are then reached through registry
 * references.
 */
#include "lua/bridge/lua_binding.h"

#include <new>

namespace luab::detail {

namespace {

const char kBindingMeta[] = "luab.Binding";

// Lua owns and frees the userdata block, so only the destructor runs here, releasing the name and
// the overloads' callables.
int BindingGc(lua_State* L) {
  static_cast<Binding*>(lua_touserdata(L, 1))->~Binding();
  return 0;
}

void PushCallError(lua_State* L, const Binding& b, const std::string& text) {
  luaL_where(L, b.whereLevel);
  lua_pushlstring(L, text.data(), text.size());
  lua_concat(L, 2);
}

std::string ArgTypes(lua_State* L, int from) {
  std::string out = "(";
  for (int i = from; i <= lua_gettop(L); ++i) {
    if (i > from) out += ", ";
    out += TypeNameAt(L, i);
  }
  return out + ")";
}

// The first match in registration order wins, so when two overloads accept the same kinds, the one
// added earlier is called.
const Overload* Choose(lua_State* L, const Binding& b) {
  const int n = lua_gettop(L);
  for (const Overload& ov : b.overloads)
    if (ov.arity == n && ov.match(L)) return &ov;
  return nullptr;
}

// All C++ work of one call. Returns the number of results, or -1 with the error message
// pushed; the caller raises it once this frame is gone.
int Dispatch(lua_State* L, const Binding& b) {
  try {
    // A lone overload skips the arity and kind tests: its arguments go straight to the looser Read
    // conversions, whose ArgError names the exact argument.
    const Overload* ov = &b.overloads.front();
    if (b.overloads.size() > 1 && !(ov = Choose(L, b))) {
      PushCallError(L, b, "no overload of '" + b.name + "' takes " + ArgTypes(L, b.selfCount + 1));
      return -1;
    }
    return ov->call(L, ov->fn.get());
  } catch (const ArgError& e) {
    // ArgError carries the raw stack index. With selfCount 1, index 1 is reported as self and
    // index 3 as argument #2.
    if (e.index <= b.selfCount)
      PushCallError(L, b, "bad self to '" + b.name + "' (" + e.what() + ")");
    else
      PushCallError(L, b,
                    "bad argument #" + std::to_string(e.index - b.selfCount) + " to '" + b.name + "' (" + e.what() + ")");
    return -1;
  } catch (const std::exception& e) {
    PushCallError(L, b, e.what());
    return -1;
  }
  // Anything else (a Lua error unwinding through here) goes on unwinding.
}

#ifndef NDEBUG
void PushImbalance(lua_State* L, const Binding& b, int before, int results) {
  PushCallError(L, b,
                "Lua stack imbalance in '" + b.name + "': " + std::to_string(results) + " results, stack grew by " +
                    std::to_string(lua_gettop(L) - before));
}
#endif

// Pushes the value at the dotted global path, or nil.
void PushGlobalPath(lua_State* L, const std::string& name) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  size_t start = 0;
  while (true) {
    size_t dot = name.find('.', start);
    std::string_view part = std::string_view(name).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Tested before each step, so for "a.b" a global a that is a number gives nil instead of being
    // indexed.
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_pushlstring(L, part.data(), part.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (dot == std::string::npos) return;
    start = dot + 1;
  }
}

}  // namespace

int Trampoline(lua_State* L) {
  const Binding& b = *static_cast<const Binding*>(lua_touserdata(L, lua_upvalueindex(1)));
#ifndef NDEBUG
  const int top = lua_gettop(L);
#endif
  int n = Dispatch(L, b);
  if (n < 0) return lua_error(L);
#ifndef NDEBUG
  // The arguments stay below the results: 2 arguments and 1 result must end at a top of 3.
  if (lua_gettop(L) != top + n) {
    PushImbalance(L, b, top, n);
    return lua_error(L);
  }
#endif
  return n;
}

void PushBinding(lua_State* L, Binding binding) {
  void* mem = lua_newuserdata(L, sizeof(Binding));
  // Constructed before the metatable is attached, so __gc can't run on raw memory.
  new (mem) Binding(std::move(binding));
  if (luaL_newmetatable(L, kBindingMeta)) {
    lua_pushcfunction(L, BindingGc);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  lua_pushcclosure(L, Trampoline, 1);
}

void AddOverload(lua_State* L, int tableRef, const std::string& name, int selfCount, int whereLevel, Overload ov) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  // Identifies functions made by PushBinding; only for those is upvalue 1 known to be a Binding.
  if (lua_tocfunction(L, -1) == Trampoline) {
    lua_getupvalue(L, -1, 1);
    auto* existing = static_cast<Binding*>(lua_touserdata(L, -1));
    // The pointer stays valid after the pop because the closure still on the stack keeps the
    // userdata alive.
    lua_pop(L, 1);
    // An entry with another selfCount is replaced, not extended, since one Binding numbers
    // arguments in one way. An extended one keeps its first whereLevel.
    if (existing->selfCount == selfCount) {
      existing->overloads.push_back(std::move(ov));
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 1);
  Binding b;
  b.name = name;
  b.selfCount = selfCount;
  b.whereLevel = whereLevel;
  b.overloads.push_back(std::move(ov));
  PushBinding(L, std::move(b));
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, -2);
  // The stack is table, function, name, function, so -4 is the table.
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

void SetInTable(lua_State* L, int tableRef, const std::string& key) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushlstring(L, key.data(), key.size());
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

void PublishGlobal(lua_State* L, const std::string& name, int ref) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  size_t start = 0;
  while (true) {
    size_t dot = name.find('.', start);
    std::string_view part = std::string_view(name).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    lua_pushlstring(L, part.data(), part.size());
    if (dot == std::string::npos) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_rawset(L, -3);
      lua_pop(L, 1);
      return;
    }
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);
    // A missing or non-table step is overwritten with a new table, so publishing "a.b" replaces a
    // global a that holds a number.
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -2);
      lua_pushvalue(L, -2);
      // The stack is parent, key, new table, key, new table; the two removals below leave just the
      // child as the next parent.
      lua_rawset(L, -5);
    }
    lua_remove(L, -2);
    lua_remove(L, -2);
    start = dot + 1;
  }
}

Context::ClassRecord* EnsureModule(lua_State* L, const std::string& name) {
  Context& c = Ctx(L);
  if (auto it = c.modules.find(name); it != c.modules.end()) return &it->second;
  Context::ClassRecord rec;
  PushGlobalPath(L, name);
  if (lua_istable(L, -1)) {
    // An adopted table gets no getter or setter tables here; Module::Variable tests for that and
    // throws.
    rec.classTableRef = luaL_ref(L, LUA_REGISTRYINDEX);
  } else {
    lua_pop(L, 1);
    rec.staticGettersRef = NewChainedTable(L, LUA_NOREF);
    rec.staticSettersRef = NewChainedTable(L, LUA_NOREF);
    rec.classTableRef = NewClassTable(L, name, rec.staticGettersRef, rec.staticSettersRef, LUA_NOREF);
    PublishGlobal(L, name, rec.classTableRef);
  }
  return &c.modules.emplace(name, rec).first->second;
}

}  // namespace luab::detail
