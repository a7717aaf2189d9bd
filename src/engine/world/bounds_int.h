// An integer box of cells: a lower corner and a size; the upper limits are exclusive.
#pragma once

#include "engine/world/vector3_int.h"

namespace engine {

struct BoundsInt {
  Vector3Int position;
  Vector3Int size;

  constexpr BoundsInt() = default;
  constexpr BoundsInt(Vector3Int position_, Vector3Int size_) : position(position_), size(size_) {}
  constexpr BoundsInt(int x, int y, int z, int sizeX, int sizeY, int sizeZ)
      : position(x, y, z), size(sizeX, sizeY, sizeZ) {}

  constexpr int x() const { return position.x; }
  constexpr int y() const { return position.y; }
  constexpr int z() const { return position.z; }
  constexpr int xMin() const { return position.x; }
  constexpr int yMin() const { return position.y; }
  constexpr int zMin() const { return position.z; }
  constexpr int xMax() const { return position.x + size.x; }
  constexpr int yMax() const { return position.y + size.y; }
  constexpr int zMax() const { return position.z + size.z; }
  // Number of cells; zero when any side is zero or negative.
  constexpr long long volume() const {
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return 0;
    return static_cast<long long>(size.x) * size.y * size.z;
  }
  constexpr bool Contains(Vector3Int p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax() && p.z >= zMin() && p.z < zMax();
  }
  constexpr bool operator==(const BoundsInt&) const = default;
};

}  // namespace engine
