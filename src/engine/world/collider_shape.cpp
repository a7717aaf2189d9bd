/*
 * Builds convex hulls from polygon outlines and tests them for containment and overlap. Corners of
 * all hulls lie back to back in one array, and a second array holds where each hull ends, so the
 * queries walk both together. Concave outlines are cut into triangles on entry, which lets the
 * tests assume convex input.
 */
#include "engine/world/collider_shape.h"

#include <algorithm>
#include <span>

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Cross(Vector2 o, Vector2 a, Vector2 b) { return Cross(a - o, b - o); }

// Shoelace sum: positive for counter-clockwise corners, negative for clockwise ones.
float SignedArea(const Vector2* p, size_t n) {
  float area = 0;
  for (size_t i = 0; i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
  return area * 0.5f;
}

bool IsConvex(const Vector2* p, size_t n) {
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    // A straight corner has no turn and says nothing about the winding.
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// p inside or on the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool ConvexContains(std::span<const Vector2> hull, Vector2 p) {
  int sign = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    // The point must lie on the same side of each edge; comparing signs instead of testing for
    // positive makes either winding work.
    float c = Cross(hull[i], hull[(i + 1) % hull.size()], p);
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Separating-axis test on the edge normals of a; strict, so touching hulls separate.
bool SeparatedOnAxesOf(std::span<const Vector2> a, std::span<const Vector2> b) {
  for (size_t i = 0; i < a.size(); ++i) {
    Vector2 edge = a[(i + 1) % a.size()] - a[i];
    Vector2 axis{-edge.y, edge.x};
    // A repeated corner gives a zero axis. Both hulls would project to 0 on it and wrongly count
    // as separated.
    if (axis.x == 0 && axis.y == 0) continue;
    auto project = [axis](std::span<const Vector2> hull, float& lo, float& hi) {
      lo = hi = hull[0].x * axis.x + hull[0].y * axis.y;
      for (Vector2 p : hull) {
        float d = p.x * axis.x + p.y * axis.y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
      }
    };
    float a0, a1, b0, b1;
    project(a, a0, a1);
    project(b, b0, b1);
    if (a1 <= b0 || b1 <= a0) return true;
  }
  return false;
}

}  // namespace

void ColliderShape::Clear() {
  mPoints.clear();
  mEnds.clear();
}

void ColliderShape::AddConvex(const Vector2* points, size_t count) {
  if (count < 3 || SignedArea(points, count) == 0) return;
  mPoints.insert(mPoints.end(), points, points + count);
  // Stores the end offset, not the count: a square followed by a triangle gives 4 and 7.
  mEnds.push_back(static_cast<uint32_t>(mPoints.size()));
}

void ColliderShape::AddPolygon(const Vector2* points, size_t count) {
  if (count < 3) return;
  float area = SignedArea(points, count);
  if (area == 0) return;
  if (IsConvex(points, count)) {
    AddConvex(points, count);
    return;
  }
  // Ear clipping over a counter-clockwise copy of the corners.
  std::vector<Vector2> ring(points, points + count);
  // With counter-clockwise order a positive turn below means a convex corner, and InTriangle
  // relies on the same winding.
  if (area < 0) std::reverse(ring.begin(), ring.end());
  // Each pass removes one corner or returns, so the loop ends. A concave outline of five corners
  // without straight ones yields two triangles here and a third from the last three corners.
  while (ring.size() > 3) {
    bool clipped = false;
    const size_t m = ring.size();
    for (size_t i = 0; i < m && !clipped; ++i) {
      Vector2 a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
      float turn = Cross(a, b, c);
      if (turn < 0) continue;  // reflex corner
      if (turn > 0) {
        bool blocked = false;
        for (size_t j = 0; j < m && !blocked; ++j) {
          // The triangle's own corners count as inside it and would block every ear.
          if (j == i || j == (i + m - 1) % m || j == (i + 1) % m) continue;
          blocked = InTriangle(ring[j], a, b, c);
        }
        if (blocked) continue;
        Vector2 tri[3] = {a, b, c};
        AddConvex(tri, 3);
      }
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));  // an ear, or a straight corner
      clipped = true;
    }
    if (!clipped) return;  // self-intersecting outline: keep the hulls found so far
  }
  AddConvex(ring.data(), ring.size());
}

bool ColliderShape::Contains(Vector2 p) const {
  uint32_t begin = 0;
  for (uint32_t end : mEnds) {
    if (ConvexContains(std::span<const Vector2>(mPoints.data() + begin, end - begin), p)) return true;
    begin = end;
  }
  return false;
}

bool ColliderShape::Overlaps(const ColliderShape& other) const {
  uint32_t beginA = 0;
  for (uint32_t endA : mEnds) {
    std::span<const Vector2> a(mPoints.data() + beginA, endA - beginA);
    uint32_t beginB = 0;
    for (uint32_t endB : other.mEnds) {
      std::span<const Vector2> b(other.mPoints.data() + beginB, endB - beginB);
      // Both calls are needed, since the separating axis may be normal to an edge of either hull.
      if (!SeparatedOnAxesOf(a, b) && !SeparatedOnAxesOf(b, a)) return true;
      beginB = endB;
    }
    beginA = endA;
  }
  return false;
}

}  // namespace engine
