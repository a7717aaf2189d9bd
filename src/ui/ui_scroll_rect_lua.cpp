#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_scroll_rect.h"

// The engine's scroll view has no script binding of its own; the proxy goes straight to
// Behaviour.
HOST_LUA_BINDING(UIScrollRect, luab::kBindHost) {
  using host::UIScrollRect;
  luab::Class<UIScrollRect, engine::Behaviour>(L, "UIScrollRect")
      .Method("SetPosition", [](UIScrollRect& s, float value, int axis) { s.SetPosition(value, axis); });
}
