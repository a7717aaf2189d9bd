/*
 * Enters colliders into trigger detection while they are enabled and answers point and pair
 * queries, using plain bounds where these are exact and convex hulls otherwise.
 */
#include "engine/world/collider_2d.h"

#include "engine/core/transform.h"
#include "engine/world/physics_2d.h"

namespace engine {

void Collider2D::OnEnable() { Physics2D::Register(this); }

void Collider2D::OnDisable() { Physics2D::Unregister(this); }

Vector2 Collider2D::ToWorld(Vector2 local) const { return transform()->TransformPoint(local + mOffset).xy(); }

bool Collider2D::OverlapPoint(Vector2 world) const {
  if (isAxisAlignedBox()) {
    Bounds b = bounds();
    // Passing the box's own centre z leaves the decision to x and y.
    return b.Contains({world.x, world.y, b.center.z});
  }
  ColliderShape shape;
  GetWorldShape(shape);
  return shape.Contains(world);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
  Bounds a = bounds(), b = other.bounds();
  Vector3 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
  if (a1.x <= b0.x || b1.x <= a0.x || a1.y <= b0.y || b1.y <= a0.y) return false;
  // For two such boxes the bounds are the shapes, so the test above has settled it.
  if (isAxisAlignedBox() && other.isAxisAlignedBox()) return true;
  ColliderShape sa, sb;
  GetWorldShape(sa);
  other.GetWorldShape(sb);
  return sa.Overlaps(sb);
}

}  // namespace engine
