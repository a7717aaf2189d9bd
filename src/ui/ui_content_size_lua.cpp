/*
 * Opens the content sizer to Lua, with its methods and its tuning fields. The fields map straight
 * to the members, so writing one changes no layout until the script calls Caculate.
 */
#include "engine/core/ui_rect.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_content_size.h"

HOST_LUA_BINDING(UIContentSize, luab::kBindHost) {
  using host::UIContentSize;
  // childRect is the same list that AddRect appends to, so entries made either way count in the
  // next sum.
  luab::Class<UIContentSize, engine::Behaviour>(L, "UIContentSize")
      .Method("AddRect", [](UIContentSize& c, engine::UiRect* rect) { c.AddRect(rect); })
      .Method("Caculate", [](UIContentSize& c) { c.Caculate(); })
      .Method("Resetting", [](UIContentSize& c) { c.Resetting(); })
      .Field("startRect", &UIContentSize::startRect)
      .Field("targetRect", &UIContentSize::targetRect)
      .Field("childRect", &UIContentSize::childRect)
      .Field("heigthOffset", &UIContentSize::heigthOffset)
      .Field("widthOffset", &UIContentSize::widthOffset)
      .Field("elideWidth", &UIContentSize::elideWidth)
      .Field("firstHight", &UIContentSize::firstHight)
      .Field("elideFirst", &UIContentSize::elideFirst);
}
