/*
 * Checks tile storage, the mapping between cells and world positions, and how tile maps are
 * loaded, saved and copied. Plain tests set tiles directly and read back bounds, blocks and
 * coordinates. The sprite tests install their own asset resolver, which makes it visible whether a
 * tile's sprite was found by name or carried over as the same object. Files go by name; copies in
 * memory must keep the object.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

#include "engine/assets/asset_references.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/world/grid.h"
#include "engine/world/tile_map.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using TileMapTest = testing_support::EngineTest;

TileMap* MakeMap() { return SceneObject::Create("map")->AddComponent<TileMap>(); }

TEST_F(TileMapTest, CellBoundsIsTheTightBoxOfUsedCells) {
  TileMap* map = MakeMap();
  EXPECT_EQ(map->cellBounds(), BoundsInt());
  map->SetTile({2, 3}, Tile{"wall", nullptr});
  EXPECT_EQ(map->cellBounds(), BoundsInt(2, 3, 0, 1, 1, 1));
  map->SetTile({-1, 7}, Tile{"wall", nullptr});
  map->SetTile({4, 5}, Tile{"rock", nullptr});
  // The size is counted in cells, both ends included: x from -1 to 4 is 6 and y from 3 to 7 is 5.
  EXPECT_EQ(map->cellBounds(), BoundsInt(-1, 3, 0, 6, 5, 1));
  map->SetTile({-1, 7}, nullptr);
  // Removing an outermost tile must shrink the box again, so bounds that only ever grow would fail
  // here.
  EXPECT_EQ(map->cellBounds(), BoundsInt(2, 3, 0, 3, 3, 1));
  EXPECT_TRUE(map->HasTile({4, 5}));
  EXPECT_FALSE(map->HasTile({-1, 7}));
  EXPECT_EQ(map->GetTile({4, 5})->name, "rock");
  map->ClearAllTiles();
  EXPECT_EQ(map->cellBounds(), BoundsInt());
}

TEST_F(TileMapTest, TilesBlockRunsXFastestWithNullForEmptyCells) {
  TileMap* map = MakeMap();
  map->SetTile({1, 1}, Tile{"a", nullptr});
  map->SetTile({3, 1}, Tile{"b", nullptr});
  map->SetTile({2, 2}, Tile{"c", nullptr});
  BoundsInt box = map->cellBounds();
  ASSERT_EQ(box, BoundsInt(1, 1, 0, 3, 2, 1));
  auto tiles = map->GetTilesBlock(box);
  ASSERT_EQ(tiles.size(), 6u);
  std::vector<std::string> names;
  for (const Tile* t : tiles) names.push_back(t ? t->name : "-");
  // A cell's index is (x - 1) + (y - 1) * 3 in this box, so "c" at (2, 2) lands at 1 + 3 = 4.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "-", "b", "-", "c", "-"}));

  // A box reaching past the tiles, walked from the tile side.
  auto wide = map->GetTilesBlock(BoundsInt(0, 0, 0, 100, 100, 1));
  ASSERT_EQ(wide.size(), 10000u);
  EXPECT_EQ(wide[1 + 1 * 100]->name, "a");
  EXPECT_EQ(wide[2 + 2 * 100]->name, "c");
  EXPECT_EQ(std::count(wide.begin(), wide.end(), nullptr), 9997);

  // A box with a zero side holds no cells and gives an empty result.
  EXPECT_TRUE(map->GetTilesBlock(BoundsInt(0, 0, 0, 5, 0, 1)).empty());
  // 8192 * 8192 is 67108864 cells. The request is refused with one log message and an empty
  // result, so callers cannot count on getting size.x * size.y entries.
  EXPECT_TRUE(map->GetTilesBlock(BoundsInt(0, 0, 0, 1 << 13, 1 << 13, 1)).empty());
  EXPECT_EQ(log.Count("block of 67108864 cells is too large"), 1);
}

TEST_F(TileMapTest, CellsMapThroughGridSizeAndTransform) {
  SceneObject* gridObject = SceneObject::Create("grid");
  gridObject->AddComponent<Grid>()->set_cellSize({0.5f, 2, 0});
  SceneObject* mapObject = SceneObject::Create("map", gridObject->transform());
  mapObject->transform()->set_localPosition({10, 20, 0});
  TileMap* map = mapObject->AddComponent<TileMap>();
  // The map's own offset is added to the scaled cell: 10 + 2 * 0.5 = 11 and 20 + 3 * 2 = 26. The
  // centre adds half a cell, 0.25 and 1.
  EXPECT_EQ(map->CellToWorld({2, 3}), Vector3(11, 26, 0));
  EXPECT_EQ(map->GetCellCenterWorld({2, 3}), Vector3(11.25f, 27, 0));
  EXPECT_EQ(map->WorldToCell({11.2f, 25.9f, 0}), Vector3Int(2, 2, 0));
  // x = 9.9 is 0.2 cells left of the map's origin and must round down to -1. Truncation toward
  // zero would give 0 and make that column twice as wide.
  EXPECT_EQ(map->WorldToCell({9.9f, 20, 0}), Vector3Int(-1, 0, 0));
  // Points beyond the int range hold at its ends.
  EXPECT_EQ(map->WorldToCell({1e20f, -1e20f, 0}),
            Vector3Int(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0));
  // Without a grid, cells are one unit.
  TileMap* plain = MakeMap();
  EXPECT_EQ(plain->WorldToCell({-0.5f, 3.99f, 0}), Vector3Int(-1, 3, 0));
}

TEST_F(TileMapTest, TilesLoadFromSceneDataAndSkipMalformedEntries) {
  SceneObject* o = BuildObjectTree(Json::parse(R"({"name": "Blocks", "components": [{"type": "TileMap",
      "tiles": [{"x": 0, "y": 0, "name": "wall"}, {"x": 2, "y": -1, "z": 0, "name": "rock"},
                {"x": "1", "y": 0}, {"y": 5}, {"x": 4294967296, "y": 0}, 7]}]})"),
                                   nullptr);
  ASSERT_NE(o, nullptr);
  TileMap* map = o->GetComponent<TileMap>();
  ASSERT_NE(map, nullptr);
  // Four entries are dropped, each with a log line: a text x, a missing x, an x of 2^32 and a bare
  // number. Cut to 32 bits, 2^32 would become 0 and hit the wall's cell.
  EXPECT_EQ(map->tileCount(), 2);
  EXPECT_EQ(map->GetTile({2, -1})->name, "rock");
  EXPECT_EQ(log.Count("TileMap Blocks: tile entry"), 4);
  // Saving orders tiles by y before x, whatever order they were set in, and leaves out a z of 0.
  EXPECT_EQ(SaveObjectTree(o)["components"][0]["tiles"],
            Json::parse(R"([{"x": 2, "y": -1, "name": "rock"}, {"x": 0, "y": 0, "name": "wall"}])"));
}

// Sprites made here; the resolver knows only the ones published by name.
class TileMapSpriteTest : public testing_support::EngineTest {
 protected:
  TileMapSpriteTest() {
    // The resolver captures this fixture, so the destructor has to put the normal one back before
    // the members it reads are gone.
    LoadContext::SetAssetResolver([this](const std::string& type, const std::string& name) -> Object* {
      auto it = published.find(name);
      return type == "Sprite" && it != published.end() ? it->second : nullptr;
    });
  }
  ~TileMapSpriteTest() override { LoadContext::SetAssetResolver(&ResolveAssetReference); }

  Sprite* MakeSprite(const std::string& name) {
    // The vectors own the objects through unique_ptr, so the raw pointers handed out stay valid
    // when a vector grows.
    auto& texture = textures.emplace_back(std::make_unique<Texture>(4, 4, TextureFormat::RGBA32, name));
    return sprites
        .emplace_back(std::make_unique<Sprite>(Ref<Texture>(texture.get()), Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f),
                                               100.0f, name))
        .get();
  }

  std::vector<std::unique_ptr<Texture>> textures;
  // Declared after the textures so that the sprites, which refer to them, are destroyed first.
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::map<std::string, Object*> published;
};

TEST_F(TileMapSpriteTest, CopiesHoldTheTileSpritesOfTheOriginal) {
  Sprite* made = MakeSprite("");
  Sprite* shadow = MakeSprite("wall");  // named like a published one, but another sprite
  published["wall"] = MakeSprite("wall");
  TileMap* map = MakeMap();
  map->SetTile({0, 0}, Tile{"floor", made});
  map->SetTile({1, 0, 2}, Tile{"wall", shadow});
  map->SetTile({2, 0}, Tile{"gap", nullptr});

  SceneObject* copy = Instantiate(map->sceneObject());
  // Copying the copy shows that the sprites survive a second pass and are not tied to the original
  // map.
  SceneObject* again = Instantiate(copy);
  for (SceneObject* o : {copy, again}) {
    TileMap* m = o->GetComponent<TileMap>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->tileCount(), 3);
    EXPECT_EQ(m->GetTile({0, 0})->sprite.Get(), made);
    EXPECT_EQ(m->GetTile({0, 0})->name, "floor");
    // Looking the sprite up by name would return the published "wall" instead of this one.
    EXPECT_EQ(m->GetTile({1, 0, 2})->sprite.Get(), shadow);
    EXPECT_EQ(m->GetTile({2, 0})->sprite.Get(), nullptr);
  }
  EXPECT_EQ(log.Count("tile entry"), 0);
}

TEST_F(TileMapSpriteTest, FilesSaveAndLoadTileSpritesByName) {
  Sprite* wall = MakeSprite("wall");
  published["wall"] = wall;
  TileMap* map = MakeMap();
  // This tile's sprite shares the name but is not the published object, so the loaded map is
  // expected to hold a different sprite from the saved one.
  map->SetTile({0, 1}, Tile{"wall", MakeSprite("wall")});
  map->SetTile({0, 0}, Tile{"floor", nullptr});
  Json tiles = SaveObjectTree(map->sceneObject())["components"][0]["tiles"];
  EXPECT_EQ(tiles, Json::parse(R"([{"x": 0, "y": 0, "name": "floor"}, {"x": 0, "y": 1, "name": "wall", "sprite": "wall"}])"));

  // Read back, the name finds the published sprite; a number is no sprite name in a file.
  tiles.push_back(Json::parse(R"({"x": 5, "y": 5, "sprite": 0})"));
  Json tree = {{"name", "Built"}, {"components", Json::array({Json{{"type", "TileMap"}, {"tiles", tiles}}})}};
  SceneObject* built = BuildObjectTree(tree, nullptr);
  ASSERT_NE(built, nullptr);
  TileMap* loaded = built->GetComponent<TileMap>();
  ASSERT_EQ(loaded->tileCount(), 2);
  EXPECT_EQ(loaded->GetTile({0, 1})->sprite.Get(), wall);
  EXPECT_EQ(loaded->GetTile({0, 0})->sprite.Get(), nullptr);
  // Entries are numbered from zero, so the appended third entry is reported as 2.
  EXPECT_EQ(log.Count("TileMap Built: tile entry 2 is not {x, y, name}; skipped"), 1);
}

}  // namespace
