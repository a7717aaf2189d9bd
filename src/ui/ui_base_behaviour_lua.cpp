/*
 * Binds Data as a property whose setter goes through set_Data, so a script assignment triggers or
 * schedules a commit.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_base_behaviour.h"

HOST_LUA_BINDING(UIBaseBehaviour, luab::kBindHost) {
  using host::UIBaseBehaviour;
  luab::Class<UIBaseBehaviour, engine::Behaviour>(L, "UIBaseBehaviour")
      .Property(
          "Data", [](UIBaseBehaviour& w) { return w.Data(); },
          [](UIBaseBehaviour& w, host::LuaValue data) { w.set_Data(std::move(data)); });
}
