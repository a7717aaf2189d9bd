// A control that reports a click (press and release with the left button on it).
#pragma once

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  const char* TypeName() const override { return "Button"; }
  Event<> onClick;
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
