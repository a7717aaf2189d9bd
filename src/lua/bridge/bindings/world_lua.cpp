// Bindings of the world layer: cameras, renderers, tile maps and grids, 2D colliders and
// their queries, particle systems and sorting layers.
//
// Cells travel as tables {x=, y=, z=} (z may be left out); boxes and bounds are copies.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/bounds.h"
#include "engine/world/bounds_int.h"
#include "engine/world/box_collider_2d.h"
#include "engine/world/camera.h"
#include "engine/world/collider_2d.h"
#include "engine/world/grid.h"
#include "engine/world/particle_system.h"
#include "engine/world/particle_system_renderer.h"
#include "engine/world/physics_2d.h"
#include "engine/world/polygon_collider_2d.h"
#include "engine/world/renderer.h"
#include "engine/world/sorting_layer.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/tile_map.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/bindings/enum_table.h"
#include "lua/bridge/lua_class.h"

namespace {

using engine::Behaviour;
using engine::Bounds;
using engine::BoundsInt;
using engine::Tile;
using engine::TileMap;
using engine::Vector2;
using engine::Vector3;
using engine::Vector3Int;

// Turns a script vector into a cell by rounding each coordinate to the nearest integer, with
// halves going away from zero: 1.9999 becomes 2, 2.5 becomes 3 and -0.5 becomes -1. A plain cast
// would cut 1.9999 down to 1. This is meant for values that already are cells; a world position
// goes through WorldToCell instead, which takes the grid into account.
Vector3Int ToCell(Vector3 v) {
  return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)), static_cast<int>(std::lround(v.z))};
}

// The tiles of a box for scripts: a Tile copy per cell, false for an empty cell (so the
// array has no holes).
struct TileBlock {
  // Borrowed pointers, null for an empty cell. The block doesn't own the tiles, so it should live
  // only as long as it takes to push it to Lua.
  std::vector<const Tile*> tiles;
};

}  // namespace

// Lets a bound function return a TileBlock, as GetTilesBlock of TileMap does. It has to stand
// before the bindings that use it, because a specialization must be declared before its first use.
// There is only a Push, so a block can go to a script but not come back as an argument.
template <>
struct luab::Stack<TileBlock> {
  // Builds one Lua array in the order of the vector. For a block of two cells with only the second
  // one filled, the script gets {false, tile}, and its length is 2.
  static void Push(lua_State* L, const TileBlock& block) {
    // Reserves the array part for all cells at once, so the table doesn't have to grow while it is
    // filled.
    lua_createtable(L, static_cast<int>(block.tiles.size()), 0);
    int i = 1;
    for (const Tile* tile : block.tiles) {
      // The pointer is followed here so that the script gets a tile value and not a pointer into
      // the map.
      if (tile)
        Stack<Tile>::Push(L, *tile);
      else
        lua_pushboolean(L, 0);
      // The table lies just below the new value, hence index -2. lua_rawseti pops the value, which
      // leaves the table on top for the next round and, at the end, as the result. Counting starts
      // at 1, as Lua arrays do.
      lua_rawseti(L, -2, i++);
    }
  }
};

