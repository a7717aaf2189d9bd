/*
 * Checks a sprite renderer's world bounds, colour and sorting layer. The bounds test changes one
 * renderer step by step, so each expected box builds on the flips and transform set before it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/world/sorting_layer.h"
#include "engine/world/sprite_renderer.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using SpriteRendererTest = testing_support::EngineTest;

// Compares x and y only; z is ignored.
void ExpectBox(const Bounds& b, Vector3 min, Vector3 max) {
  EXPECT_NEAR(b.min().x, min.x, 1e-4f);
  EXPECT_NEAR(b.min().y, min.y, 1e-4f);
  EXPECT_NEAR(b.max().x, max.x, 1e-4f);
  EXPECT_NEAR(b.max().y, max.y, 1e-4f);
}

TEST_F(SpriteRendererTest, BoundsFollowSpritePivotFlipAndTransform) {
  Texture tex(64, 32);
  // 64 x 32 texels at 32 texels a unit: 2 x 1 units, pivot a quarter in from the left.
  Sprite sprite(Ref<Texture>(&tex), {0, 0, 64, 32}, {0.25f, 0}, 32);
  SceneObject* o = SceneObject::Create("s");
  auto* r = o->AddComponent<SpriteRenderer>();
  // Without a sprite the bounds are an empty box at the object's position.
  ExpectBox(r->bounds(), {0, 0, 0}, {0, 0, 0});
  r->set_sprite(&sprite);
  ExpectBox(r->bounds(), {-0.5f, 0, 0}, {1.5f, 1, 0});
  r->set_flipX(true);
  // Flipping mirrors about the pivot, not about the sprite's middle, so -0.5 to 1.5 becomes -1.5
  // to 0.5.
  ExpectBox(r->bounds(), {-1.5f, 0, 0}, {0.5f, 1, 0});
  r->set_flipY(true);
  ExpectBox(r->bounds(), {-1.5f, -1, 0}, {0.5f, 0, 0});
  r->set_flipX(false);
  r->set_flipY(false);
  o->transform()->set_position({10, 5, 0});
  o->transform()->set_localScale({2, 3, 1});
  // Scale applies around the pivot before the move: x runs from 10 - 0.5 * 2 = 9 to 10 + 1.5 * 2 =
  // 13, and y from 5 to 5 + 1 * 3 = 8.
  ExpectBox(r->bounds(), {9, 5, 0}, {13, 8, 0});
  o->transform()->set_localScale({1, 1, 1});
  o->transform()->set_localRotation(90);
  // A quarter turn swaps the extents: the sprite's height now reaches from x = 10 back to 9, and
  // its width runs from y = 5 - 0.5 to 5 + 1.5.
  ExpectBox(r->bounds(), {9, 4.5f, 0}, {10, 6.5f, 0});
}

TEST_F(SpriteRendererTest, ColourAlphaAndSortingLayers) {
  auto* r = SceneObject::Create("s")->AddComponent<SpriteRenderer>();
  EXPECT_EQ(r->color(), Color::white());
  r->set_color({1, 0.5f, 0.25f, 1});
  r->set_alpha(0.5f);
  EXPECT_EQ(r->color(), Color(1, 0.5f, 0.25f, 0.5f));
  EXPECT_EQ(r->sortingLayerName(), "Default");
  EXPECT_EQ(r->sortingLayerID(), 0);
  r->set_sortingLayerName("Characters");
  int id = SortingLayer::NameToID("Characters");
  EXPECT_GT(id, 0);
  EXPECT_EQ(r->sortingLayerID(), id);
  // No layer has this ID, so the name reads as the default layer.
  r->set_sortingLayerID(9999);
  EXPECT_EQ(r->sortingLayerName(), "Default");
  r->set_sortingLayerID(id);
  EXPECT_EQ(r->sortingLayerName(), "Characters");
  r->set_enabled(false);
  EXPECT_FALSE(r->IsActiveAndEnabled());
}

}  // namespace
