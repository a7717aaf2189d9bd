/*
 * Checks a vertical scroll view: the normalised position, change reports, dragging with inertia,
 * and the elastic and clamped limits. The fixture puts tall content in a small viewport and
 * records each reported position. Tests either set the content's position directly or drag it with
 * the simulated pointer, then step frames, because reports, inertia and the limits take effect
 * while a frame runs.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A 100 x 100 viewport at (100, 100) on screen with a 100 x 300 content anchored to its top.
class ScrollRectTest : public ui_test::UiTest {
 protected:
  ScrollRectTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* view = MakeImage(canvas->transform(), "Scroll", 100, 100, 100, 100)->sceneObject();
    scroll = view->AddComponent<ScrollRect>();
    auto* c = SceneObject::Create("Content", view->transform(), true);
    content = c->rect();
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    // With pivot and anchors on the top edge, an anchored y of 0 lines up the tops, and larger
    // values scroll down the content. The range is 300 - 100 = 200.
    content->set_pivot({0, 1});
    content->set_sizeDelta({0, 300});
    content->set_anchoredPosition({0, 0});
    scroll->set_content(content);
    scroll->set_horizontal(false);
    scroll->onValueChanged.AddListener([this](Vector2 v) { reports.push_back(v); });
  }
  ScrollRect* scroll;
  UiRect* content;
  std::vector<Vector2> reports;
};

TEST_F(ScrollRectTest, NormalisedPositionFollowsTheContent) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top edges together
  scroll->set_verticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  // A quarter of the way up from the bottom is (1 - 0.25) * 200 = 150.
  scroll->set_verticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.25f);
  // Content no larger than the view reads 0, or 1 once pushed below the view's bottom.
  content->set_sizeDelta({0, 50});
  content->set_anchoredPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  content->set_anchoredPosition({0, -10});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, ChangesAreReportedInLateUpdate) {
  // The first frame may report the starting position, so it is run and cleared before counting.
  Step();
  reports.clear();
  scroll->set_verticalNormalizedPosition(0.5f);
  EXPECT_TRUE(reports.empty());
  Step();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0].y, 0.5f);
  Step();
  EXPECT_EQ(reports.size(), 1u);  // nothing moved
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAndInertiaCarriesOn) {
  Step();
  Down({150, 120});
  Move({150, 150});  // past the threshold: the drag begins here
  Move({150, 190});
  EXPECT_TRUE(scroll->dragging());
  // The content follows from where the drag began, not from the press: 190 - 150 = 40, while the
  // press was at 120.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 40);
  Move({150, 220});
  Up({150, 220});
  EXPECT_FALSE(scroll->dragging());
  float released = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 0);
  // The pointer is up, so further movement can come only from the remaining velocity.
  Step();
  EXPECT_GT(content->anchoredPosition().y, released);
  scroll->StopMovement();
  EXPECT_EQ(scroll->velocity(), Vector2::zero());
  float stopped = content->anchoredPosition().y;
  Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, stopped);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndClampedStaysInside) {
  content->set_anchoredPosition({0, -50});  // pulled down past the top
  // The movement type has not been set, so this shows the default springing back; the spring
  // closes in gradually, hence the tolerance.
  StepFrames(120);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

  scroll->set_movementType(ScrollRect::MovementType::Clamped);
  // 260 is 60 past the end of the range, and one frame brings it back to 200.
  content->set_anchoredPosition({0, 260});
  Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
}

}  // namespace
