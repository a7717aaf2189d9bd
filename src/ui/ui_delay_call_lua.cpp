/*
 * Lets Lua fetch a timer and set its callback, delay and data. Set delayTime right after Get,
 * since a timer left at 0 fires on its next update.
 */
#include "engine/core/scene_object.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_delay_call.h"

HOST_LUA_BINDING(UIDelayCall, luab::kBindHost) {
  using host::UIDelayCall;
  luab::Class<UIDelayCall, engine::Behaviour>(L, "UIDelayCall")
      .Static("Get", [](engine::SceneObject* go) { return UIDelayCall::Get(go); })
      .Static("Get", [](engine::Component* target) { return UIDelayCall::Get(target); })
      .Field("onFinish", &UIDelayCall::onFinish)
      .Field("delayTime", &UIDelayCall::delayTime)
      .Field("data", &UIDelayCall::data);
}
