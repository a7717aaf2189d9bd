// Script access to the utility class, and the Lua-call family: script functions called by
// global dotted name.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_function.h"
#include "lua/bridge/lua_object.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "managers/util.h"

// Int, Long and Float take any script value; what is neither nil, a boolean, a number nor
// a text is an argument error.
template <>
struct luab::Stack<host::ScriptValue> {
  static host::ScriptValue Read(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TNONE:
      case LUA_TNIL: return host::ScriptValue();
      case LUA_TBOOLEAN: return host::ScriptValue(lua_toboolean(L, idx) != 0);
      case LUA_TNUMBER: return host::ScriptValue(static_cast<double>(lua_tonumber(L, idx)));
      case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, idx, &n);
        return host::ScriptValue(std::string_view(s, n));
      }
      default: throw luab::ArgError(idx, "number or string", luab::TypeNameAt(L, idx));
    }
  }
  static bool Is(lua_State*, int) { return true; }
};

namespace host {

namespace {

void LogMissingFunction(std::string_view name) {
  engine::Log::Warning("Lua function not found: " + std::string(name));
}

struct PushArg {
  lua_State* L;
  void operator()(std::monostate) const { lua_pushnil(L); }
  void operator()(bool b) const { lua_pushboolean(L, b ? 1 : 0); }
  void operator()(int64_t i) const { lua_pushnumber(L, static_cast<lua_Number>(i)); }
  void operator()(double d) const { lua_pushnumber(L, d); }
  void operator()(std::string_view s) const { lua_pushlstring(L, s.data(), s.size()); }
  void operator()(std::span<const uint8_t> b) const {
    lua_pushlstring(L, reinterpret_cast<const char*>(b.data()), b.size());
  }
  void operator()(engine::Object* o) const { luab::detail::PushObject(L, o); }
};

ScriptValue ReadResult(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN: return ScriptValue(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER: return ScriptValue(static_cast<double>(lua_tonumber(L, idx)));
    case LUA_TSTRING: {
      size_t n = 0;
      const char* s = lua_tolstring(L, idx, &n);
      return ScriptValue(std::string_view(s, n));
    }
    default: return ScriptValue();
  }
}

// Length of the first part of a dotted path ("a" of "a.b"). Names are short: a plain loop
// beats a library call here.
size_t PartLength(std::string_view path) {
  size_t n = 0;
  while (n < path.size() && path[n] != '.') ++n;
  return n;
}

// Pushes the value at the dotted global path on L (any thread of the state), nil when a
// part is missing, above the tables it went through ("a" of "a.b"): the caller drops them
// all with lua_settop. Tables are read without metamethods.
void PushPath(lua_State* L, std::string_view path) {
  size_t n = PartLength(path);
  lua_pushlstring(L, path.data(), n);
  lua_rawget(L, LUA_GLOBALSINDEX);
  while (n < path.size()) {
    path.remove_prefix(n + 1);
    if (lua_type(L, -1) != LUA_TTABLE) {
      lua_pushnil(L);
      return;
    }
    n = PartLength(path);
    lua_pushlstring(L, path.data(), n);
    lua_rawget(L, -2);
  }
}

// Looks the function up in the Lua host's state and calls it protected with the
// arguments; a failure is logged with its traceback. Gives the stack top to go back to,
// with the results on top of the stack, or -1 when nothing was called or the call failed
// (the stack then is as it was).
//
// The Lua host is the bridge's client instance: the manager the facade added, until it is
// removed (its destruction is then requested) or its state goes. That is the facade's
// answer without a look-up by name on every call, which host code makes once per message.
int CallByName(lua_State*& L, std::string_view name, std::span<const LuaArg> args, int results) {
  LuaManager* lua = LuaManager::Instance();
  if (!lua || lua->IsDestroyRequested()) return -1;
  luab::LuaState* state = lua->state();
  L = state ? state->L() : nullptr;
  if (!L) return -1;
  const int base = lua_gettop(L);
  luab::detail::PushTraceback(L);
  PushPath(L, name);
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_settop(L, base);
    LogMissingFunction(name);
    return -1;
  }
  for (const LuaArg& a : args) std::visit(PushArg{L}, a);
  if (lua_pcall(L, static_cast<int>(args.size()), results, base + 1) != 0) {
    luab::LogErrorOnTop(L);
    lua_settop(L, base);
    return -1;
  }
  if (!results) lua_settop(L, base);
  return base;
}

// Util.CallLuaFunction(name, ...) and Util.InvokeLuaFunction(name, ...) from a script:
// the named function of the same state, called protected with the arguments as they are.
// An error inside it is logged with its traceback; the caller goes on.
int CallFromScript(lua_State* L, int maxArgs, int results) {
  size_t len = 0;
  const char* name = luaL_checklstring(L, 1, &len);
  const int nargs = lua_gettop(L) - 1;
  if (nargs > maxArgs) return luaL_error(L, "at most %d arguments after the function name", maxArgs);
  const int handler = lua_gettop(L) + 1;
  luab::detail::PushTraceback(L);
  PushPath(L, std::string_view(name, len));
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_settop(L, handler - 1);
    LogMissingFunction(std::string_view(name, len));
    if (results) lua_pushnil(L);
    return results;
  }
  for (int i = 2; i <= nargs + 1; ++i) lua_pushvalue(L, i);
  if (lua_pcall(L, nargs, results, handler) != 0) {
    luab::LogErrorOnTop(L);
    lua_settop(L, handler - 1);
    if (results) lua_pushnil(L);
    return results;
  }
  if (results) lua_replace(L, handler);  // the one result where the handler was
  lua_settop(L, handler - 1 + results);
  return results;
}

