// A filled polygon: the corners of one outline in the object's local space (shifted by
// the offset), in either winding. Concave outlines are split into triangles once, when set.
#pragma once

#include <vector>

#include "engine/world/collider_2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  const char* TypeName() const override { return "PolygonCollider2D"; }

  std::vector<Vector2> points() const { return mPoints; }
  void set_points(std::vector<Vector2> points);

  Bounds bounds() const override;
  void GetWorldShape(ColliderShape& out) const override;

 private:
  std::vector<Vector2> mPoints{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  mutable ColliderShape mLocalShape;
  mutable bool mShapeBuilt = false;
};

}  // namespace engine
