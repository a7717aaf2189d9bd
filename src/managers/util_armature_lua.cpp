// The armature operations of the utility class. "Util" is a module, so they join the
// table of the other Util bindings.
#include <string>

#include "engine/core/scene_object.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_function.h"
#include "managers/util.h"

HOST_LUA_BINDING(UtilArmature, luab::kBindHost) {
  using engine::SceneObject;
  using host::Util;
  luab::Module(L, "Util")
      .Function("PlayArmature", [](SceneObject* go) { Util::PlayArmature(go); })
      .Function("PlayArmature", [](SceneObject* go, int times) { Util::PlayArmature(go, times, {}); })
      .Function("PlayArmature",
                [](SceneObject* go, int times, luab::LuaFunction callback) {
                  std::function<void()> done;
                  if (callback) done = [callback] { callback.Call(); };
                  Util::PlayArmature(go, times, std::move(done));
                })
      .Function("StopArmature", [](SceneObject* go) { Util::StopArmature(go); })
      .Function("RemoveArmature", [](std::string name) { Util::RemoveArmature(name); });
}
