#include "engine/core/transform.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_follower.h"

HOST_LUA_BINDING(UIFollower, luab::kBindHost) {
  using host::UIFollower;
  luab::Class<UIFollower, engine::Behaviour>(L, "UIFollower")
      .Field("follow", &UIFollower::follow)
      .Field("offset", &UIFollower::offset);
}