// Value types, which are bound without a base class, and the sorting layer functions. The
// component bindings further down use them: TileMap takes a BoundsInt and hands out Tile copies.
HOST_LUA_BINDING(EngineWorldValues, luab::kBindEngineBase) {
  // New takes the full size, but the writable field is extents; size, min and max have getters
  // only. A script therefore resizes a box through extents and moves it through center. The object
  // is created as a shared_ptr.
  luab::Class<Bounds>(L, "Bounds")
      .Static("New", [](Vector3 center, Vector3 size) { return std::make_shared<Bounds>(center, size); })
      .Field("center", &Bounds::center)
      .Field("extents", &Bounds::extents)
      .Property("size", &Bounds::size)
      .Property("min", &Bounds::min)
      .Property("max", &Bounds::max)
      .Method("Contains", &Bounds::Contains)
      .Method("Intersects", &Bounds::Intersects)
      .Method("Encapsulate", &Bounds::Encapsulate);

  // Has two forms of New, one with six integers and one with two vectors. The position and size
  // getters build a new vector, so box.position.x = 3 changes only that temporary value; a script
  // has to assign the whole position. The minimum and maximum edges have no setters and are
  // changed through position and size.
  luab::Class<BoundsInt>(L, "BoundsInt")
      .Static("New", [](int x, int y, int z, int sizeX, int sizeY, int sizeZ) {
        return std::make_shared<BoundsInt>(x, y, z, sizeX, sizeY, sizeZ);
      })
      .Static("New", [](Vector3 position, Vector3 size) {
        // Both vectors are rounded separately: position {x=1.6, y=2, z=0} gives cell (2, 2, 0).
        return std::make_shared<BoundsInt>(ToCell(position), ToCell(size));
      })
      .Property("position", [](BoundsInt& b) { return b.position.ToVector3(); },
                [](BoundsInt& b, Vector3 p) { b.position = ToCell(p); })
      .Property("size", [](BoundsInt& b) { return b.size.ToVector3(); },
                [](BoundsInt& b, Vector3 s) { b.size = ToCell(s); })
      .Property("xMin", &BoundsInt::xMin)
      .Property("yMin", &BoundsInt::yMin)
      .Property("zMin", &BoundsInt::zMin)
      .Property("xMax", &BoundsInt::xMax)
      .Property("yMax", &BoundsInt::yMax)
      .Property("zMax", &BoundsInt::zMax)
      .Property("volume", &BoundsInt::volume)
      .Method("Contains", [](BoundsInt& b, Vector3 cell) { return b.Contains(ToCell(cell)); });

  luab::Class<Tile>(L, "Tile")
      .Static("New", [](std::string name, engine::Sprite* sprite) {
        // The braces fill Tile's members in the order of their declaration, name and then sprite,
        // so reordering them there would break this line. The raw sprite pointer is wrapped in a
        // Ref for storage.
        return std::make_shared<Tile>(Tile{std::move(name), engine::Ref<engine::Sprite>(sprite)});
      })
      .Field("name", &Tile::name)
      .Field("sprite", &Tile::sprite);

  using Main = engine::ParticleSystem::MainModule;
  // No New is bound, so a script doesn't create a module by itself; it gets one from the
  // mainModule property of ParticleSystem, which also has a setter.
  luab::Class<Main>(L, "ParticleMainModule")
      .Field("duration", &Main::duration)
      .Field("loop", &Main::loop)
      .Field("startDelay", &Main::startDelay)
      .Field("startLifetime", &Main::startLifetime)
      .Field("startSize", &Main::startSize)
      .Field("simulationSpeed", &Main::simulationSpeed)
      .Field("useUnscaledTime", &Main::useUnscaledTime)
      .Field("playOnAwake", &Main::playOnAwake)
      .Field("maxParticles", &Main::maxParticles)
      .Field("scalingMode", &Main::scalingMode);

  using engine::SortingLayer;
  // The layers entry is given as a function that asks SortingLayer, not as a list captured while
  // binding.
  luab::Module(L, "SortingLayer")
      .Function("NameToID", [](std::string name) { return SortingLayer::NameToID(name); })
      .Function("IDToName", &SortingLayer::IDToName)
      .Function("GetLayerValueFromID", &SortingLayer::GetLayerValueFromID)
      .Variable("layers", [] { return SortingLayer::layers(); });
}

