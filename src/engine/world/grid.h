// The cell layout that tile maps under it share: cells of cellSize world units in the
// grid's local space, cell (0, 0, 0) at its origin.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/world/vector3_int.h"

namespace engine {

class Grid : public Behaviour {
 public:
  const char* TypeName() const override { return "Grid"; }

  Vector3 cellSize() const { return mCellSize; }
  void set_cellSize(Vector3 size) { mCellSize = size; }

  // The lower-left corner of a cell, local to whatever transform holds the layout.
  static Vector3 CellToLocal(Vector3Int cell, Vector3 cellSize);
  // The cell holding a local point; an axis of size 0 maps to cell 0.
  static Vector3Int LocalToCell(Vector3 local, Vector3 cellSize);

  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;

 private:
  Vector3 mCellSize{1, 1, 0};
};

}  // namespace engine
