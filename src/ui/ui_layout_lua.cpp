#include "engine/core/scene_object.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/rect_offset_lua.h"
#include "ui/ui_layout.h"

HOST_LUA_BINDING(UILayout, luab::kBindHost) {
  using host::UILayout;
  luab::Class<UILayout, engine::Behaviour>(L, "UILayout")
      .Method("InvalidateBounds", [](UILayout& l) { l.InvalidateBounds(); })
      .Method("InvalidateRender", [](UILayout& l) { l.InvalidateRender(); })
      .Method("InvalidateData", [](UILayout& l) { l.InvalidateData(); })
      .Method("Refresh", [](UILayout& l) { l.Refresh(); })
      .Method("Rebuild", [](UILayout& l) { l.Rebuild(); })
      .Method("Clear", [](UILayout& l) { l.Clear(); })
      .Method("SetDataCount", [](UILayout& l, int count) { l.SetDataCount(count); })
      .Property(
          "DataCount", [](UILayout& l) { return l.DataCount(); }, [](UILayout& l, int count) { l.set_DataCount(count); })
      .Property(
          "ItemRenderer", [](UILayout& l) { return l.ItemRenderer(); },
          [](UILayout& l, engine::Object* itemTemplate) { l.set_ItemRenderer(itemTemplate); })
      .Field("onCreate", &UILayout::onCreate)
      .Field("onUpdate", &UILayout::onUpdate)
      .Field("padding", &UILayout::padding);
}
