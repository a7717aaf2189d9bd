/*
 * Counts a delay down in Update and fires a script callback once, using the component's enabled
 * state as the running flag.
 */
#include "ui/ui_delay_call.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "ui/component_get.h"

HOST_REGISTER_COMPONENT(host::UIDelayCall, "UIDelayCall", .Field("delayTime", &host::UIDelayCall::delayTime));

namespace host {

UIDelayCall* UIDelayCall::Get(engine::SceneObject* go) {
  UIDelayCall* timer = GetOrAddComponent<UIDelayCall>(go);
  // Update switches the timer off when it fires, so a reused one must be switched on again.
  if (timer) timer->set_enabled(true);
  return timer;
}

UIDelayCall* UIDelayCall::Get(engine::Component* target) {
  return Get(target ? target->sceneObject() : nullptr);
}

void UIDelayCall::Update() {
  delayTime -= engine::Engine::Get().time().unscaledDeltaTime;
  if (delayTime > 0) return;
  // Done before the call, so that a script restarting the timer from onFinish leaves it enabled.
  set_enabled(false);
  if (!onFinish) return;
  luab::LuaFunction fn = onFinish;  // the script may destroy this timer in the call
  LuaValue d = data;
  fn.Call(d);
}

void UIDelayCall::OnDestroy() {
  onFinish.Dispose();
  data = LuaValue();
}

}  // namespace host
