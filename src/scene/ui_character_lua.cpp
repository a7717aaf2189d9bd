/*
 * Lets scripts set up a UICharacter, turn it, walk it to a point and hear through onFinish that it
 * arrived.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "scene/ui_character.h"

HOST_LUA_BINDING(UICharacter, luab::kBindHost) {
  using host::Status;
  using host::UICharacter;
  // The status field is bound raw: writing it changes no frames, and SetStatus with the same value
  // then returns early. Direction goes through SetStatus, so it changes the frames too.
  // CalculateStatus ignores its instance.
  luab::Class<UICharacter, engine::Behaviour>(L, "UICharacter")
      .Field("anim", &UICharacter::anim)
      .Field("character", &UICharacter::character)
      .Field("status", &UICharacter::status)
      .Field("onFinish", &UICharacter::onFinish)
      .Method("InitData", [](UICharacter& c, host::CharacterData* data) { c.InitData(data); })
      .Method("CalculateStatus", [](UICharacter&, engine::Vector3 dir) { return UICharacter::CalculateStatus(dir); })
      .Method("SetStatus", [](UICharacter& c, Status val) { c.SetStatus(val); })
      .Property("Direction", &UICharacter::Direction, &UICharacter::set_Direction)
      .Property("IsMoving", &UICharacter::IsMoving)
      .Method("MoveTo", [](UICharacter& c, engine::Vector3 target, float speed) { c.MoveTo(target, speed); })
      .Method("Stop", [](UICharacter& c) { c.Stop(); });
}
