// The base of the managers as scripts see it; every manager's binding derives from it.
#include "app/manager.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

HOST_LUA_BINDING(Manager, luab::kBindHostBase) {
  luab::Class<host::Manager, engine::Behaviour>(L, "Manager").ReadOnlyField("isInit", &host::Manager::isInit);
}
