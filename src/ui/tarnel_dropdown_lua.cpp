/*
 * Gives Lua direct access to the row counter and the row callback, on top of what the engine
 * dropdown's binding offers.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/tarnel_dropdown.h"

HOST_LUA_BINDING(TarnelDropdown, luab::kBindHost) {
  using host::TarnelDropdown;
  luab::Class<TarnelDropdown, engine::Dropdown>(L, "TarnelDropdown")
      .Field("count", &TarnelDropdown::count)
      .Field("brocast", &TarnelDropdown::brocast);
}
