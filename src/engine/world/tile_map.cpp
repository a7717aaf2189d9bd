/*
 * Stores tiles sparsely in a hash map keyed by cell and derives everything else from it. Edits
 * mark the cached cell bounds dirty, and the next cellBounds call rebuilds them. Conversions
 * between cells and world space combine the Grid's cell size with this object's own transform.
 * Saving sorts the entries, and loading replaces the whole map through the same SetTile that other
 * callers use.
 */
#include "engine/world/tile_map.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/world/grid.h"

namespace engine {

const Tile* TileMap::GetTile(Vector3Int cell) const {
  auto it = mTiles.find(cell);
  return it == mTiles.end() ? nullptr : &it->second;
}

void TileMap::SetTile(Vector3Int cell, Tile tile) {
  mTiles.insert_or_assign(cell, std::move(tile));
  mBoundsDirty = true;
}

void TileMap::SetTile(Vector3Int cell, const Tile* tile) {
  if (tile) {
    SetTile(cell, *tile);
  } else if (mTiles.erase(cell) > 0) {
    // Erasing an already empty cell leaves the cached bounds valid.
    mBoundsDirty = true;
  }
}

void TileMap::ClearAllTiles() {
  mTiles.clear();
  mBoundsDirty = true;
}

BoundsInt TileMap::cellBounds() const {
  if (!mBoundsDirty) return mBounds;
  mBoundsDirty = false;
  if (mTiles.empty()) {
    mBounds = {};
    return mBounds;
  }
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The limits start inverted, so the first cell visited replaces both.
  Vector3Int lo{kMax, kMax, kMax}, hi{kMin, kMin, kMin};
  for (const auto& [c, tile] : mTiles) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  // The upper edge is exclusive, hence the + 1: tiles at x 2 and x 5 give a size of 4.
  mBounds = BoundsInt(lo, Vector3Int(hi.x - lo.x + 1, hi.y - lo.y + 1, hi.z - lo.z + 1));
  return mBounds;
}

std::vector<const Tile*> TileMap::GetTilesBlock(const BoundsInt& box) const {
  long long cells = box.volume();
  if (cells == 0) return {};
  // Checked before the vector is allocated, so a huge box costs no memory.
  if (cells > kMaxBlockCells) {
    Log::Error("TileMap " + (sceneObject() ? sceneObject()->name() : std::string()) + ": block of " +
               std::to_string(cells) + " cells is too large");
    return {};
  }
  std::vector<const Tile*> out(static_cast<size_t>(cells), nullptr);
  // For a 4 by 3 box starting at (1, 1, 0), cell (2, 3, 0) has index 1 + 4 * 2 = 9. Valid only for
  // cells inside the box, as a negative difference would wrap in the cast.
  auto index = [&box](Vector3Int c) {
    return static_cast<size_t>(c.x - box.xMin()) +
           static_cast<size_t>(box.size.x) * (static_cast<size_t>(c.y - box.yMin()) +
                                              static_cast<size_t>(box.size.y) * static_cast<size_t>(c.z - box.zMin()));
  };
  // Walk whichever is smaller: the tiles held or the cells of the box.
  if (static_cast<long long>(mTiles.size()) < cells) {
    // The map has no useful order, so each tile finds its own slot.
    for (const auto& [c, tile] : mTiles)
      if (box.Contains(c)) out[index(c)] = &tile;
  } else {
    for (int z = box.zMin(); z < box.zMax(); ++z)
      for (int y = box.yMin(); y < box.yMax(); ++y)
        for (int x = box.xMin(); x < box.xMax(); ++x)
          if (const Tile* t = GetTile({x, y, z})) out[index({x, y, z})] = t;
  }
  return out;
}

Grid* TileMap::layoutGrid() const { return sceneObject() ? sceneObject()->GetComponentInParent<Grid>() : nullptr; }

Vector3 TileMap::cellSize() const {
  Grid* g = layoutGrid();
  return g ? g->cellSize() : Vector3(1, 1, 0);
}

Vector3 TileMap::CellToWorld(Vector3Int cell) const {
  return transform()->TransformPoint(Grid::CellToLocal(cell, cellSize()));
}

Vector3 TileMap::GetCellCenterWorld(Vector3Int cell) const {
  Vector3 size = cellSize();
  // Only x and y move by half a cell; z stays on the cell's own plane.
  return transform()->TransformPoint(Grid::CellToLocal(cell, size) + Vector3(size.x, size.y, 0) * 0.5f);
}

Vector3Int TileMap::WorldToCell(Vector3 world) const {
  return Grid::LocalToCell(transform()->InverseTransformPoint(world), cellSize());
}

Json TileMap::SaveTiles(const SaveContext& ctx) const {
  // Points into the map rather than copying tiles; the map is not changed while these are in use.
  std::vector<const std::pair<const Vector3Int, Tile>*> entries;
  entries.reserve(mTiles.size());
  for (const auto& e : mTiles) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) {
    const Vector3Int &p = a->first, &q = b->first;
    // Hash order is unspecified, so sorting makes equal maps save as equal lists.
    return std::tie(p.z, p.y, p.x) < std::tie(q.z, q.y, q.x);
  });
  Json out = Json::array();
  for (auto* e : entries) {
    Json t = {{"x", e->first.x}, {"y", e->first.y}};
    // A missing z is read back as 0 by LoadTiles.
    if (e->first.z != 0) t["z"] = e->first.z;
    t["name"] = e->second.name;
    if (Sprite* s = e->second.sprite.Get()) t["sprite"] = ctx.copying() ? ctx.Carry(s) : Json(s->name());
    out.push_back(std::move(t));
  }
  return out;
}

