/*
 * Builds a one-cell-high reel by hand and follows a number as it rolls from the current entry
 * through random digits to the result. Play fills the list of entries, the vertical layout shows
 * them as rows, and a tween moves the content up by one cell per step until the last entry is in
 * view. The widget is set up on its first frame: before it, Clear does nothing and Play fails.
 * Results are read from the texts of the rows standing at known positions.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui/ui_layout_vertical.h"
#include "ui/ui_scroll_number.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

// A 100 x 100 reel: Reel (scroll view) / Viewport / Content (vertical list, cells of 100)
// / Render (the row template, a text).
class UIScrollNumberTest : public ui_kit_test::KitTest {
 protected:
  UIScrollNumberTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    reel = MakeRect(canvas->transform(), "Reel", 0, 0, 100, 100);
    auto* scroll = reel->AddComponent<ScrollRect>();
    // Without inertia no leftover velocity can move the content away from the positions compared
    // below.
    scroll->set_inertia(false);
    auto* viewport = SceneObject::Create("Viewport", reel->transform(), true);
    // Stretched anchors with a zero size delta give the viewport the reel's full 100 x 100.
    viewport->rect()->set_anchorMin({0, 0});
    viewport->rect()->set_anchorMax({1, 1});
    viewport->rect()->set_sizeDelta({0, 0});
    auto* contentObject = SceneObject::Create("Content", viewport->transform(), true);
    content = contentObject->rect();
    scroll->set_content(content);
    scroll->set_viewport(viewport->rect());
    layout = contentObject->AddComponent<host::UILayoutVertical>();
    auto* render = SceneObject::Create("Render", contentObject->transform(), true);
    render->AddComponent<Text>();
    // The template is kept inactive, so it does not show as a row itself.
    render->SetActive(false);
    number = reel->AddComponent<host::UIScrollNumber>();
  }

  // The text of the shown row standing at anchored y.
  std::string TextAt(float y) {
    // Empty slots and hidden rows are passed over. The exact float comparison works because rows
    // stand at whole multiples of 100.
    for (const auto& r : layout->children())
      if (r && r->sceneObject()->activeSelf() && r->anchoredPosition().y == y)
        return r->sceneObject()->GetComponent<Text>()->text();
    return "<none>";
  }

  SceneObject* reel;
  UiRect* content;
  host::UILayoutVertical* layout;
  host::UIScrollNumber* number;
};

TEST_F(UIScrollNumberTest, StartsWithTheSingleEntryDash) {
  EXPECT_EQ(number->count, 20);
  EXPECT_FLOAT_EQ(number->time, 1);
  EXPECT_EQ(number->ease, Ease::OutSine);
  Step();
  EXPECT_EQ(number->entries(), (std::vector<std::string>{"-"}));
  EXPECT_EQ(layout->DataCount(), 1);
  // One entry, yet two row objects: the layout holds one more than the single cell that fits the
  // viewport.
  EXPECT_EQ(layout->children().size(), 2u);
  EXPECT_EQ(TextAt(0), "-");
}

TEST_F(UIScrollNumberTest, PlayRollsThroughRandomDigitsToTheResult) {
  Step();
  bool done = false;
  number->Play("7", [&done] { done = true; });
  const auto& entries = number->entries();
  // The old entry, 19 random digits and the result: count + 1 = 21.
  ASSERT_EQ(entries.size(), 21u);
  EXPECT_EQ(entries.front(), "-");
  EXPECT_EQ(entries.back(), "7");
  for (size_t i = 1; i + 1 < entries.size(); ++i) {
    ASSERT_EQ(entries[i].size(), 1u);
    EXPECT_TRUE(entries[i][0] >= '0' && entries[i][0] <= '9') << entries[i];
  }
  EXPECT_EQ(layout->DataCount(), 21);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  StepFrames(30, 1.0 / 60);
  EXPECT_FALSE(done);
  // At half time OutSine has covered sin(45 degrees), about 0.71 of the way, so about 1414 of
  // 2000.
  EXPECT_GT(content->anchoredPosition().y, 1000);  // eased out: most of the way at half time
  // One frame more than the remaining 30, so that rounding in the summed frame times cannot leave
  // the tween just short of 1 s.
  StepFrames(31, 1.0 / 60);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2000);  // 20 cells, spacing not added
  EXPECT_EQ(TextAt(-2000), "7");
  EXPECT_EQ(TextAt(-1900), entries[19]);
}

TEST_F(UIScrollNumberTest, ClearWorksOnlyAfterTheFirstFrame) {
  number->Clear();  // before the first frame: nothing
  Step();
  auto* scroll = reel->GetComponent<ScrollRect>();
  EXPECT_TRUE(scroll->vertical());
  // An empty callback is accepted.
  number->Play("3", {});
  // 70 frames outlast the 1 s roll, so Clear meets a finished reel.
  StepFrames(70, 1.0 / 60);
  number->Clear();
  EXPECT_FALSE(scroll->vertical());
  EXPECT_EQ(number->entries(), (std::vector<std::string>{"-"}));
  EXPECT_EQ(layout->DataCount(), 1);
  EXPECT_EQ(TextAt(0), "-");
}

TEST_F(UIScrollNumberTest, ScriptsPlayWithACallbackAndPlayBeforeTheFirstFrameFails) {
  SetGlobal("N", number);
  Run("ok = pcall(function() N:Play('1') end)");
  EXPECT_FALSE(Eval<bool>("ok"));
  Step();
  Run("N.count = 3; N.time = 0.5; N.ease = 0; N:Play('9', function() done = true end)");
  // Count 3 gives the dash, two random digits and the 9.
  ASSERT_EQ(number->entries().size(), 4u);
  EXPECT_EQ(number->ease, Ease::Linear);
  StepFrames(15, 1.0 / 60);
  // 15 frames are 0.25 s of the 0.5 s, so 150 of the 300 to travel.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);  // linear: half of 3 cells
  StepFrames(16, 1.0 / 60);
  EXPECT_TRUE(Eval<bool>("done"));
  EXPECT_EQ(TextAt(-300), "9");
}

}  // namespace
