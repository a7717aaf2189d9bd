#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_item_renderer.h"

HOST_LUA_BINDING(UIItemRenderer, luab::kBindHostDerived) {
  using host::UIItemRenderer;
  luab::Class<UIItemRenderer, host::UIBaseBehaviour>(L, "UIItemRenderer")
      .Field("eventHandler", &UIItemRenderer::eventHandler)
      .Field("onStart", &UIItemRenderer::onStart)
      .Field("onCommit", &UIItemRenderer::onCommit)
      .Field("onDestroy", &UIItemRenderer::onDestroy);
}
