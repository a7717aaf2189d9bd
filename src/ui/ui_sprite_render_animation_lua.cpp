/*
 * Makes UISpriteRenderAnimation available to Lua as a class derived from engine::Behaviour,
 * covering playback settings, the renderer held, its alpha, the finish callback and the rebuild
 * calls.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_sprite_render_animation.h"

HOST_LUA_BINDING(UISpriteRenderAnimation, luab::kBindHost) {
  using host::UISpriteRenderAnimation;
  // Assigning sprites or fps runs the C++ setter with its rebuild step, whereas SetSprites does
  // both rebuilds in one call. Length and Renderer have getters only. Alpha needs some getter to
  // be a property, so its getter throws, and a script that wants the value has to keep it itself.
  // Play here resumes, so scripts cannot use it to restart from frame 0 in mid-run.
  luab::Class<UISpriteRenderAnimation, engine::Behaviour>(L, "UISpriteRenderAnimation")
      .Property("sprites", &UISpriteRenderAnimation::sprites, &UISpriteRenderAnimation::set_sprites)
      .Property("fps", &UISpriteRenderAnimation::fps, &UISpriteRenderAnimation::set_fps)
      .Property("isPlay", &UISpriteRenderAnimation::isPlay, &UISpriteRenderAnimation::set_isPlay)
      .Property("isLoop", &UISpriteRenderAnimation::isLoop, &UISpriteRenderAnimation::set_isLoop)
      .Property("isSnap", &UISpriteRenderAnimation::isSnap, &UISpriteRenderAnimation::set_isSnap)
      .Property("isDestroyOnFinish", &UISpriteRenderAnimation::isDestroyOnFinish,
                &UISpriteRenderAnimation::set_isDestroyOnFinish)
      .Property("Length", &UISpriteRenderAnimation::Length)
      .Property("Renderer", &UISpriteRenderAnimation::Renderer)
      // Write-only: reading it is an error, as it has no value to give.
      .Property(
          "Alpha", [](UISpriteRenderAnimation&) -> float { throw luab::Error("Alpha is write-only"); },
          &UISpriteRenderAnimation::set_Alpha)
      .Field("onComplete", &UISpriteRenderAnimation::onComplete)
      .Method("SetSprites", &UISpriteRenderAnimation::SetSprites)
      .Method("Play", &UISpriteRenderAnimation::Play)
      .Method("Stop", &UISpriteRenderAnimation::Stop)
      .Method("RebuildData", &UISpriteRenderAnimation::RebuildData)
      .Method("RebuildSprite", &UISpriteRenderAnimation::RebuildSprite)
      .Method("RebuildAll", &UISpriteRenderAnimation::RebuildAll);
}
