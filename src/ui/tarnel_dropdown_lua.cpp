#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/tarnel_dropdown.h"

// The engine's dropdown has no script binding of its own; the proxy goes straight to
// Behaviour.
HOST_LUA_BINDING(TarnelDropdown, luab::kBindHost) {
  using host::TarnelDropdown;
  luab::Class<TarnelDropdown, engine::Behaviour>(L, "TarnelDropdown")
      .Field("count", &TarnelDropdown::count)
      .Field("brocast", &TarnelDropdown::brocast);
}