HOST_LUA_BINDING(EngineWorldComponents, luab::kBindEngineDerived) {
  using engine::Renderer;
  // SpriteRenderer and ParticleSystemRenderer name this class as their base, so the sorting
  // members are bound once, here. The sorting layer can be set by name or by ID. The bounds lambda
  // returns by value, so editing the box a script got doesn't move the renderer.
  luab::Class<Renderer, engine::Component>(L, "Renderer")
      .Property("enabled", &Renderer::enabled, &Renderer::set_enabled)
      .Property("isActiveAndEnabled", [](Renderer& r) { return r.IsActiveAndEnabled(); })
      .Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::set_sortingLayerName)
      .Property("sortingLayerID", &Renderer::sortingLayerID, &Renderer::set_sortingLayerID)
      .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::set_sortingOrder)
      .Property("bounds", [](Renderer& r) { return r.bounds(); });

  // Methods that take a cell round it with ToCell first, so {x=2.9999, y=0} means column 3.
  // WorldToCell is the exception: it passes the world position on unrounded, since rounding it
  // first could pick a neighboring cell.
  luab::Class<TileMap, engine::Component>(L, "TileMap")
      .Method("HasTile", [](TileMap& m, Vector3 cell) { return m.HasTile(ToCell(cell)); })
      .Method("GetTile",
              [](TileMap& m, Vector3 cell) {
                // The pointer is null for an empty cell, so it must be tested before it is
                // followed.
                const Tile* tile = m.GetTile(ToCell(cell));
                // An empty cell gives an empty optional, a filled one a copy of its tile. Changing
                // the copy doesn't change the map; the script has to hand it back with SetTile.
                return tile ? std::optional<Tile>(*tile) : std::nullopt;
              })
      // A nil tile empties the cell.
      .Method("SetTile",
              [](TileMap& m, Vector3 cell, std::shared_ptr<Tile> tile) { m.SetTile(ToCell(cell), tile.get()); })
      .Method("ClearAllTiles", &TileMap::ClearAllTiles)
      .Property("tileCount", &TileMap::tileCount)
      .Property("cellBounds", &TileMap::cellBounds)
      .Method("GetTilesBlock", [](TileMap& m, BoundsInt& box) { return TileBlock{m.GetTilesBlock(box)}; })
      .Property("layoutGrid", &TileMap::layoutGrid)
      .Property("cellSize", &TileMap::cellSize)
      .Method("CellToWorld", [](TileMap& m, Vector3 cell) { return m.CellToWorld(ToCell(cell)); })
      .Method("GetCellCenterWorld", [](TileMap& m, Vector3 cell) { return m.GetCellCenterWorld(ToCell(cell)); })
      .Method("WorldToCell", [](TileMap& m, Vector3 world) { return m.WorldToCell(world).ToVector3(); });
}

