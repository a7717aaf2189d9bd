#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "scene/status.h"

// Facings as numbers: Status.Down is 0, as the characters' `status` fields read.
HOST_LUA_BINDING(Status, luab::kBindHost) {
  using host::Status;
  luab::Module(L, "Status")
      .Constant("Down", static_cast<int>(Status::Down))
      .Constant("Left", static_cast<int>(Status::Left))
      .Constant("Right", static_cast<int>(Status::Right))
      .Constant("Up", static_cast<int>(Status::Up))
      .Constant("None", static_cast<int>(Status::None));
}
