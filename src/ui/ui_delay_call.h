// UIDelayCall: a one-shot timer in real (unscaled) time. While enabled it counts delayTime
// down each frame; when it reaches 0 or less the component disables itself and calls
// onFinish(data). Get enables it again, so a script restarts it by calling Get and setting
// a new delayTime; the handle stays stored.
#pragma once

#include "engine/core/component.h"
#include "lua/bridge/lua_function.h"
#include "ui/lua_value.h"

namespace host {

class UIDelayCall : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIDelayCall"; }

  // The timer of the target's object, added when it has none; enabled in every case.
  static UIDelayCall* Get(engine::SceneObject* go);
  static UIDelayCall* Get(engine::Component* target);

  luab::LuaFunction onFinish;
  float delayTime = 0;
  LuaValue data;

 protected:
  void Update() override;
  void OnDestroy() override;
};

}  // namespace host