void TileMap::LoadTiles(const Json& tiles, LoadContext& ctx) {
  const std::string owner = sceneObject() ? sceneObject()->name() : std::string();
  // Checked before clearing, so a value that is not a list leaves the present tiles in place.
  if (!tiles.is_array()) {
    Log::Error("TileMap " + owner + ": \"tiles\" is not a list");
    return;
  }
  ClearAllTiles();
  auto isInt = [](const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    auto v = it->get<long long>();
    // An integer such as 2147483648 is refused here instead of being narrowed later by get<int>.
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  };
  for (size_t i = 0; i < tiles.size(); ++i) {
    const Json& e = tiles[i];
    // The end iterator stands for "no sprite", both for an entry without the key and for one that
    // is not an object.
    auto sprite = e.is_object() ? e.find("sprite") : e.end();
    std::optional<Object*> carried = sprite != e.end() ? ctx.Carried(*sprite) : std::nullopt;
    // The order matters: the type of the entry is tested first, and "name" is indexed only once it
    // is known to exist.
    bool ok = e.is_object() && isInt(e, "x") && isInt(e, "y") && (!e.contains("z") || isInt(e, "z")) &&
              (!e.contains("name") || e["name"].is_string()) &&
              (sprite == e.end() || sprite->is_string() || carried);
    if (!ok) {
      Log::Warning("TileMap " + owner + ": tile entry " + std::to_string(i) + " is not {x, y, name}; skipped");
      continue;
    }
    Tile tile;
    tile.name = e.value("name", std::string());
    if (carried)
      tile.sprite = Ref<Sprite>(dynamic_cast<Sprite*>(*carried));
    else if (sprite != e.end())
      tile.sprite = Ref<Sprite>(dynamic_cast<Sprite*>(LoadContext::ResolveAsset("Sprite", sprite->get<std::string>())));
    // When two entries name the same cell, the later one wins.
    SetTile({e["x"].get<int>(), e["y"].get<int>(), e.value("z", 0)}, std::move(tile));
  }
}

HOST_REGISTER_COMPONENT(TileMap, "TileMap", .JsonProperty("tiles", &TileMap::SaveTiles, &TileMap::LoadTiles));

}  // namespace engine
