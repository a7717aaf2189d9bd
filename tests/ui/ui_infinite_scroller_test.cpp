#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "ui/ui_infinite_scroller.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

class UIInfiniteScrollerTest : public ui_kit_test::KitTest {};

TEST_F(UIInfiniteScrollerTest, MovesLeftAndJumpsBackByItsWidthAfterAFullWidth) {
  auto* go = SceneObject::Create("Clouds", nullptr, true);
  go->rect()->set_sizeDelta({40, 30});
  auto* scroller = go->AddComponent<host::UIInfiniteScroller>();
  scroller->speed = {10, 0};
  StepFrames(4, 0.25);
  EXPECT_FLOAT_EQ(go->rect()->anchoredPosition().x, -10);
  StepFrames(12, 0.25);
  EXPECT_FLOAT_EQ(go->rect()->anchoredPosition().x, -40);  // a full width: not past it yet
  Step(0.25);
  EXPECT_FLOAT_EQ(go->rect()->anchoredPosition().x, -2.5f);
  EXPECT_FLOAT_EQ(go->rect()->anchoredPosition().y, 0);
}

TEST_F(UIInfiniteScrollerTest, MovesUpWithPositiveSpeedAndStopsWhenAsked) {
  auto* go = SceneObject::Create("Rain", nullptr, true);
  go->rect()->set_sizeDelta({40, 30});
  auto* scroller = go->AddComponent<host::UIInfiniteScroller>();
  SetGlobal("S", scroller);
  Run("S.speed = {x = 0, y = -20}");  // moving down
  StepFrames(6, 0.25);
  EXPECT_FLOAT_EQ(go->rect()->anchoredPosition().y, -30);
  Step(0.25);
  EXPECT_FLOAT_EQ(go->rect()->anchoredPosition().y, -5);
  Run("S:Stop()");
  Step(0.25);
  EXPECT_FLOAT_EQ(go->rect()->anchoredPosition().y, -5);
  Run("S:Play()");
  Step(0.25);
  EXPECT_FLOAT_EQ(go->rect()->anchoredPosition().y, -10);
}

}  // namespace
