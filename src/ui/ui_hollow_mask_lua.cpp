#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_hollow_mask.h"

HOST_LUA_BINDING(UIHollowMask, luab::kBindHost) {
  using host::UIHollowMask;
  luab::Class<UIHollowMask, engine::Behaviour>(L, "UIHollowMask")
      .Method("Set", [](UIHollowMask& m, float x, float y, float w, float h, int pivot) { m.Set(x, y, w, h, pivot); })
      .Method("Set", [](UIHollowMask& m, const engine::UiRect* trans, int pivot) { m.Set(trans, pivot); })
      .Method("Play", &UIHollowMask::Play);
}
