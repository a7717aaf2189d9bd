#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ui/ui_layout_horizontal.h"
#include "ui_layout_fixture.h"

using namespace engine;

namespace {

class UILayoutHorizontalTest : public ui_kit_test::LayoutTest {
 protected:
  // A 450 x 300 viewport with cells 100 wide and 10 apart.
  host::UILayoutHorizontal* Make(int count) {
    auto* layout = MakeList<host::UILayoutHorizontal>(450, 300);
    layout->spacing = 10;
    layout->set_ItemRenderer(itemTemplate);
    layout->SetDataCount(count);
    Step();
    return layout;
  }
  void ExpectShownAt(float left, int count) {
    const float line = 110;
    int first = static_cast<int>(std::floor(left / line));
    int last = std::min(count - 1, static_cast<int>(std::ceil((left + 450) / line)) - 1);
    ExpectShown(std::max(0, first), last, [line](int i) { return Vector2(static_cast<float>(i) * line, 0); });
  }
};

TEST_F(UILayoutHorizontalTest, CountsAnchorsAndBounds) {
  auto* layout = Make(2);
  ASSERT_EQ(layout->children().size(), 6u);  // ceil(450 / 110) + 1
  EXPECT_EQ(ActiveRows().size(), 2u);
  EXPECT_EQ(layout->children()[3]->anchoredPosition(), Vector2(330, 0));
  EXPECT_EQ(layout->children()[3]->pivot(), Vector2(0, 0.5f));
  EXPECT_EQ(Content()->anchorMin(), Vector2(0, 0.5f));
  EXPECT_FALSE(scroll->vertical());
  EXPECT_TRUE(scroll->horizontal());
  EXPECT_FLOAT_EQ(Content()->sizeDelta().x, 210);  // 2 x 110 - 10
  EXPECT_EQ(updates, (std::vector<int>{1, 2}));
}

TEST_F(UILayoutHorizontalTest, RowsAreRecycledBothWaysThroughALongList) {
  Make(200);
  for (float x = 0; x <= 3000; x += 41) {
    SCOPED_TRACE(x);
    ScrollTo({-x, 0});
    ExpectShownAt(x, 200);
  }
  for (float x = 3000; x >= 0; x -= 67) {
    SCOPED_TRACE(x);
    ScrollTo({-x, 0});
    ExpectShownAt(x, 200);
  }
  scroll->SetPosition(1, 0);  // the far end in one jump
  Step();
  ExpectShownAt(200 * 110 - 10 - 450, 200);
  EXPECT_EQ(created.size(), 6u);
}

}  // namespace