HOST_LUA_BINDING(EngineWorldBehaviours, luab::kBindEngineLeaf) {
  using engine::Camera;
  // ScreenPointToPlane is bound twice because default arguments are not part of a member pointer's
  // type: the lambda lets C++ supply the missing argument, and the direct binding expects all of
  // them.
  luab::Class<Camera, Behaviour>(L, "Camera")
      .StaticProperty("main", &Camera::main)
      .Property("orthographicSize", &Camera::orthographicSize, &Camera::set_orthographicSize)
      .Property("depth", &Camera::depth, &Camera::set_depth)
      .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::set_nearClipPlane)
      .Property("farClipPlane", &Camera::farClipPlane, &Camera::set_farClipPlane)
      .Property("backgroundColor", &Camera::backgroundColor, &Camera::set_backgroundColor)
      .Property("pixelWidth", &Camera::pixelWidth)
      .Property("pixelHeight", &Camera::pixelHeight)
      .Property("aspect", &Camera::aspect)
      .Property("viewBounds", &Camera::viewBounds)
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
      .Method("ScreenPointToPlane", [](Camera& c, Vector2 screen) { return c.ScreenPointToPlane(screen); })
      .Method("ScreenPointToPlane", &Camera::ScreenPointToPlane);

  using engine::SpriteRenderer;
  // Reading alpha takes it from color, while writing it calls set_alpha, so a script can fade a
  // sprite without building a new color. The base class is Renderer, bound under
  // kBindEngineDerived.
  luab::Class<SpriteRenderer, engine::Renderer>(L, "SpriteRenderer")
      .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::set_sprite)
      .Property("color", &SpriteRenderer::color, &SpriteRenderer::set_color)
      .Property("alpha", [](SpriteRenderer& r) { return r.color().a; }, &SpriteRenderer::set_alpha)
      .Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::set_flipX)
      .Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::set_flipY)
      .Property("localRect", &SpriteRenderer::localRect);
  // Adds no members, but gives the class its own script type on top of Renderer's sorting and
  // bounds.
  luab::Class<engine::ParticleSystemRenderer, engine::Renderer>(L, "ParticleSystemRenderer");

  using engine::Grid;
  // Cells are handled as in TileMap: they are rounded on the way in, world positions are not, and
  // a resulting cell comes back as a Vector3.
  luab::Class<Grid, Behaviour>(L, "Grid")
      .Property("cellSize", &Grid::cellSize, &Grid::set_cellSize)
      .Method("CellToWorld", [](Grid& g, Vector3 cell) { return g.CellToWorld(ToCell(cell)); })
      .Method("WorldToCell", [](Grid& g, Vector3 world) { return g.WorldToCell(world).ToVector3(); });

  using engine::Collider2D;
  // The base of the box and polygon colliders, which EngineWorldColliders binds in a different
  // phase. bounds is returned by value, so a script moves a collider through offset and not by
  // editing the box.
  luab::Class<Collider2D, Behaviour>(L, "Collider2D")
      .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::set_isTrigger)
      .Property("offset", &Collider2D::offset, &Collider2D::set_offset)
      .Property("bounds", [](Collider2D& c) { return c.bounds(); })
      .Property("isAxisAlignedBox", [](Collider2D& c) { return c.isAxisAlignedBox(); })
      .Method("OverlapPoint", &Collider2D::OverlapPoint)
      .Method("Overlaps", &Collider2D::Overlaps);
  using engine::Physics2D;
  // Queries that are called without a collider instance, unlike the methods of the same kind on
  // Collider2D.
  luab::Module(L, "Physics2D")
      .Function("OverlapPoint", &Physics2D::OverlapPoint)
      .Function("OverlapPointAll", &Physics2D::OverlapPointAll)
      .Function("IsTouching", &Physics2D::IsTouching);

  using engine::ParticleSystem;
  using StopBehavior = ParticleSystem::StopBehavior;
  // Play, Stop, Pause and Clear have one overload for each number of arguments, so that the C++
  // defaults apply to whatever a script leaves out. Stop has three: without arguments, with the
  // children flag, and with the flag and a StopBehavior. If a default changes in the engine, the
  // shorter forms follow it once this code is rebuilt.
  luab::Class<ParticleSystem, Behaviour>(L, "ParticleSystem")
      .Property("mainModule", &ParticleSystem::mainModule, &ParticleSystem::set_mainModule)
      .Property("rateOverTime", &ParticleSystem::rateOverTime, &ParticleSystem::set_rateOverTime)
      .Property("renderer", &ParticleSystem::renderer)
      .Property("isPlaying", &ParticleSystem::isPlaying)
      .Property("isPaused", &ParticleSystem::isPaused)
      .Property("isStopped", &ParticleSystem::isStopped)
      .Property("isEmitting", &ParticleSystem::isEmitting)
      .Property("particleCount", &ParticleSystem::particleCount)
      .Property("time", &ParticleSystem::time)
      .Property("startSizeInWorld", &ParticleSystem::startSizeInWorld)
      .Method("IsAlive", &ParticleSystem::IsAlive)
      .Method("Play", [](ParticleSystem& p) { p.Play(); })
      .Method("Play", [](ParticleSystem& p, bool withChildren) { p.Play(withChildren); })
      .Method("Stop", [](ParticleSystem& p) { p.Stop(); })
      .Method("Stop", [](ParticleSystem& p, bool withChildren) { p.Stop(withChildren); })
      .Method("Stop", [](ParticleSystem& p, bool withChildren, StopBehavior b) { p.Stop(withChildren, b); })
      .Method("Pause", [](ParticleSystem& p) { p.Pause(); })
      .Method("Pause", [](ParticleSystem& p, bool withChildren) { p.Pause(withChildren); })
      .Method("Clear", [](ParticleSystem& p) { p.Clear(); })
      .Method("Clear", [](ParticleSystem& p, bool withChildren) { p.Clear(withChildren); });
  // Values for the third form of Stop; the shorter forms leave the choice to the C++ default.
  luab::BindEnum<StopBehavior>(L, "ParticleSystem.StopBehavior",
                               {{"StopEmittingAndClear", StopBehavior::StopEmittingAndClear},
                                {"StopEmitting", StopBehavior::StopEmitting}});
  using ScalingMode = ParticleSystem::ScalingMode;
  // Values for scalingMode, a field of ParticleMainModule and not of ParticleSystem itself.
  luab::BindEnum<ScalingMode>(L, "ParticleSystem.ScalingMode",
                              {{"Hierarchy", ScalingMode::Hierarchy},
                               {"Local", ScalingMode::Local},
                               {"Shape", ScalingMode::Shape}});
}

// Both classes add only their shape, size or points. Trigger flag, offset and overlap tests come
// from Collider2D, bound under kBindEngineLeaf.
HOST_LUA_BINDING(EngineWorldColliders, luab::kBindEngineDeep) {
  using engine::BoxCollider2D;
  using engine::Collider2D;
  using engine::PolygonCollider2D;
  luab::Class<BoxCollider2D, Collider2D>(L, "BoxCollider2D")
      .Property("size", &BoxCollider2D::size, &BoxCollider2D::set_size);
  luab::Class<PolygonCollider2D, Collider2D>(L, "PolygonCollider2D")
      .Property("points", &PolygonCollider2D::points, &PolygonCollider2D::set_points);
}
