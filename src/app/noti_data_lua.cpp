// Script access to the reports of the thread manager: an event name and one parameter.
#include "app/noti_data.h"
#include "app/thread_param_lua.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

HOST_LUA_BINDING(NotiData, luab::kBindHost) {
  using host::NotiData;
  luab::Class<NotiData>(L, "NotiData")
      .Static("New", [](std::string name, host::ThreadParam param) {
        return std::make_shared<NotiData>(std::move(name), std::move(param.value));
      })
      .Field("evName", &NotiData::evName)
      .Property(
          "evParam", [](NotiData& d) { return host::ThreadParam{d.evParam}; },
          [](NotiData& d, host::ThreadParam p) { d.evParam = std::move(p.value); });
}
