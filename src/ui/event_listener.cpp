/*
 * Finds or adds the listener on a target and forwards its clicks to onClick with the object alone;
 * the pointer record is dropped, and an empty onClick ignores the click.
 */
#include "ui/event_listener.h"

#include "engine/core/component_registry.h"
#include "ui/component_get.h"

HOST_REGISTER_COMPONENT(host::EventListener, "EventListener", );

namespace host {

EventListener* EventListener::Get(engine::SceneObject* go) { return GetOrAddComponent<EventListener>(go); }
EventListener* EventListener::Get(engine::Component* target) { return GetOrAddComponent<EventListener>(target); }

void EventListener::OnPointerClick(engine::PointerEventData&) {
  if (!onClick) return;
  auto fn = onClick;  // the callback may destroy this listener
  fn(sceneObject());
}

}  // namespace host
