// Script access to the streamed image: its path and the three ways of loading a picture.
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "platform/ui_stream_image.h"

namespace {

using host::UIStreamImage;

template <class C>
void BindUIStreamImage(C cls) {
  cls.Field("path", &UIStreamImage::path)
      .Method("LoadURL", &UIStreamImage::LoadURL)
      .Method("LoadStream", &UIStreamImage::LoadStream)
      .Method("SetTexture", &UIStreamImage::SetTexture);
}

}  // namespace

HOST_LUA_BINDING(UIStreamImage, luab::kBindHost) {
  if (luab::detail::Ctx(L).classes.contains(&luab::detail::InfoOf<engine::Behaviour>()))
    BindUIStreamImage(luab::Class<UIStreamImage, engine::Behaviour>(L, "UIStreamImage"));
  else
    BindUIStreamImage(luab::Class<UIStreamImage>(L, "UIStreamImage"));
}
