// The record handed to event handlers. Event records are objects so scripts can hold them
// by handle; the event system owns the ones it sends.
#pragma once

#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace engine {

class EventSystem;

class BaseEventData : public Object {
 public:
  explicit BaseEventData(EventSystem* eventSystem);
  const char* TypeName() const override { return "BaseEventData"; }

  EventSystem* eventSystem() const;
  SceneObject* selectedObject() const;
  void set_selectedObject(SceneObject* object);

  bool used() const { return mUsed; }
  void Use() { mUsed = true; }
  void Reset() { mUsed = false; }

 private:
  Ref<EventSystem> mEventSystem;
  bool mUsed = false;
};

}  // namespace engine
