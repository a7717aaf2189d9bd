/*
 * Maps cell indices to positions and back, with static versions for any local space and member
 * versions that go through the grid's transform.
 */
#include "engine/world/grid.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
int AxisCell(float local, float size) {
  // Covers an axis without size, and quotients that are infinite or NaN, which have no int value.
  if (size == 0 || !std::isfinite(local / size)) return 0;
  // Rounding down keeps cells even across the origin: -0.5 with size 1 is in cell -1, not 0.
  return FloorToInt(local / size);
}
}  // namespace

Vector3 Grid::CellToLocal(Vector3Int cell, Vector3 cellSize) {
  return {static_cast<float>(cell.x) * cellSize.x, static_cast<float>(cell.y) * cellSize.y,
          static_cast<float>(cell.z) * cellSize.z};
}

Vector3Int Grid::LocalToCell(Vector3 local, Vector3 cellSize) {
  return {AxisCell(local.x, cellSize.x), AxisCell(local.y, cellSize.y), AxisCell(local.z, cellSize.z)};
}

Vector3 Grid::CellToWorld(Vector3Int cell) const { return transform()->TransformPoint(CellToLocal(cell, mCellSize)); }

Vector3Int Grid::WorldToCell(Vector3 world) const {
  return LocalToCell(transform()->InverseTransformPoint(world), mCellSize);
}

HOST_REGISTER_COMPONENT(Grid, "Grid", .Property("cellSize", &Grid::cellSize, &Grid::set_cellSize));

}  // namespace engine
