#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_layout_horizontal.h"

HOST_LUA_BINDING(UILayoutHorizontal, luab::kBindHostDerived) {
  using host::UILayoutHorizontal;
  luab::Class<UILayoutHorizontal, host::UILayout>(L, "UILayoutHorizontal")
      .Field("spacing", &UILayoutHorizontal::spacing)
      .Field("cellWidth", &UILayoutHorizontal::cellWidth);
}
