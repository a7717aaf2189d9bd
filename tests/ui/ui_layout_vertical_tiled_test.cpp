#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ui/ui_layout_vertical_tiled.h"
#include "ui_layout_fixture.h"

using namespace engine;

namespace {

class UILayoutVerticalTiledTest : public ui_kit_test::LayoutTest {
 protected:
  // A 300 x 450 viewport, 3 columns of 100 x 100 cells, 0 apart, padding left 5, top 7.
  host::UILayoutVerticalTiled* Make(int count) {
    auto* layout = MakeList<host::UILayoutVerticalTiled>(300, 450);
    layout->columnLimit = 3;
    layout->padding = {5, 0, 7, 0};
    layout->set_ItemRenderer(itemTemplate);
    layout->SetDataCount(count);
    Step();
    return layout;
  }
  static Vector2 PositionOf(int i) {
    return {static_cast<float>(i % 3) * 100 + 5, -static_cast<float>(i / 3) * 100 - 7};
  }
  void ExpectShownAt(float top, int count) {
    int firstLine = std::max(0, static_cast<int>(std::floor((top - 7) / 100)));
    int lastLine = static_cast<int>(std::ceil((top + 450 - 7) / 100)) - 1;
    ExpectShown(firstLine * 3, std::min(count - 1, lastLine * 3 + 2), PositionOf);
  }
};

TEST_F(UILayoutVerticalTiledTest, CountsBoundsAndPlaces) {
  auto* layout = Make(7);
  ASSERT_EQ(layout->children().size(), 18u);  // 3 x (ceil(450 / 100) + 1)
  EXPECT_EQ(ActiveRows().size(), 7u);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(layout->children()[static_cast<size_t>(i)]->anchoredPosition(), PositionOf(i));
  EXPECT_EQ(Content()->pivot(), Vector2(0, 1));
  EXPECT_FLOAT_EQ(Content()->sizeDelta().x, 305);  // 3 x 100 + 5
  EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 307);  // ceil(7 / 3) x 100 + 7
  EXPECT_EQ(updates, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(UILayoutVerticalTiledTest, WholeLinesAreRecycledThroughALongGrid) {
  Make(301);  // 101 lines, the last holding one cell
  for (float y = 0; y <= 2500; y += 43) {
    SCOPED_TRACE(y);
    ScrollTo({0, y});
    ExpectShownAt(y, 301);
  }
  scroll->SetPosition(0, 1);
  Step();
  ExpectShownAt(101 * 100 + 7 - 450, 301);
  for (float y = 101 * 100 + 7 - 450; y >= 0; y -= 97) ScrollTo({0, y});
  ScrollTo({0, 0});
  ExpectShownAt(0, 301);
}

TEST_F(UILayoutVerticalTiledTest, AColumnLimitOfZeroMakesNoRows) {
  auto* layout = MakeList<host::UILayoutVerticalTiled>(300, 450);
  layout->columnLimit = 0;
  layout->set_ItemRenderer(itemTemplate);
  layout->SetDataCount(10);
  Step();
  EXPECT_TRUE(layout->children().empty());
  ScrollTo({0, 100});
}

}  // namespace
