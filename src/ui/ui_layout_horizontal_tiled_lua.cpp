#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_layout_horizontal_tiled.h"

HOST_LUA_BINDING(UILayoutHorizontalTiled, luab::kBindHostDerived) {
  using host::UILayoutHorizontalTiled;
  luab::Class<UILayoutHorizontalTiled, host::UILayout>(L, "UILayoutHorizontalTiled")
      .Field("spacing", &UILayoutHorizontalTiled::spacing)
      .Field("cellWidth", &UILayoutHorizontalTiled::cellWidth)
      .Field("cellHeight", &UILayoutHorizontalTiled::cellHeight)
      .Field("rowLimit", &UILayoutHorizontalTiled::rowLimit);
}
