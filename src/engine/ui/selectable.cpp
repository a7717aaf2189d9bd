/*
 * Tracks the pointer and selection state of a control from the events it receives. Selection takes
 * a round trip: a press or Select asks the event system for it, and mHasSelection is set when
 * OnSelect arrives.
 */
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

void Selectable::set_interactable(bool on) {
  mInteractable = on;
  // A control switched off gives up the selection, but only while the event system still names
  // this object, so another object's selection is not cleared.
  if (!on && mHasSelection)
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == sceneObject())
      es->SetSelectedGameObject(nullptr);
}

Graphic* Selectable::targetGraphic() const { return mTargetGraphic.Get(); }
void Selectable::set_targetGraphic(Graphic* graphic) { mTargetGraphic = Ref<Graphic>(graphic); }

bool Selectable::IsInteractable() const { return mInteractable && CanvasGroup::InteractableOf(sceneObject()); }

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // A request made during a selection change is dropped, not nested.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(sceneObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(sceneObject(), &eventData);
  // The pressed state is kept even when the control is not interactable.
  mPointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  mPointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { mPointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { mPointerInside = false; }
void Selectable::OnSelect(BaseEventData&) { mHasSelection = true; }
void Selectable::OnDeselect(BaseEventData&) { mHasSelection = false; }

void Selectable::OnDisable() {
  // Exit, release or deselect events may not arrive while disabled, so the states start afresh.
  mPointerInside = false;
  mPointerDown = false;
  mHasSelection = false;
}

}  // namespace engine
