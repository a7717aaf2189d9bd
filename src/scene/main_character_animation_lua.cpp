/*
 * Adds the main character's free moves and report callbacks to what Lua inherits from the
 * CharacterAnimation binding.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "scene/main_character_animation.h"

HOST_LUA_BINDING(MainCharacterAnimation, luab::kBindHostDerived) {
  using host::MainCharacterAnimation;
  // SceneController::Start also sets onVerify, with its grid check. A script that assigns it later
  // replaces that check, and one that assigns it earlier is overwritten.
  luab::Class<MainCharacterAnimation, host::CharacterAnimation>(L, "MainCharacterAnimation")
      .Field("onNextStep", &MainCharacterAnimation::onNextStep)
      .Field("onStopStep", &MainCharacterAnimation::onStopStep)
      .Field("onEnterTrigger", &MainCharacterAnimation::onEnterTrigger)
      .Field("onExitTrigger", &MainCharacterAnimation::onExitTrigger)
      .Field("onVerify", &MainCharacterAnimation::onVerify)
      .Field("onUpdate", &MainCharacterAnimation::onUpdate)
      .Field("Tick", &MainCharacterAnimation::Tick)
      .Method("MoveDirect",
              [](MainCharacterAnimation& c, engine::Vector3 dir, float speed) { c.MoveDirect(dir, speed); })
      .Method("StopDirect", [](MainCharacterAnimation& c) { c.StopDirect(); });
}
