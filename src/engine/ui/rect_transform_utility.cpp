/*
 * Turns screen points into world and local points in a chain: the containment test asks for the
 * local point, which asks for the world point, which goes through the camera if there is one.
 * Without a camera interface, screen and world x and y are taken as equal.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/core/ui_rect.h"
#include "engine/ui/screen_camera.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const UiRect* rect, Vector2 screenPoint,
                                                              const Component* camera, Vector3& worldPoint) {
  if (!rect) return false;
  // Rotations are about z only, so every rectangle lies in a plane of constant z.
  const float z = rect->position().z;
  if (const IScreenCamera* cam = AsScreenCamera(camera)) {
    // Only x and y of the result are used; z comes from the rectangle's plane.
    Vector3 w = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    worldPoint = {w.x, w.y, z};
  } else {
    worldPoint = {screenPoint.x, screenPoint.y, z};
  }
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const UiRect* rect, Vector2 screenPoint,
                                                              const Component* camera, Vector2& localPoint) {
  Vector3 world;
  // On failure localPoint keeps the caller's value; ScrollRect::OnBeginDrag sets it to zero
  // beforehand for this reason.
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  localPoint = rect->InverseTransformPoint(world).xy();
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const UiRect* rect, Vector2 screenPoint,
                                                        const Component* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Component* camera, Vector3 worldPoint) {
  if (const IScreenCamera* cam = AsScreenCamera(camera)) return cam->WorldToScreenPoint(worldPoint).xy();
  return worldPoint.xy();
}

}  // namespace engine
