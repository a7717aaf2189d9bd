// Conversions between screen points (pixels, origin lower left) and UI rectangles. The
// camera is that of the rectangle's canvas: null for an overlay canvas, whose world space is
// the screen, or a component implementing IScreenCamera.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Component;
class UiRect;

class RectTransformUtility {
 public:
  // The point of the rectangle's local space under the screen point; false without a rectangle.
  static bool ScreenPointToLocalPointInRectangle(const UiRect* rect, Vector2 screenPoint, const Component* camera,
                                                 Vector2& localPoint);
  // The world point in the rectangle's plane under the screen point.
  static bool ScreenPointToWorldPointInRectangle(const UiRect* rect, Vector2 screenPoint, const Component* camera,
                                                 Vector3& worldPoint);
  static bool RectangleContainsScreenPoint(const UiRect* rect, Vector2 screenPoint, const Component* camera);
  static Vector2 WorldToScreenPoint(const Component* camera, Vector3 worldPoint);
};

}  // namespace engine
