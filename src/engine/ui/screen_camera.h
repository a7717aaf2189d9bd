// What the UI needs of a camera: mapping between screen pixels (origin lower left) and
// world space. Cameras of the world layer implement it; canvases drawn by a camera, the
// pointer event record and the screen-point conversions take cameras as components that
// implement it. A null camera stands for an overlay canvas, whose world space is the screen.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Component;

class IScreenCamera {
 public:
  virtual ~IScreenCamera() = default;
  // screen.z is the distance in front of the camera.
  virtual Vector3 ScreenToWorldPoint(Vector3 screen) const = 0;
  virtual Vector3 WorldToScreenPoint(Vector3 world) const = 0;
};

// The camera interface of a component, or null.
const IScreenCamera* AsScreenCamera(const Component* camera);

}  // namespace engine
