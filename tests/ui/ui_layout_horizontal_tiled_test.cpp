#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ui/ui_layout_horizontal_tiled.h"
#include "ui_layout_fixture.h"

using namespace engine;

namespace {

class UILayoutHorizontalTiledTest : public ui_kit_test::LayoutTest {
 protected:
  // A 450 x 300 viewport, 2 rows of 100 x 100 cells spaced (20, 10).
  host::UILayoutHorizontalTiled* Make(int count) {
    auto* layout = MakeList<host::UILayoutHorizontalTiled>(450, 300);
    layout->spacing = {20, 10};
    layout->set_ItemRenderer(itemTemplate);
    layout->SetDataCount(count);
    Step();
    return layout;
  }
  static Vector2 PositionOf(int i) { return {static_cast<float>(i / 2) * 120, -static_cast<float>(i % 2) * 110}; }
  void ExpectShownAt(float left, int count) {
    int firstLine = std::max(0, static_cast<int>(std::floor(left / 120)));
    int lastLine = static_cast<int>(std::ceil((left + 450) / 120)) - 1;
    ExpectShown(firstLine * 2, std::min(count - 1, lastLine * 2 + 1), PositionOf);
  }
};

TEST_F(UILayoutHorizontalTiledTest, CountsBoundsAndPlaces) {
  auto* layout = Make(5);
  ASSERT_EQ(layout->children().size(), 10u);  // 2 x (ceil(450 / 120) + 1)
  EXPECT_EQ(ActiveRows().size(), 5u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(layout->children()[static_cast<size_t>(i)]->anchoredPosition(), PositionOf(i));
  EXPECT_FLOAT_EQ(Content()->sizeDelta().x, 340);  // ceil(5 / 2) x 120 - 20
  EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 210);  // 2 x 110 - 10
  EXPECT_TRUE(scroll->horizontal());
}

TEST_F(UILayoutHorizontalTiledTest, WholeColumnsAreRecycledThroughALongGrid) {
  Make(99);
  for (float x = 0; x <= 4000; x += 59) {
    SCOPED_TRACE(x);
    ScrollTo({-x, 0});
    ExpectShownAt(x, 99);
  }
  for (float x = 4000; x >= 0; x -= 31) {
    SCOPED_TRACE(x);
    ScrollTo({-x, 0});
    ExpectShownAt(x, 99);
  }
}

}  // namespace
