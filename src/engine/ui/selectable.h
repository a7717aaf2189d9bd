// Base of the controls the pointer works: an interactable flag (combined with the canvas
// groups above), pointer-inside and pressed states, and selection through the event
// system (a press selects an interactable control).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  const char* TypeName() const override { return "Selectable"; }

  bool interactable() const { return mInteractable; }
  void set_interactable(bool on);
  // The graphic that shows the control's state (kept for scenes; nothing is drawn).
  Graphic* targetGraphic() const;
  void set_targetGraphic(Graphic* graphic);

  // Own flag and every canvas group above.
  bool IsInteractable() const;
  bool IsActive() const { return IsActiveAndEnabled(); }
  bool isPointerInside() const { return mPointerInside; }
  bool isPointerDown() const { return mPointerDown; }
  bool hasSelection() const { return mHasSelection; }
  // Makes this the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  // Serialised fields, shared by the controls' registrations.
  struct Fields;

 protected:
  Selectable() = default;
  void OnDisable() override;

 private:
  bool mInteractable = true;
  Ref<Graphic> mTargetGraphic;
  bool mPointerInside = false;
  bool mPointerDown = false;
  bool mHasSelection = false;
};

struct Selectable::Fields {
  static constexpr auto interactable = &Selectable::mInteractable;
  static constexpr auto targetGraphic = &Selectable::mTargetGraphic;
};

}  // namespace engine
