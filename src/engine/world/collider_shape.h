// The outline of a 2D collider as a set of convex polygons ("hulls"), for overlap and
// containment tests. A box is one hull; a concave polygon is split into triangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ColliderShape {
 public:
  void Clear();
  bool empty() const { return mEnds.empty(); }
  size_t hullCount() const { return mEnds.size(); }

  // A convex outline in either winding.
  void AddConvex(const Vector2* points, size_t count);
  // A simple polygon in either winding; concave ones are split into triangles. Outlines
  // with fewer than three corners or no area add nothing.
  void AddPolygon(const Vector2* points, size_t count);

  // Maps every corner (for example from local to world space). The map must be affine,
  // which keeps every hull convex.
  template <class F>
  void MapPoints(F&& map) {
    for (Vector2& p : mPoints) p = map(p);
  }

  // Edges count as inside.
  bool Contains(Vector2 p) const;
  // True when the shapes share some area; shapes that only touch along an edge or at a
  // corner do not overlap.
  bool Overlaps(const ColliderShape& other) const;

 private:
  std::vector<Vector2> mPoints;
  std::vector<uint32_t> mEnds;  // hull i is mPoints[mEnds[i-1] .. mEnds[i])
};

}  // namespace engine
