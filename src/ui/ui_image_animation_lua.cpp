#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_image_animation.h"

HOST_LUA_BINDING(UIImageAnimation, luab::kBindHost) {
  using host::UIImageAnimation;
  luab::Class<UIImageAnimation, engine::Behaviour>(L, "UIImageAnimation")
      .Property("texture", &UIImageAnimation::texture, &UIImageAnimation::set_texture)
      .Property("hCount", &UIImageAnimation::hCount, &UIImageAnimation::set_hCount)
      .Property("vCount", &UIImageAnimation::vCount, &UIImageAnimation::set_vCount)
      .Property("fps", &UIImageAnimation::fps, &UIImageAnimation::set_fps)
      .Property("dir", &UIImageAnimation::dir, &UIImageAnimation::set_dir)
      .Property("times", &UIImageAnimation::times, &UIImageAnimation::set_times)
      .Property("isPlay", &UIImageAnimation::isPlay, &UIImageAnimation::set_isPlay)
      .Field("onComplete", &UIImageAnimation::onComplete)
      .Method("Play", &UIImageAnimation::Play)
      .Method("Stop", &UIImageAnimation::Stop)
      .Method("RebuildData", &UIImageAnimation::RebuildData)
      .Method("RebuildRect", &UIImageAnimation::RebuildRect)
      .Method("RebuildTexture", &UIImageAnimation::RebuildTexture)
      .Method("RebuildAll", &UIImageAnimation::RebuildAll);
}
