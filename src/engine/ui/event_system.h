// Turns the engine's pointer input into UI events, once a frame in the input stage:
//
//   press    pointer down to the hit object (or the nearest parent with a down handler, else
//            a click handler), potential-drag set-up on the nearest drag handler;
//   move     enter and exit along the hierarchy; once the pointer has moved
//            pixelDragThreshold pixels from the press, begin drag, then drag on each move
//            (an early pointer up to a pressed object that is not the dragged one);
//   release  pointer up, click when released over the pressed object, drop on the object
//            under the pointer, end drag.
//
// Hits come from every enabled GraphicRaycaster, top-most first: overlay canvases before
// camera canvases, then by canvas sorting order, then by hierarchy order (later siblings
// and children draw on top). The most recently enabled event system is the current one.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class EventSystem : public Behaviour {
 public:
  ~EventSystem() override;
  const char* TypeName() const override { return "EventSystem"; }

  static EventSystem* current();

  int pixelDragThreshold() const { return mDragThreshold; }
  void set_pixelDragThreshold(int pixels) { mDragThreshold = pixels; }
  // Presses closer together than this (unscaled seconds) on the same object count up.
  static constexpr float kMultiClickTime = 0.3f;

  SceneObject* currentSelectedGameObject() const { return mSelected.Get(); }
  // Sends deselect to the old selection and select to the new one.
  void SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData = nullptr);
  bool alreadySelecting() const { return mSelecting; }

  // Every hit at the record's position, top-most first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  // True while the pointer is over an object hit by a UI raycaster.
  bool IsPointerOverUI() const;
  // The record of the pointer (null before the first frame of this system).
  PointerEventData* pointerEventData() const { return mPointer.get(); }

  // One frame of dispatch from the engine's input (the UI calls it in the input stage).
  void Process();


 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPress(PointerEventData& p, SceneObject* over);
  void ProcessRelease(PointerEventData& p, SceneObject* over);
  void ProcessMove(PointerEventData& p, SceneObject* over);
  void ProcessDrag(PointerEventData& p);
  void HandlePointerExitAndEnter(PointerEventData& p, SceneObject* newEnter);
  void DeselectIfSelectionChanged(SceneObject* over, BaseEventData& eventData);
  RaycastResult FirstHit(PointerEventData& p);

  int mDragThreshold = 10;
  Ref<SceneObject> mSelected;
  bool mSelecting = false;
  std::unique_ptr<PointerEventData> mPointer;
  std::unique_ptr<BaseEventData> mBaseEvent;
  bool mHasLastPosition = false;
  Vector2 mLastPosition;
};

}  // namespace engine
