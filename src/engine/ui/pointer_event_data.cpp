/*
 * Tracks which object took the press and finds event cameras through the raycaster stored in each
 * hit.
 */
#include "engine/ui/pointer_event_data.h"

#include "engine/ui/graphic_raycaster.h"

namespace engine {

void PointerEventData::set_pointerPress(SceneObject* object) {
  // Setting the same object again must not overwrite lastPress with the current press.
  if (mPointerPress.Get() == object) return;
  mLastPress = mPointerPress;
  mPointerPress = Ref<SceneObject>(object);
}

Component* PointerEventData::enterEventCamera() const {
  GraphicRaycaster* module = pointerCurrentRaycast.module.Get();
  return module ? module->eventCamera() : nullptr;
}

Component* PointerEventData::pressEventCamera() const {
  GraphicRaycaster* module = pointerPressRaycast.module.Get();
  return module ? module->eventCamera() : nullptr;
}

}  // namespace engine
