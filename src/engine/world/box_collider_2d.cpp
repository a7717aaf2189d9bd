/*
 * Derives the box's world-space outline from its size. WorldCorners feeds both the bounds and the
 * collision shape, so the two stay consistent under rotation.
 */
#include "engine/world/box_collider_2d.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace engine {

// Corners run counter-clockwise in local space from the lower left.
void BoxCollider2D::WorldCorners(Vector2 out[4]) const {
  Vector2 h = mSize * 0.5f;
  out[0] = ToWorld({-h.x, -h.y});
  out[1] = ToWorld({h.x, -h.y});
  out[2] = ToWorld({h.x, h.y});
  out[3] = ToWorld({-h.x, h.y});
}

Bounds BoxCollider2D::bounds() const {
  Vector2 c[4];
  WorldCorners(c);
  // All corners share one z, so the bounds have no depth.
  float z = transform()->position().z;
  Vector3 corners[4] = {{c[0].x, c[0].y, z}, {c[1].x, c[1].y, z}, {c[2].x, c[2].y, z}, {c[3].x, c[3].y, z}};
  return Bounds::Enclosing(corners, 4);
}

void BoxCollider2D::GetWorldShape(ColliderShape& out) const {
  Vector2 c[4];
  WorldCorners(c);
  // The caller's shape is replaced, not added to.
  out.Clear();
  out.AddConvex(c, 4);
}

// Only whole turns qualify, such as 0, 360 or -720; a quarter turn does not.
bool BoxCollider2D::isAxisAlignedBox() const { return std::fmod(transform()->rotation(), 360.0f) == 0; }

HOST_REGISTER_COMPONENT(BoxCollider2D, "BoxCollider2D",
                        .Property("size", &BoxCollider2D::size, &BoxCollider2D::set_size)
                            .Property<Vector2>("offset", &BoxCollider2D::offset, &BoxCollider2D::set_offset)
                            .Property<bool>("isTrigger", &BoxCollider2D::isTrigger, &BoxCollider2D::set_isTrigger));

}  // namespace engine
