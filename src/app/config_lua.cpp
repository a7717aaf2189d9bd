// Script access to the configuration pairs of "config.txt".
#include "app/config.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

HOST_LUA_BINDING(Config, luab::kBindHost) {
  using host::Config;
  // Get is registered twice, with and without a default. Set replaces the same map that the C++
  // side reads, so it affects addresses built later too.
  luab::Module(L, "Config")
      .Function("Set", [](std::string_view data) { Config::Set(data); })
      .Function("Get", [](std::string key) { return Config::Get(key); })
      .Function("Get", [](std::string key, std::string def) { return Config::Get(key, def); })
      .Function("Has", [](std::string key) { return Config::Has(key); });
}
