/*
 * Turns a polygon outline into the world box and world shape that collider queries read. The
 * outline is split on the first shape request after a change and kept in local space; each request
 * copies that result and maps it through ToWorld, so moving the object needs no new split.
 */
#include "engine/world/polygon_collider_2d.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace engine {

void PolygonCollider2D::set_points(std::vector<Vector2> points) {
  mPoints = std::move(points);
  // The split waits for the next GetWorldShape, so several changes in a row cost one.
  mShapeBuilt = false;
}

Bounds PolygonCollider2D::bounds() const {
  Transform* t = transform();
  float z = t->position().z;
  if (mPoints.empty()) return Bounds(t->position(), Vector3::zero());
  std::vector<Vector3> world;
  world.reserve(mPoints.size());
  for (Vector2 p : mPoints) {
    Vector2 w = ToWorld(p);
    world.push_back({w.x, w.y, z});
  }
  return Bounds::Enclosing(world.data(), world.size());
}

void PolygonCollider2D::GetWorldShape(ColliderShape& out) const {
  if (!mShapeBuilt) {
    mLocalShape.Clear();
    mLocalShape.AddPolygon(mPoints.data(), mPoints.size());
    mShapeBuilt = true;
  }
  out = mLocalShape;
  // Maps the copy only: the cached shape must stay local for later calls.
  out.MapPoints([this](Vector2 p) { return ToWorld(p); });
}

HOST_REGISTER_COMPONENT(PolygonCollider2D, "PolygonCollider2D",
                        .Property("points", &PolygonCollider2D::points, &PolygonCollider2D::set_points)
                            .Property<Vector2>("offset", &PolygonCollider2D::offset, &PolygonCollider2D::set_offset)
                            .Property<bool>("isTrigger", &PolygonCollider2D::isTrigger,
                                            &PolygonCollider2D::set_isTrigger));

}  // namespace engine
