#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "ui/ui_layout_vertical.h"
#include "ui_layout_fixture.h"

using namespace engine;

namespace {

class UILayoutVerticalTest : public ui_kit_test::LayoutTest {
 protected:
  // A 300 x 450 viewport with rows of 100 (spacing 0) unless a test changes them.
  host::UILayoutVertical* Make(int count, float spacing = 0) {
    auto* layout = MakeList<host::UILayoutVertical>(300, 450);
    layout->spacing = spacing;
    layout->set_ItemRenderer(itemTemplate);
    layout->SetDataCount(count);
    Step();
    return layout;
  }
  // Rows that should be seen with the content at anchored y = top.
  void ExpectShownAt(float top, int count, float line = 100) {
    int first = static_cast<int>(std::floor(top / line));
    int last = std::min(count - 1, static_cast<int>(std::ceil((top + 450) / line)) - 1);
    ExpectShown(std::max(0, first), last, [line](int i) { return Vector2(0, -static_cast<float>(i) * line); });
  }
};

TEST_F(UILayoutVerticalTest, MakesTheRowsThatFitPlusOneAndShowsOnlyTheData) {
  auto* layout = Make(3);
  ASSERT_EQ(layout->children().size(), 6u);  // ceil(450 / 100) + 1
  EXPECT_EQ(created.size(), 6u);
  EXPECT_EQ(ActiveRows().size(), 3u);
  EXPECT_EQ(updates, (std::vector<int>{1, 2, 3}));  // rows past the data are not reported
  for (int i = 0; i < 6; ++i) {
    UiRect* row = layout->children()[static_cast<size_t>(i)].Get();
    EXPECT_EQ(row->anchoredPosition(), Vector2(0, -100.0f * static_cast<float>(i)));
    EXPECT_EQ(row->pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(row->anchorMin(), Vector2(0.5f, 1));
  }
  EXPECT_EQ(Content()->pivot(), Vector2(0.5f, 1));
  EXPECT_EQ(Content()->anchorMax(), Vector2(0.5f, 1));
  EXPECT_TRUE(scroll->vertical());
  EXPECT_FALSE(scroll->horizontal());
  EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 300);
}

TEST_F(UILayoutVerticalTest, ContentHeightCountsSpacingBetweenRowsAndThePadding) {
  auto* layout = MakeList<host::UILayoutVertical>(300, 450);
  layout->spacing = 10;
  layout->padding = {3, 4, 5, 5};
  Content()->set_sizeDelta({240, 0});
  layout->set_ItemRenderer(itemTemplate);
  layout->SetDataCount(10);
  Step();
  EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 1100);  // 10 x 110 + 5 + 5 - 10
  EXPECT_FLOAT_EQ(Content()->sizeDelta().x, 240);  // width kept
  // Rows start below the top padding, shifted by the left padding.
  EXPECT_EQ(layout->children()[1]->anchoredPosition(), Vector2(3, -115));
  layout->SetDataCount(0);
  EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 0);  // 0 + 5 + 5 - 10
  layout->padding = {};
  layout->SetDataCount(10);
  EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 1090);  // ten rows, nine gaps
}

TEST_F(UILayoutVerticalTest, RowsAreRecycledWhileScrollingThroughALongList) {
  auto* layout = Make(100);
  ASSERT_EQ(layout->children().size(), 6u);
  for (float y = 0; y <= 2000; y += 37) {
    SCOPED_TRACE(y);
    ScrollTo({0, y});
    ExpectShownAt(y, 100);
  }
  for (float y = 2000; y >= 0; y -= 53) {
    SCOPED_TRACE(y);
    ScrollTo({0, y});
    ExpectShownAt(y, 100);
  }
  EXPECT_EQ(created.size(), 6u);  // never more rows
}

TEST_F(UILayoutVerticalTest, AJumpToTheEndOfALongListMovesRowsAsFarAsNeeded) {
  Make(1000);
  scroll->SetPosition(0, 1);  // bottom of the list
  EXPECT_FLOAT_EQ(Content()->anchoredPosition().y, 100000 - 450);
  Step();
  ExpectShownAt(100000 - 450, 1000);
  scroll->SetPosition(1, 1);
  Step();
  ExpectShownAt(0, 1000);
}

TEST_F(UILayoutVerticalTest, AShortListNeverMovesItsRows) {
  auto* layout = Make(3);
  std::vector<Vector2> before;
  for (const auto& r : layout->children()) before.push_back(r->anchoredPosition());
  updates.clear();
  for (float y : {-50.0f, 30.0f, 120.0f, 0.0f}) ScrollTo({0, y});
  std::vector<Vector2> after;
  for (const auto& r : layout->children()) after.push_back(r->anchoredPosition());
  EXPECT_EQ(after, before);
  EXPECT_TRUE(updates.empty());
}

TEST_F(UILayoutVerticalTest, ClearHidesEveryRowWithoutMovingOrRebindingOne) {
  auto* layout = Make(50);
  ScrollTo({0, 330});
  std::vector<Vector2> before;
  for (const auto& r : layout->children()) before.push_back(r->anchoredPosition());
  updates.clear();
  layout->Clear();
  EXPECT_EQ(layout->DataCount(), 0);
  EXPECT_TRUE(ActiveRows().empty());
  std::vector<Vector2> after;
  for (const auto& r : layout->children()) after.push_back(r->anchoredPosition());
  EXPECT_EQ(after, before);
  EXPECT_TRUE(updates.empty());
  EXPECT_FLOAT_EQ(Content()->anchoredPosition().y, 330);
}

