// Script access to timer events: a script makes one with a Lua function as its action.
#include <functional>
#include <memory>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_function.h"
#include "managers/timer_info.h"

HOST_LUA_BINDING(TimerInfo, luab::kBindHost) {
  using host::TimerInfo;
  luab::Class<TimerInfo>(L, "TimerInfo")
      .Static("New",
              [](luab::LuaFunction action) {
                if (!action) throw luab::Error("TimerInfo.New takes the timer's action, a function");
                return std::make_shared<TimerInfo>([action] { action.Call(); });
              })
      .Field("tick", &TimerInfo::tick)
      .Field("stop", &TimerInfo::stop)
      .Field("delete", &TimerInfo::delete_)
      .Field("callback", &TimerInfo::callback);
}
