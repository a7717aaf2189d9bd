// Tiles by cell. A tile map takes its cell layout from the Grid at or above its object
// (cells of one unit without one) and places cells through its own transform.
//
// In scenes and templates the tiles are a list under "tiles":
//   [{"x": 0, "y": 2, "name": "wall", "sprite": "wall_0"}, ...]   ("z" and "sprite" optional)
// A copy of the map (Instantiate) holds the very sprites of the original, named or not.
#pragma once

#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/world/bounds_int.h"
#include "engine/world/tile.h"
#include "engine/world/vector3_int.h"

namespace engine {

class Grid;
class LoadContext;
class SaveContext;

class TileMap : public Component {
 public:
  // Boxes larger than this many cells are refused by GetTilesBlock.
  static constexpr long long kMaxBlockCells = 1ll << 24;

  const char* TypeName() const override { return "TileMap"; }

  bool HasTile(Vector3Int cell) const { return mTiles.contains(cell); }
  // The tile at a cell, or null. The pointer is good until the map next changes.
  const Tile* GetTile(Vector3Int cell) const;
  void SetTile(Vector3Int cell, Tile tile);
  // A null tile empties the cell.
  void SetTile(Vector3Int cell, const Tile* tile);
  void ClearAllTiles();
  int tileCount() const { return static_cast<int>(mTiles.size()); }

  // The smallest box holding every cell that has a tile; all zero for an empty map.
  BoundsInt cellBounds() const;
  // The tiles of every cell in the box, x fastest, then y, then z (index = x + y * sizeX
  // + z * sizeX * sizeY, relative to the box); null for empty cells. Empty for a box
  // without cells, or (with a logged error) one larger than kMaxBlockCells.
  std::vector<const Tile*> GetTilesBlock(const BoundsInt& box) const;

  Grid* layoutGrid() const;
  Vector3 cellSize() const;
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;

  // The "tiles" list of a scene, in cell order (z, then y, then x). Malformed entries of a
  // loaded list are logged and skipped. Sprites go by name, except in a copy, which carries
  // them through its context.
  nlohmann::json SaveTiles(const SaveContext& ctx) const;
  void LoadTiles(const nlohmann::json& tiles, LoadContext& ctx);

 private:
  std::unordered_map<Vector3Int, Tile> mTiles;
  mutable BoundsInt mBounds;
  mutable bool mBoundsDirty = false;
};

}  // namespace engine
