/*
 * Gives Lua scripts the effect's timing fields, its end callback and the two calls that start and
 * scale it.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_particle_animation.h"

HOST_LUA_BINDING(UIParticleAnimation, luab::kBindHost) {
  using host::UIParticleAnimation;
  luab::Class<UIParticleAnimation, engine::Behaviour>(L, "UIParticleAnimation")
      .Field("duration", &UIParticleAnimation::duration)
      .Field("isLoop", &UIParticleAnimation::isLoop)
      .Field("onComplete", &UIParticleAnimation::onComplete)
      .Method("Play", &UIParticleAnimation::Play)
      .Method("SetScale", &UIParticleAnimation::SetScale);
}
