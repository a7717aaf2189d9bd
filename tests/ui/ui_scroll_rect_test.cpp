/*
 * Covers what the widget adds to a plain scroll view: a script call that moves one axis by a
 * normalized position, and copying by Instantiate. The bounds are read right after the call with
 * no Step between, so SetPosition must measure them itself.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/scene_loader.h"
#include "ui/ui_scroll_rect.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

class UIScrollRectTest : public ui_kit_test::KitTest {
 protected:
  UIScrollRectTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    view = MakeRect(canvas->transform(), "View", 0, 0, 100, 100);
    scroll = view->AddComponent<host::UIScrollRect>();
    content = SceneObject::Create("Content", view->transform(), true)->rect();
    // Anchored and pivoted at the top left, so a positive y scrolls down and a negative x scrolls
    // right. Of the 300 x 500 content, 200 x 400 is hidden.
    content->set_anchorMin({0, 1});
    content->set_anchorMax({0, 1});
    content->set_pivot({0, 1});
    content->set_sizeDelta({300, 500});
    scroll->set_content(content);
  }
  SceneObject* view;
  host::UIScrollRect* scroll;
  UiRect* content;
};

TEST_F(UIScrollRectTest, SetPositionMovesOneAxisAndMeasuresTheBoundsAtOnce) {
  SetGlobal("S", scroll);
  // The second argument picks the axis, 0 for x and 1 for y. Vertical positions count from the
  // bottom, so 0.25 leaves 0.75 of the way down from the top.
  Run("S:SetPosition(0.25, 1)");
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);  // 0.75 of the 400 hidden
  EXPECT_FLOAT_EQ(scroll->contentBounds().min.y, -100);
  Run("S:SetPosition(1, 0)");
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200);
  EXPECT_FLOAT_EQ(scroll->contentBounds().min.x, -200);
  // Moving x has left the vertical position where the first call put it.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
}

TEST_F(UIScrollRectTest, ATemplateCopyKeepsTheScrollViewSettings) {
  scroll->set_vertical(false);
  scroll->set_elasticity(0.5f);
  SceneObject* copy = Instantiate(view, nullptr);
  auto* copied = copy->GetComponent<host::UIScrollRect>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->vertical());
  EXPECT_FLOAT_EQ(copied->elasticity(), 0.5f);
  ASSERT_NE(copied->content(), nullptr);
  // The copy must point to its own content child; keeping the original's would make it scroll the
  // wrong view.
  EXPECT_EQ(copied->content()->sceneObject()->transform()->parent(), copy->transform());
}

}  // namespace
