/*
 * Turns a left click into onClick, and ignores it while the button is inactive or not
 * interactable; both registered fields are inherited from Selectable.
 */
#include "engine/ui/button.h"

#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

HOST_REGISTER_COMPONENT(Button, "Button",
                        .Field<bool>("interactable", Selectable::Fields::interactable)
                            .Field<Ref<Graphic>>("targetGraphic", Selectable::Fields::targetGraphic));

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
