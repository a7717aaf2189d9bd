/*
 * Checks how a component passes its order on to whatever draws the object. For a UI object it adds
 * a canvas that overrides sorting, plus a raycaster; otherwise it writes the order to the active
 * renderers below it. The order is applied on enabling and again on the first frame, so the tests
 * change it between those moments.
 */
#include "ui/ui_depth.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/world/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class UIDepthTest : public testing_support::EngineTest {};

TEST_F(UIDepthTest, AUIObjectGetsACanvasAndARaycaster) {
  auto* root = engine::SceneObject::Create("Canvas", nullptr, true);
  root->AddComponent<engine::Canvas>()->set_sortingOrder(7);
  auto* o = engine::SceneObject::Create("Panel", root->transform(), true);
  o->AddComponent<UIDepth>();
  auto* canvas = o->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting());
  // The test sets no order, so 2 is the default; the root canvas's 7 is not inherited.
  EXPECT_EQ(canvas->sortingOrder(), 2);
  EXPECT_EQ(o->GetComponents<engine::GraphicRaycaster>().size(), 1u);
  Step();  // again on the first frame: nothing is added twice
  EXPECT_EQ(o->GetComponents<engine::Canvas>().size(), 1u);
  EXPECT_EQ(o->GetComponents<engine::GraphicRaycaster>().size(), 1u);
}

TEST_F(UIDepthTest, EveryEnablingAppliesTheOrder) {
  auto* o = engine::SceneObject::Create("Panel", nullptr, true);
  auto* depth = o->AddComponent<UIDepth>();
  depth->order = 9;  // set after the first enabling: the first frame applies it
  Step();
  EXPECT_EQ(o->GetComponent<engine::Canvas>()->sortingOrder(), 9);
  depth->order = 4;
  // Changing the field later has no effect until the next enabling, hence the switch off and on.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(o->GetComponent<engine::Canvas>()->sortingOrder(), 4);
}

TEST_F(UIDepthTest, WorldObjectsSortTheirActiveRenderers) {
  // Built inactive with its fields set before the first enabling, as a scene load does.
  auto* o = engine::SceneObject::Create("Effect");
  // Adding the component to an active object would enable it while isUI still holds its default,
  // and a canvas would be added.
  o->SetActive(false);
  auto* own = o->AddComponent<engine::SpriteRenderer>();
  auto* hiddenObject = engine::SceneObject::Create("Hidden", o->transform());
  auto* hidden = hiddenObject->AddComponent<engine::SpriteRenderer>();
  hiddenObject->SetActive(false);
  auto* depth = o->AddComponent<UIDepth>();
  depth->isUI = false;
  depth->order = 3;
  o->SetActive(true);
  EXPECT_EQ(own->sortingOrder(), 3);
  Step();
  EXPECT_EQ(own->sortingOrder(), 3);
  // Its object stays inactive when the parent is activated, so it is passed over.
  EXPECT_EQ(hidden->sortingOrder(), 0);
  EXPECT_EQ(o->GetComponent<engine::Canvas>(), nullptr);
}

}  // namespace
}  // namespace host
