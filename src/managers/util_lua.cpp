// The Lua-call family of the utility class: script functions called by global dotted name.
#include <variant>

#include "app/app_facade.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_function.h"
#include "lua/bridge/lua_object.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "managers/util.h"

namespace host {

namespace {
struct PushArg {
  lua_State* L;
  void operator()(std::monostate) const { lua_pushnil(L); }
  void operator()(bool b) const { lua_pushboolean(L, b ? 1 : 0); }
  void operator()(int64_t i) const { lua_pushnumber(L, static_cast<lua_Number>(i)); }
  void operator()(double d) const { lua_pushnumber(L, d); }
  void operator()(const std::string& s) const { lua_pushlstring(L, s.data(), s.size()); }
  void operator()(const LuaBytes& b) const {
    lua_pushlstring(L, reinterpret_cast<const char*>(b.bytes.data()), b.bytes.size());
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
      return ScriptValue(std::string(s, n));
    }
    default: return ScriptValue();
  }
}

// Looks the function up, pushes it with its arguments and calls it protected; gives the
// state with the results on its stack, or null when nothing was called or the call failed.
// No handle is taken: the lookup pushes the function straight from the globals.
lua_State* CallByName(const std::string& name, const std::vector<LuaArg>& args, int results) {
  LuaManager* lua = AppFacade::Instance().GetManager<LuaManager>();
  luab::LuaState* state = lua ? lua->state() : nullptr;
  if (!state || state->IsDisposed()) return nullptr;
  lua_State* L = state->L();
  state->PushGlobal(name);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  for (const LuaArg& a : args) std::visit(PushArg{L}, a);
  return luab::PCall(L, static_cast<int>(args.size()), results) ? L : nullptr;
}
}  // namespace

void Util::CallLuaFunctionArgs(const std::string& name, std::vector<LuaArg> args) { CallByName(name, args, 0); }

ScriptValue Util::InvokeLuaFunctionArgs(const std::string& name, std::vector<LuaArg> args) {
  lua_State* L = CallByName(name, args, 1);
  if (!L) return ScriptValue();
  ScriptValue v = ReadResult(L, -1);
  lua_pop(L, 1);
  return v;
}

}  // namespace host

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
