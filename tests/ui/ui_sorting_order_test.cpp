/*
 * Places objects under a canvas of order 5 and checks the sorting order they end up with, which is
 * that canvas's order plus orderInParent. An object with its own canvas has the order set there,
 * otherwise the sprite renderers on it and its active children take it. The order is applied on
 * the first frame, and a later change to orderInParent needs Reset.
 */
#include "ui/ui_sorting_order.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/world/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class UISortingOrderTest : public testing_support::EngineTest {
 protected:
  UISortingOrderTest() {
    auto* root = engine::SceneObject::Create("Canvas", nullptr, true);
    root->AddComponent<engine::Canvas>()->set_sortingOrder(5);
    // The panel has no canvas, so the search for one has to go on past the direct parent.
    panel = engine::SceneObject::Create("Panel", root->transform(), true);
  }
  engine::SceneObject* panel;
};

TEST_F(UISortingOrderTest, AnOwnCanvasSortsAboveTheCanvasAbove) {
  auto* o = engine::SceneObject::Create("Popup", panel->transform(), true);
  auto* canvas = o->AddComponent<engine::Canvas>();
  o->AddComponent<UISortingOrder>();
  Step();
  // A nested canvas has to override sorting for its own order to count.
  EXPECT_TRUE(canvas->overrideSorting());
  // orderInParent was left at its default of 1: 5 + 1.
  EXPECT_EQ(canvas->sortingOrder(), 6);
}

TEST_F(UISortingOrderTest, RenderersOfActiveChildrenTakeTheOrder) {
  auto* o = engine::SceneObject::Create("Effect", panel->transform());
  auto* own = o->AddComponent<engine::SpriteRenderer>();
  auto* child = engine::SceneObject::Create("Child", o->transform())->AddComponent<engine::SpriteRenderer>();
  auto* hiddenObject = engine::SceneObject::Create("Hidden", o->transform());
  auto* hidden = hiddenObject->AddComponent<engine::SpriteRenderer>();
  hiddenObject->SetActive(false);
  // Set before the first frame, when the order is applied: 5 + 3 = 8 for the object and its active
  // child.
  o->AddComponent<UISortingOrder>()->orderInParent = 3;
  Step();
  EXPECT_EQ(own->sortingOrder(), 8);
  EXPECT_EQ(child->sortingOrder(), 8);
  // The inactive child was passed over and keeps its 0.
  EXPECT_EQ(hidden->sortingOrder(), 0);
}

TEST_F(UISortingOrderTest, NothingWithoutACanvasAboveOrAParent) {
  // Two ways to have nothing to build on: Lone has a canvas but no parent, and Sprite has a parent
  // but no canvas above it.
  auto* lone = engine::SceneObject::Create("Lone", nullptr, true);
  auto* canvas = lone->AddComponent<engine::Canvas>();
  canvas->set_sortingOrder(2);
  lone->AddComponent<UISortingOrder>();
  auto* world = engine::SceneObject::Create("World");
  auto* renderer = engine::SceneObject::Create("Sprite", world->transform())->AddComponent<engine::SpriteRenderer>();
  renderer->sceneObject()->AddComponent<UISortingOrder>();
  Step();
  EXPECT_FALSE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 2);
  EXPECT_EQ(renderer->sortingOrder(), 0);
}

TEST_F(UISortingOrderTest, ResetAppliesAgain) {
  auto* o = engine::SceneObject::Create("Popup", panel->transform(), true);
  auto* canvas = o->AddComponent<engine::Canvas>();
  auto* sorting = o->AddComponent<UISortingOrder>();
  Step();
  sorting->orderInParent = 10;
  sorting->Reset();
  // 5 + 10, counted from the canvas above. The 6 set on the first frame is not built upon, so
  // repeated calls do not add up.
  EXPECT_EQ(canvas->sortingOrder(), 15);
}

}  // namespace
}  // namespace host