int CallLuaFunctionFromScript(lua_State* L) { return CallFromScript(L, 3, 0); }
int InvokeLuaFunctionFromScript(lua_State* L) { return CallFromScript(L, 2, 1); }

}  // namespace

void Util::CallLuaFunctionArgs(std::string_view name, std::span<const LuaArg> args) {
  lua_State* L = nullptr;
  CallByName(L, name, args, 0);
}

ScriptValue Util::InvokeLuaFunctionArgs(std::string_view name, std::span<const LuaArg> args) {
  lua_State* L = nullptr;
  const int base = CallByName(L, name, args, 1);
  if (base < 0) return ScriptValue();
  ScriptValue v = ReadResult(L, -1);
  lua_settop(L, base);
  return v;
}

}  // namespace host

// Every operation of the utility class that scripts call, but the on-screen log and the
// screen points (below) and the armature operations, which have bindings of their own.
// "Util" is a module, so those bindings add to the same table.
HOST_LUA_BINDING(Util, luab::kBindHost) {
  using engine::SceneObject;
  using engine::Transform;
  using host::ScriptValue;
  using host::Util;
  luab::Module(L, "Util")
      .Function("Log", [](std::string_view str) { Util::Log(str); })
      .Function("LogWarning", [](std::string_view str) { Util::LogWarning(str); })
      .Function("LogError", [](std::string_view str) { Util::LogError(str); })
      .Function("LogFile", [](std::string_view str) { Util::LogFile(str); })
      .Function("Find", [](Transform* trans, std::string_view subnode) { return Util::Find(trans, subnode); })
      .Function("Child", [](SceneObject* go, std::string_view subnode) { return Util::Child(go, subnode); })
      .Function("Child", [](Transform* go, std::string_view subnode) { return Util::Child(go, subnode); })
      .Function("Peer", [](SceneObject* go, std::string_view subnode) { return Util::Peer(go, subnode); })
      .Function("Peer", [](Transform* go, std::string_view subnode) { return Util::Peer(go, subnode); })
      .Function("AddChild", [](Transform* parent, SceneObject* prefab) { return Util::AddChild(parent, prefab); })
      .Function("AddChild",
                [](Transform* parent, engine::Template* prefab) { return Util::AddChild(parent, prefab); })
      .Function("ClearChild", [](SceneObject* go) { Util::ClearChild(go); })
      .Function("ClearChild", [](Transform* go) { Util::ClearChild(go); })
      .Function("MD5File", [](std::string file) { return Util::MD5File(file); })
      .Function("MD5", [](std::string_view source) { return Util::MD5(source); })
      .Function("GetFileSize", [](std::string file) { return Util::GetFileSize(file); })
      .Function("GetFileText", [](std::string path) { return Util::GetFileText(path); })
      .Function("CreateFolder", [](std::string path) { Util::CreateFolder(path); })
      .Function("GetTime", [] { return Util::GetTime(); })
      .Function("GetTimestamp", [] { return Util::GetTimestamp(); })
      .Function("Int", [](ScriptValue o) { return Util::Int(o); })
      .Function("Long", [](ScriptValue o) { return Util::Long(o); })
      .Function("Float", [](ScriptValue o) { return Util::Float(o); })
      .Function("RandomInt", [](int min, int max) { return Util::RandomInt(min, max); })
      .Function("Random", [](float min, float max) { return Util::Random(min, max); })
      .Function("StrInsert", [](int index, std::string_view value, std::string_view insert) {
        return Util::StrInsert(index, value, insert);
      })
      .Variable("NetAvailable", [] { return Util::NetAvailable(); })
      .Variable("IsWifi", [] { return Util::IsWifi(); })
      .RawFunction("ClearMemory",
                   [](lua_State* S) {
                     // The script's own state is the one to collect.
                     lua_gc(S, LUA_GCCOLLECT, 0);
                     engine::AssetStore::Instance().UnloadUnused();
                     return 0;
                   })
      .Function("PlayMovie", [](std::string_view name) { Util::PlayMovie(name); })
      .Function("CopyText", [](std::string_view text) { Util::CopyText(text); })
      .RawFunction("CallLuaFunction", &host::CallLuaFunctionFromScript)
      .RawFunction("InvokeLuaFunction", &host::InvokeLuaFunctionFromScript);
}

// The on-screen debug log and the screen-point conversions. "Util" is a module, so other
// bindings of the utility class add to the same table.
HOST_LUA_BINDING(UtilLogUIAndScreenPoints, luab::kBindHost) {
  luab::Module(L, "Util")
      .Function("LogUI", [](std::string str) { host::Util::LogUI(str); })
      .Function("ScreenPointToLocal", [](engine::Transform* parent, engine::Vector2 pos) {
        return host::Util::ScreenPointToLocal(parent, pos);
      })
      .Function("ScreenPointToLocalPoint", [](engine::Transform* rt, engine::Vector2 pos) {
        return host::Util::ScreenPointToLocalPoint(rt, pos);
      })
      .Function("ScreenPointToWorld", [](engine::Transform* parent, engine::Vector2 pos) {
        return host::Util::ScreenPointToWorld(parent, pos);
      });
}
