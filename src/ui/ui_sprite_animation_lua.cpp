/*
 * Makes UISpriteAnimation available to Lua as a class derived from engine::Behaviour, with its
 * playback settings, finish callback and rebuild calls.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_sprite_animation.h"

HOST_LUA_BINDING(UISpriteAnimation, luab::kBindHost) {
  using host::UISpriteAnimation;
  // Properties go through the C++ setters, so assigning sprites also shows frame 0 and assigning
  // fps also recomputes the frame length. Length has only a getter. onComplete is a plain field,
  // read when a run finishes, so it can be replaced while playing.
  luab::Class<UISpriteAnimation, engine::Behaviour>(L, "UISpriteAnimation")
      .Property("sprites", &UISpriteAnimation::sprites, &UISpriteAnimation::set_sprites)
      .Property("fps", &UISpriteAnimation::fps, &UISpriteAnimation::set_fps)
      .Property("isPlay", &UISpriteAnimation::isPlay, &UISpriteAnimation::set_isPlay)
      .Property("isLoop", &UISpriteAnimation::isLoop, &UISpriteAnimation::set_isLoop)
      .Property("isSnap", &UISpriteAnimation::isSnap, &UISpriteAnimation::set_isSnap)
      .Property("isDestroyOnFinish", &UISpriteAnimation::isDestroyOnFinish, &UISpriteAnimation::set_isDestroyOnFinish)
      .Property("Length", &UISpriteAnimation::Length)
      .Field("onComplete", &UISpriteAnimation::onComplete)
      .Method("SetSprites", &UISpriteAnimation::SetSprites)
      .Method("Play", &UISpriteAnimation::Play)
      .Method("Stop", &UISpriteAnimation::Stop)
      .Method("RebuildData", &UISpriteAnimation::RebuildData)
      .Method("RebuildSprite", &UISpriteAnimation::RebuildSprite)
      .Method("RebuildAll", &UISpriteAnimation::RebuildAll);
}
