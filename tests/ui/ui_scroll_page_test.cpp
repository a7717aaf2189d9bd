/*
 * Swipes and scripted moves turn the pages of a wide scroll view, and the order of its callbacks
 * is recorded in one list. A move changes the current page and reports it at once, while a tween
 * brings the content there later, so positions are compared only after enough frames have run.
 * Pages are numbered from 1 and requests outside the range are clamped. The fixture runs the first
 * frame itself, since the page width, page count and scroll target are taken then.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/services/tween/tween_service.h"
#include "engine/ui/scroll_rect.h"
#include "ui/ui_scroll_page.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

// A 300 x 200 scroll view at (0, 0) on screen whose content is 1000 wide: four pages.
class UIScrollPageTest : public ui_kit_test::KitTest {
 protected:
  UIScrollPageTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    SceneObject* view = MakeImage(canvas->transform(), "Pages", 0, 0, 300, 200)->sceneObject();
    scroll = view->AddComponent<ScrollRect>();
    // Horizontal only and without inertia, so the content moves just by drags and snaps.
    // Unrestricted movement lets it stay beyond its ends, which the outward swipes rely on.
    scroll->set_vertical(false);
    scroll->set_inertia(false);
    scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
    content = SceneObject::Create("Content", view->transform(), true)->rect();
    content->set_anchorMin({0, 0.5f});
    content->set_anchorMax({0, 0.5f});
    content->set_pivot({0, 0.5f});
    content->set_sizeDelta({1000, 200});
    scroll->set_content(content);
    pages = view->AddComponent<UIScrollPageAccess>();
    // The negative markers cannot be mistaken for a page, as pages start at 1.
    pages->onBegin = [this] { events_.push_back(-1); };
    pages->onEnd = [this] { events_.push_back(-2); };
    pages->onFinish = [this](int page) { events_.push_back(page); };
    Step();
  }

  // Lets any snap finish (0.3 s).
  void Settle() { StepFrames(24, 1.0 / 60); }
  // The drag begins at the first move, so the content follows the second half only.
  void Swipe(float dx) {
    Down({150, 100});
    Move({150 + dx / 2, 100});
    Move({150 + dx, 100});
    Up({150 + dx, 100});
  }

  // Adds nothing to the widget. The constructor above can name it because member function bodies
  // see the whole class.
  struct UIScrollPageAccess : host::UIScrollPage {};
  ScrollRect* scroll;
  UiRect* content;
  host::UIScrollPage* pages;
  std::vector<int> events_;  // -1 begin, -2 end, else the page reported
};

TEST_F(UIScrollPageTest, TakesItsPageWidthAndStartOnTheFirstFrame) {
  EXPECT_EQ(pages->target.Get(), scroll);
  EXPECT_FLOAT_EQ(pages->viewWidth, 300);
  // 1000 / 300 is 3.33, and the part page counts as a whole one.
  EXPECT_EQ(pages->PageCount(), 4);
  EXPECT_EQ(pages->currentPage, 1);
  EXPECT_FLOAT_EQ(pages->nextPageThreshold, 100);
  EXPECT_FLOAT_EQ(pages->springStrength, 0.3f);
}

TEST_F(UIScrollPageTest, MoveToPageClampsAndSkipsTheCurrentPage) {
  pages->MoveToPage(9);
  EXPECT_EQ(pages->currentPage, 4);
  EXPECT_EQ(events_, (std::vector<int>{4}));
  Settle();
  // Three pages to the left of the first: -3 x 300.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -900);
  pages->MoveToPage(4);
  pages->MoveToPage(99);
  // Both requests end up at page 4, which is already current, so nothing is reported.
  EXPECT_EQ(events_, (std::vector<int>{4}));
  pages->offset = 20;
  pages->MoveToPage(-3);
  EXPECT_EQ(pages->currentPage, 1);
  pages->MoveToPage(2);
  Settle();
  // The target comes from the page number, -1 x (300 + 20), though the move to page 1 was still
  // under way when this one began.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -320);
  EXPECT_EQ(events_, (std::vector<int>{4, 1, 2}));
}

TEST_F(UIScrollPageTest, ASwipeMustPassTheThresholdToTurnAPage) {
  // The threshold is held against the pointer's travel of 100, not the 50 the content has moved,
  // and must be exceeded.
  Swipe(-100);  // exactly the threshold: back where it was
  EXPECT_EQ(pages->currentPage, 1);
  Settle();
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
  EXPECT_EQ(events_, (std::vector<int>{-1, -2}));
  events_.clear();

  Swipe(-101);
  EXPECT_EQ(pages->currentPage, 2);
  // The new page is reported between the begin and end of the drag.
  EXPECT_EQ(events_, (std::vector<int>{-1, 2, -2}));
  Settle();
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);

  Swipe(101);  // to the right: back a page
  EXPECT_EQ(pages->currentPage, 1);
  Settle();
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
}

TEST_F(UIScrollPageTest, ASwipeOutwardAtTheEndsMovesNothing) {
  const int tweens = TweenService::ActiveCount();
  Swipe(150);  // before the first page
  EXPECT_EQ(pages->currentPage, 1);
  EXPECT_EQ(TweenService::ActiveCount(), tweens);  // no snap back either
  // The content followed only the second half of the swipe: 150 / 2.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 75);
  Settle();
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 75);  // where the drag left it

  pages->MoveToPage(4);
  Settle();
  const float stood = content->anchoredPosition().x;
  Swipe(-150);
  EXPECT_EQ(pages->currentPage, 4);
  Settle();
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, stood - 75);
}

TEST_F(UIScrollPageTest, AbsolutePagesArePlacedFromTheirNumber) {
  pages->isAbsolute = true;
  pages->offset = 10;
  Swipe(-120);  // the content stands at -60 when the swipe ends
  EXPECT_EQ(pages->currentPage, 2);
  EXPECT_FLOAT_EQ(pages->position.x, -310);  // -1 x (300 + 10), not from where it stood
  Settle();
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -310);
  pages->isAbsolute = false;
  Swipe(-130);  // relative: from the position at the drag's start
  // The drag started at -310, and one page of 300 + 10 further is -620. The 65 the content was
  // dragged does not enter into it.
  EXPECT_FLOAT_EQ(pages->position.x, -620);
}

TEST_F(UIScrollPageTest, ScriptsGetTheirCallbacksAndMovePages) {
  SetGlobal("P", pages);
  Run(R"(
    reports = {}
    P.onFinish = function(page) reports[#reports + 1] = page end
    P.onBegin = function() reports[#reports + 1] = 'begin' end
    P.springStrength = 0.1
    P:MoveToPage(3)
  )");
  EXPECT_EQ(Eval<std::string>("table.concat(reports, ' ')"), "3");
  // 10 frames are about 0.17 s, enough for the 0.1 s snap set by the script.
  StepFrames(10, 1.0 / 60);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -600);
  Swipe(-200);
  // The end of the drag leaves no entry, because the script set no handler for it.
  EXPECT_EQ(Eval<std::string>("table.concat(reports, ' ')"), "3 begin 4");
}

}  // namespace
