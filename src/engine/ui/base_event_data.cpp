/*
 * The event system is held through a Ref that is looked up on each call; when it gives null, reads
 * of the selection return null and writes do nothing.
 */
#include "engine/ui/base_event_data.h"

#include "engine/ui/event_system.h"

namespace engine {

BaseEventData::BaseEventData(EventSystem* eventSystem) : mEventSystem(eventSystem) {}

EventSystem* BaseEventData::eventSystem() const { return mEventSystem.Get(); }

SceneObject* BaseEventData::selectedObject() const {
  EventSystem* es = mEventSystem.Get();
  return es ? es->currentSelectedGameObject() : nullptr;
}

void BaseEventData::set_selectedObject(SceneObject* object) {
  if (EventSystem* es = mEventSystem.Get()) es->SetSelectedGameObject(object, this);
}

}  // namespace engine
