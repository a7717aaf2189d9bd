/*
 * Gives Lua the UIScrollRect class, derived from engine::ScrollRect, with SetPosition passing
 * value and axis on unchanged.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_scroll_rect.h"

HOST_LUA_BINDING(UIScrollRect, luab::kBindHost) {
  using host::UIScrollRect;
  luab::Class<UIScrollRect, engine::ScrollRect>(L, "UIScrollRect")
      .Method("SetPosition", [](UIScrollRect& s, float value, int axis) { s.SetPosition(value, axis); });
}