TEST_F(UILayoutVerticalTest, TheSameTemplateKeepsTheRowsAndAnotherMakesThemAgain) {
  auto* layout = Make(4);
  std::vector<Ref<UiRect>> first = layout->children();
  layout->set_ItemRenderer(itemTemplate);
  EXPECT_EQ(created.size(), 6u);
  auto* other = SceneObject::Create("Other", nullptr, true);
  other->SetActive(false);
  layout->set_ItemRenderer(other);
  EXPECT_EQ(created.size(), 12u);
  ASSERT_EQ(layout->children().size(), 6u);
  for (const auto& r : layout->children()) {
    EXPECT_EQ(r->sceneObject()->name(), "Other(Clone)");
    EXPECT_EQ(std::count(first.begin(), first.end(), r), 0);
  }
  EXPECT_EQ(ActiveRows().size(), 4u);  // made active by the data count
  Step();
  for (const auto& old : first) EXPECT_EQ(old, nullptr) << "the old rows are destroyed at the frame's end";
}

TEST_F(UILayoutVerticalTest, RowsComeFromATemplateAssetToo) {
  Template stored("row", Json{{"name", "Stored"}, {"ui", true}, {"active", false}});
  auto* layout = MakeList<host::UILayoutVertical>(300, 250);
  layout->set_ItemRenderer(&stored);
  layout->SetDataCount(2);
  Step();
  ASSERT_EQ(layout->children().size(), 4u);
  EXPECT_EQ(layout->children()[0]->sceneObject()->name(), "Stored(Clone)");
  EXPECT_EQ(ActiveRows().size(), 2u);
  EXPECT_EQ(layout->ItemRenderer(), &stored);
}

TEST_F(UILayoutVerticalTest, DataCountStoresOnlyAndRefreshRebindsInPlace) {
  auto* layout = Make(20);
  ScrollTo({0, 420});
  updates.clear();
  layout->set_DataCount(5);  // stored only
  EXPECT_TRUE(updates.empty());
  EXPECT_EQ(ActiveRows().size(), 6u);
  layout->Refresh();
  // Culled to the first five rows; those standing past the data moved back one ring.
  EXPECT_EQ(ActiveRows().size(), 5u);
  for (UiRect* row : ActiveRows()) {
    int index = bound[row->sceneObject()];
    EXPECT_GE(index, 1);
    EXPECT_LE(index, 5);
    EXPECT_FLOAT_EQ(row->anchoredPosition().y, -100.0f * static_cast<float>(index - 1));
  }
  layout->Rebuild();
  EXPECT_FLOAT_EQ(Content()->anchoredPosition().y, 0);
  EXPECT_EQ(layout->children()[0]->anchoredPosition(), Vector2(0, 0));
}

TEST_F(UILayoutVerticalTest, ScriptsDriveTheListAndGetIndexesFromOne) {
  auto* layout = MakeList<host::UILayoutVertical>(300, 450);
  SetGlobal("LIST", layout);
  SetGlobal("ROW", itemTemplate);
  Run(R"(
    seen = {}
    LIST.onCreate = function(row) made = (made or 0) + 1 end
    LIST.onUpdate = function(row, index) seen[#seen + 1] = index end
    LIST.cellHeight = 150
    LIST.spacing = 0
    LIST.padding = {left = 0, right = 0, top = 10, bottom = 20}
    LIST.ItemRenderer = ROW
    LIST:SetDataCount(2)
    assert(LIST.DataCount == 2 and LIST.ItemRenderer == ROW and LIST.padding.bottom == 20)
  )");
  Step();
  EXPECT_EQ(Eval<int>("made"), 4);  // ceil(450 / 150) + 1
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ' ')"), "1 2");
  EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 330);
  EXPECT_EQ(layout->children()[1]->anchoredPosition(), Vector2(0, -160));
  EXPECT_FALSE(Eval<bool>("pcall(function() LIST.ItemRenderer = LIST end)"));
}

TEST_F(UILayoutVerticalTest, ATemplateCopyKeepsTheLayoutSettings) {
  auto* layout = Make(3, 5);
  layout->padding = {1, 2, 3, 4};
  layout->cellHeight = 80;
  SceneObject* copy = Instantiate(Content()->sceneObject(), nullptr);
  auto* copied = copy->GetComponent<host::UILayoutVertical>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->padding, (host::RectOffset{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(copied->spacing, 5);
  EXPECT_FLOAT_EQ(copied->cellHeight, 80);
}

TEST_F(UILayoutVerticalTest, DestroyingTheLayoutDropsItsCallbacks) {
  auto* layout = Make(30);
  bool called = false;
  auto guard = std::make_shared<int>(0);
  layout->onUpdate = [guard, &called](SceneObject*, int) { called = true; };
  std::weak_ptr<int> watch = guard;
  guard.reset();
  eng().DestroyImmediate(layout);
  EXPECT_TRUE(watch.expired());
  ScrollTo({0, 700});
  EXPECT_FALSE(called);
}

}  // namespace
