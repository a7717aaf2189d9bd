// Script access to the managers through LuaHelper, and the host type lookup.
#include <lua.hpp>

#include <string>

#include "app/game_manager.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_object.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_helper.h"
#include "lua/lua_manager.h"
#include "managers/asset_manager.h"
#include "managers/audio_manager.h"
#include "managers/lang_manager.h"
#include "managers/layer_manager.h"
#include "managers/network_manager.h"

namespace host {

namespace {

// The class name without its namespace: "host.Util", "host::Util" and "Util" name Util.
std::string SimpleName(const std::string& classname) {
  // Cutting after the last separator handles "." and "::" alike. A name ending in one, such as
  // "host.", gives an empty string, which both callers reject.
  size_t cut = classname.find_last_of(".:");
  return cut == std::string::npos ? classname : classname.substr(cut + 1);
}

bool IsBoundClass(lua_State* L, const std::string& name) {
  // A linear scan over the classes recorded for this state, matching the exact, case-sensitive
  // name.
  for (const auto& [info, record] : luab::detail::Ctx(L).classes)
    if (name == info->name) return true;
  return false;
}

// LuaHelper.GetType(classname): the class table of the bound host class, or nil.
int GetTypeFromScript(lua_State* L) {
  // Kept outside the inner block so the std::string is destroyed before the result is returned to
  // Lua.
  bool found;
  {
    std::string name = SimpleName(luaL_checkstring(L, 1));
    found = !name.empty() && IsBoundClass(L, name);
    // Looks the table up as a global under the simple name, and only once the class is known to be
    // bound, so an unrelated global is not returned for an unbound name.
    if (found) lua_getglobal(L, name.c_str());
  }
  if (!found) lua_pushnil(L);
  return 1;
}

}  // namespace

std::string LuaHelper::GetType(const std::string& classname) {
  LuaManager* lua = LuaManager::Instance();
  luab::LuaState* state = lua ? lua->state() : nullptr;
  // The state must be checked before L() is used; with no manager, no state or a disposed one, the
  // answer is an empty string.
  if (!state || state->IsDisposed()) return {};
  std::string name = SimpleName(classname);
  return !name.empty() && IsBoundClass(state->L(), name) ? name : std::string();
}

}  // namespace host

// GetType is bound as a raw Lua function because it pushes a class table itself, whereas
// LuaHelper::GetType returns a string to C++ callers.
HOST_LUA_BINDING(LuaHelper, luab::kBindHost) {
  using host::LuaHelper;
  luab::Module(L, "LuaHelper")
      .RawFunction("GetType", &host::GetTypeFromScript)
      .Function("GetLangManager", &LuaHelper::GetLangManager)
      .Function("GetLayerManager", &LuaHelper::GetLayerManager)
      .Function("GetAssetManager", &LuaHelper::GetAssetManager)
      .Function("GetNetManager", &LuaHelper::GetNetManager)
      .Function("GetAudioManager", &LuaHelper::GetAudioManager)
      .Function("GetGameManager", &LuaHelper::GetGameManager);
}
