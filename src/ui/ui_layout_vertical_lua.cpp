#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_layout_vertical.h"

HOST_LUA_BINDING(UILayoutVertical, luab::kBindHostDerived) {
  using host::UILayoutVertical;
  luab::Class<UILayoutVertical, host::UILayout>(L, "UILayoutVertical")
      .Field("spacing", &UILayoutVertical::spacing)
      .Field("cellHeight", &UILayoutVertical::cellHeight);
}
