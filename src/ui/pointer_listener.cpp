/*
 * Forwards presses and releases from the engine's pointer interfaces to two script handles through
 * one shared helper. Each Get finds or adds the component, and the forms with a value store it
 * before returning, so the next event already carries it. When the lookup yields null, nothing is
 * stored and null is returned.
 */
#include "ui/pointer_listener.h"

#include "engine/core/component_registry.h"
#include "engine/ui/pointer_event_data.h"
#include "ui/component_get.h"

HOST_REGISTER_COMPONENT(host::PointerListener, "PointerListener", );

namespace host {

PointerListener* PointerListener::Get(engine::SceneObject* go) { return GetOrAddComponent<PointerListener>(go); }
PointerListener* PointerListener::Get(engine::Component* target) { return GetOrAddComponent<PointerListener>(target); }

PointerListener* PointerListener::Get(engine::SceneObject* go, LuaValue value) {
  PointerListener* l = Get(go);
  if (l) l->data = std::move(value);
  return l;
}

PointerListener* PointerListener::Get(engine::Component* target, LuaValue value) {
  PointerListener* l = Get(target);
  if (l) l->data = std::move(value);
  return l;
}

namespace {
void Notify(const luab::LuaFunction& handle, engine::SceneObject* go, engine::PointerEventData& eventData,
            const LuaValue& data) {
  // An unset handle turns the event into a no-op. The call works on copies, since the references
  // lead to the listener's own fields, which the script may replace or dispose while it runs.
  if (!handle) return;
  luab::LuaFunction fn = handle;
  LuaValue d = data;
  fn.Call(go, &eventData, d);
}
}  // namespace

void PointerListener::OnPointerDown(engine::PointerEventData& eventData) {
  Notify(PointerDown, sceneObject(), eventData, data);
}
void PointerListener::OnPointerUp(engine::PointerEventData& eventData) {
  Notify(PointerUp, sceneObject(), eventData, data);
}

void PointerListener::OnDestroy() {
  PointerDown.Dispose();
  PointerUp.Dispose();
}

}  // namespace host
