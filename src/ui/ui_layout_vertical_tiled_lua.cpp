#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_layout_vertical_tiled.h"

HOST_LUA_BINDING(UILayoutVerticalTiled, luab::kBindHostDerived) {
  using host::UILayoutVerticalTiled;
  luab::Class<UILayoutVerticalTiled, host::UILayout>(L, "UILayoutVerticalTiled")
      .Field("spacing", &UILayoutVerticalTiled::spacing)
      .Field("cellWidth", &UILayoutVerticalTiled::cellWidth)
      .Field("cellHeight", &UILayoutVerticalTiled::cellHeight)
      .Field("columnLimit", &UILayoutVerticalTiled::columnLimit);
}
