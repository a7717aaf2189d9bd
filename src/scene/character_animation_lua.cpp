/*
 * Exposes CharacterAnimation to Lua, and with it the calls that its derived classes inherit
 * through their own bindings. MoveTo, Stop and Position are virtual, so on a main character a
 * script's call runs the overrides that also send reports or keep a separate position.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "scene/character_animation.h"

HOST_LUA_BINDING(CharacterAnimation, luab::kBindHost) {
  using host::CharacterAnimation;
  using host::Status;
  // Writing status stores the value alone, while Direction and SetStatus also change the frames
  // shown; after a raw write of the same facing, SetStatus sees no difference. IsMoving is
  // read-only and stays false during a main character's MoveDirect.
  luab::Class<CharacterAnimation, engine::Behaviour>(L, "CharacterAnimation")
      .Field("anim", &CharacterAnimation::anim)
      .Field("shadow", &CharacterAnimation::shadow)
      .Field("character", &CharacterAnimation::character)
      .Field("status", &CharacterAnimation::status)
      .Field("onFinish", &CharacterAnimation::onFinish)
      .Method("InitData", [](CharacterAnimation& c, host::CharacterData* data) { c.InitData(data); })
      .Method("CalculateStatus",
              [](CharacterAnimation&, engine::Vector3 dir) { return CharacterAnimation::CalculateStatus(dir); })
      .Method("SetStatus", [](CharacterAnimation& c, Status val) { c.SetStatus(val); })
      .Property("Direction", &CharacterAnimation::Direction, &CharacterAnimation::set_Direction)
      // Virtual: the main character reads and writes its own position.
      .Property(
          "Position", [](CharacterAnimation& c) { return c.Position(); },
          [](CharacterAnimation& c, engine::Vector3 p) { c.set_Position(p); })
      .Property("IsMoving", &CharacterAnimation::IsMoving)
      .Method("SetAlpha", [](CharacterAnimation& c, float val) { c.SetAlpha(val); })
      .Method("Fade", [](CharacterAnimation& c) { c.Fade(); })
      .Method("MoveTo", [](CharacterAnimation& c, engine::Vector3 target, float speed) { c.MoveTo(target, speed); })
      .Method("Stop", [](CharacterAnimation& c) { c.Stop(); });
}
