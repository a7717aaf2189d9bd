/*
 * Exposes the follower's settings to Lua as plain fields; Update reads them as it runs, so changes
 * need no further call.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "scene/character_follower.h"

HOST_LUA_BINDING(CharacterFollower, luab::kBindHost) {
  using host::CharacterFollower;
  luab::Class<CharacterFollower, engine::Behaviour>(L, "CharacterFollower")
      .Field("leader", &CharacterFollower::leader)
      .Field("distance", &CharacterFollower::distance)
      .Field("speed", &CharacterFollower::speed);
}
