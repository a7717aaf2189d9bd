/*
 * Adds MovePath to the Lua class; moves, facing and onFinish come from the CharacterAnimation
 * binding.
 */
#include <vector>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "scene/player_character_animation.h"

HOST_LUA_BINDING(PlayerCharacterAnimation, luab::kBindHostDerived) {
  using host::PlayerCharacterAnimation;
  luab::Class<PlayerCharacterAnimation, host::CharacterAnimation>(L, "PlayerCharacterAnimation")
      .Method("MovePath", [](PlayerCharacterAnimation& c, std::vector<engine::Vector3> points, float speed) {
        // The list is this call's own copy, so it can be moved into the path.
        c.MovePath(std::move(points), speed);
      });
}
