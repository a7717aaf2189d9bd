/*
 * Runs scripts against world components: tile maps, the camera, 2D colliders, particles and sprite
 * renderers. Objects are created in C++ and reach Lua either as globals or through lookups such as
 * Camera.main and Physics2D.OverlapPoint. Script asserts check what Lua sees, and the C++
 * expectations check what the engine kept.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/world/box_collider_2d.h"
#include "engine/world/camera.h"
#include "engine/world/particle_system.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/tile_map.h"
#include "englua_fixture.h"

using namespace engine;

namespace {

class WorldLuaTest : public englua_test::EngineLuaTest {};

TEST_F(WorldLuaTest, TileMapCellsBoundsAndBlocksFromScripts) {
  auto* map = SceneObject::Create("Ground")->AddComponent<TileMap>();
  SetGlobal("map", map);
  SetGlobal("grass", MakeSprite("grass", 16, 16, Rect(0, 0, 16, 16)));
  // Upper bounds are exclusive: tiles at x 1 and 3 in row 2 give x from 1 to 4 and y from 2 to 3,
  // a block of 3 cells. The empty middle cell is false rather than nil, because a nil hole would
  // make the length of a Lua list unreliable.
  Run(R"(
    map:SetTile({x = 1, y = 2}, Tile.New("grass", grass))
    map:SetTile({x = 3, y = 2, z = 0}, Tile.New("wall", nil))
    assert(map:HasTile({x = 1, y = 2}) and not map:HasTile({x = 2, y = 2}))
    assert(map:GetTile({x = 1, y = 2}).sprite == grass)
    assert(map:GetTile({x = 2, y = 2}) == nil)

    local b = map.cellBounds
    assert(b.xMin == 1 and b.xMax == 4 and b.yMin == 2 and b.yMax == 3, b.xMin .. " " .. b.xMax)
    local block = map:GetTilesBlock(b)
    assert(#block == 3)
    assert(block[1].name == "grass" and block[2] == false and block[3].name == "wall")

    map:SetTile({x = 3, y = 2}, nil)
    assert(map.tileCount == 1)
    local c = map:WorldToCell({x = 1.5, y = 2.5, z = 0})
    assert(c.x == 1 and c.y == 2)
  )");
  EXPECT_EQ(map->tileCount(), 1);
  EXPECT_EQ(map->GetTile({1, 2})->name, "grass");
  // Bounds with no width hold no cells, so the block is an empty list despite a height of 5.
  EXPECT_EQ(Eval<int>("#map:GetTilesBlock(BoundsInt.New(0, 0, 0, 0, 5, 1))"), 0);
}

TEST_F(WorldLuaTest, CameraMapsScreenPointsAndCollidersAnswerPointQueries) {
  eng().app().screen.width = 200;
  eng().app().screen.height = 100;
  auto* camObject = SceneObject::Create("Main Camera");
  // The script finds the camera through Camera.main, which depends on this tag.
  camObject->set_tag(Camera::kMainCameraTag);
  auto* cam = camObject->AddComponent<Camera>();
  cam->set_orthographicSize(5);
  auto* box = SceneObject::Create("Crate");
  box->transform()->set_position({3, 1, 0});
  box->AddComponent<BoxCollider2D>()->set_size({2, 2});
  // An orthographic size of 5 is half the view height, so 100 pixels show 10 units, 10 pixels
  // each. World x 5 therefore lands at 100 + 50 = 150. The crate, centred on (3, 1) with size 2,
  // covers x 2 to 4 and y 0 to 2, which puts (2.1, 0.1) just inside its corner.
  Run(R"(
    local cam = Camera.main
    assert(cam.orthographicSize == 5 and cam.aspect == 2)
    local w = cam:ScreenToWorldPoint({x = 100, y = 50, z = 10})
    assert(w.x == 0 and w.y == 0, w.x .. "," .. w.y)
    local s = cam:WorldToScreenPoint({x = 5, y = 0, z = 0})
    assert(s.x == 150 and s.y == 50, s.x .. "," .. s.y)

    local hit = Physics2D.OverlapPoint({x = 3.5, y = 1.5})
    assert(hit ~= nil and hit.sceneObject.name == "Crate" and hit.size.x == 2)
    assert(Physics2D.OverlapPoint({x = 0, y = 0}) == nil)
    assert(hit:OverlapPoint({x = 2.1, y = 0.1}))
    assert(hit.bounds.size.x == 2 and hit.bounds.center.x == 3)
  )");
}

TEST_F(WorldLuaTest, ScriptsDriveParticlesAndSpriteRenderers) {
  auto* o = SceneObject::Create("Sparks");
  auto* particles = o->AddComponent<ParticleSystem>();
  auto* renderer = SceneObject::Create("Coin")->AddComponent<SpriteRenderer>();
  SetGlobal("ps", particles);
  SetGlobal("coin", renderer);
  Run(R"(
    local m = ps.mainModule
    m.loop = false
    m.duration = 1
    ps.mainModule = m
    ps:Stop(true, ParticleSystem.StopBehavior.StopEmittingAndClear)
    assert(ps.isStopped)
    ps:Play()
    assert(ps.isPlaying and ps.renderer ~= nil)
    coin.alpha = 0.25
    coin.flipX = true
    coin.sortingLayerName = "Front"
    coin.sortingOrder = 3
  )");
  EXPECT_FALSE(particles->main().loop);
  // Ten frames of 0.05 make 0.5 seconds, within the duration of 1, so the system, which no longer
  // loops, has not run out yet.
  StepFrames(10, 0.05);
  EXPECT_GT(Eval<int>("ps.particleCount"), 0);
  // Stopping before clearing keeps new particles from being emitted after the clear.
  Run("ps:Stop(); ps:Clear()");
  EXPECT_EQ(particles->particleCount(), 0);
  EXPECT_FLOAT_EQ(renderer->color().a, 0.25f);
  EXPECT_TRUE(renderer->flipX());
  EXPECT_EQ(renderer->sortingLayerName(), "Front");
  // The name set by the script is turned into an ID and back, which checks that both lookups
  // agree.
  EXPECT_EQ(Eval<std::string>("SortingLayer.IDToName(coin.sortingLayerID)"), "Front");
}

}  // namespace
