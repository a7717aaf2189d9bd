// EventListener: passes the clicks on its object to a host callback, onClick(object).
// For host code only; scripts do not reach it.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace host {

class EventListener : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  const char* TypeName() const override { return "EventListener"; }

  static EventListener* Get(engine::SceneObject* go);
  static EventListener* Get(engine::Component* target);

  void OnPointerClick(engine::PointerEventData& eventData) override;

  std::function<void(engine::SceneObject*)> onClick;
};

}  // namespace host
