#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_fog_image.h"

HOST_LUA_BINDING(UIFogImage, luab::kBindHost) {
  using host::UIFogImage;
  luab::Class<UIFogImage, engine::Behaviour>(L, "UIFogImage")
      .Field("radius", &UIFogImage::radius)
      .Field("alpha", &UIFogImage::alpha)
      .Method("Init", &UIFogImage::Init)
      .Method("SetPixel", &UIFogImage::SetPixel)
      .Method("GetPixelAlpha", &UIFogImage::GetPixelAlpha)
      .Method("GetPixels", &UIFogImage::GetPixels)
      .Method("SetPixels", &UIFogImage::SetPixels);
}
