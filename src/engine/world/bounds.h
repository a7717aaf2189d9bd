// An axis-aligned box in world space: a centre and half the size along each axis.
#pragma once

#include <algorithm>
#include <cstddef>

#include "engine/core/math.h"

namespace engine {

// Only centre and half size are stored; the corners are worked out on demand, so a change to
// either field moves both min() and max().
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // Takes the full size, unlike the extents field: size 4 is stored as 2.
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
  }

  // The smallest box holding the points; an empty box at the origin for none.
  static Bounds Enclosing(const Vector3* points, size_t count) {
    if (count == 0) return {};
    // Starts from the first point rather than the origin, which would otherwise always end up
    // inside the box.
    Vector3 lo = points[0], hi = points[0];
    for (size_t i = 1; i < count; ++i) {
      lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z)};
      hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z)};
    }
    return FromMinMax(lo, hi);
  }

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }

  // Edges count as inside.
  constexpr bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // The ranges must overlap on all three axes; touching counts, so 0..1 and 1..2 intersect.
  constexpr bool Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  // A default box already holds the origin: adding a point at x = 4 gives centre 2 and extent 2,
  // not a box at the point.
  void Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
