/*
 * Handles x and y separately, so one axis may be centred while the other is clamped; z passes
 * through.
 */
#include "engine/services/camera_rig/confiner_2d.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/world/collider_2d.h"

namespace engine {

namespace {
float ConfineAxis(float centre, float halfView, float lo, float hi) {
  // This test also keeps the bounds in order, as std::clamp requires. For a box from 0 to 10, a
  // half view of 3 lets the centre run from 3 to 7; a half view of 6 gives 5.
  if (hi - lo <= 2 * halfView) return (lo + hi) * 0.5f;
  return std::clamp(centre, lo + halfView, hi - halfView);
}
}  // namespace

Vector3 Confiner2D::Confine(Vector3 position, float orthographicSize, float aspect) const {
  const Collider2D* shape = mBoundingShape2D.Get();
  if (!shape) return position;
  Bounds box = shape->bounds();
  float halfHeight = std::max(0.0f, orthographicSize);
  float halfWidth = halfHeight * std::max(0.0f, aspect);
  return {ConfineAxis(position.x, halfWidth, box.min().x, box.max().x),
          ConfineAxis(position.y, halfHeight, box.min().y, box.max().y), position.z};
}

HOST_REGISTER_COMPONENT(Confiner2D, "Confiner2D",
                        .Field("boundingShape2D", Confiner2D::boundingShape2DMember()));

}  // namespace engine
