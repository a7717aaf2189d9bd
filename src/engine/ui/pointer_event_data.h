// The state of one pointer as the event system tracks it from press to release: positions
// in screen pixels (origin lower left), the objects it pressed, drags and hovers, and the
// hits under it.
#pragma once

#include <vector>

#include "engine/ui/base_event_data.h"
#include "engine/ui/raycast_result.h"

namespace engine {

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData final : public BaseEventData {
 public:
  explicit PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}
  const char* TypeName() const override { return "PointerEventData"; }

  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  Ref<SceneObject> pointerEnter;     // the object the pointer is over (that took enter)
  Ref<SceneObject> rawPointerPress;  // the object hit at press, handler or not
  Ref<SceneObject> pointerDrag;      // the object receiving drags
  std::vector<Ref<SceneObject>> hovered;

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled seconds of the last press

  // The object that took the press; changing it remembers the previous one as lastPress.
  SceneObject* pointerPress() const { return mPointerPress.Get(); }
  void set_pointerPress(SceneObject* object);
  SceneObject* lastPress() const { return mLastPress.Get(); }

  // Cameras of the canvases under the pointer now and at the press; null for overlays.
  Component* enterEventCamera() const;
  Component* pressEventCamera() const;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }

 private:
  Ref<SceneObject> mPointerPress;
  Ref<SceneObject> mLastPress;
};

}  // namespace engine
