/*
 * Checks how pointer input is turned into events on UI objects. Each test builds a small canvas,
 * moves or presses a simulated pointer, and reads the outcome from click counters or from a
 * recorder log of "object:event" strings. The first half settles which object is hit, by draw
 * order, sorting order, canvas groups and masks. The rest covers what is then sent: enter and
 * exit, press and release, clicks, drags and drops, and how handlers are looked up through
 * parents. Taking the log empties it, so each check sees just the events since the last one.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;
using ui_test::ClickCounter;
using ui_test::Recorder;
using Strings = std::vector<std::string>;

namespace {

class EventSystemTest : public ui_test::UiTest {};

TEST_F(EventSystemTest, ClickGoesToTopMostOfOverlappingImages) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* below = MakeImage(canvas->transform(), "Below", 100, 100, 200, 200)->sceneObject();
  auto* above = MakeImage(canvas->transform(), "Above", 150, 150, 200, 200)->sceneObject();
  auto* belowClicks = below->AddComponent<ClickCounter>();
  auto* aboveClicks = above->AddComponent<ClickCounter>();

  // Below covers 100 to 300 on both axes and Above 150 to 350, so they share 150 to 300.
  Click({200, 200});  // both cover it; the later sibling draws on top
  EXPECT_EQ(aboveClicks->clicks, 1);
  EXPECT_EQ(belowClicks->clicks, 0);

  Click({120, 120});  // only the lower one
  EXPECT_EQ(belowClicks->clicks, 1);

  // Moving Above to the front of the sibling list makes it draw first, which puts it under Below
  // and hands Below the shared area.
  above->transform()->SetAsFirstSibling();
  Click({200, 200});
  EXPECT_EQ(belowClicks->clicks, 2);
  EXPECT_EQ(aboveClicks->clicks, 1);
}

TEST_F(EventSystemTest, ChildDrawsAboveItsParentAndEventsBubbleToHandlers) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* panel = MakeImage(canvas->transform(), "Panel", 0, 0, 400, 400)->sceneObject();
  auto* panelClicks = panel->AddComponent<ClickCounter>();
  // The label has no handler: its click reaches the nearest parent that has one.
  MakeImage(panel->transform(), "Label", 10, 10, 50, 50);
  Click({20, 20});
  EXPECT_EQ(panelClicks->clicks, 1);
  // The raycast result keeps the object that was hit, even though a parent handled the click.
  EXPECT_EQ(events->pointerEventData()->pointerCurrentRaycast.gameObject->name(), "Label");
}

TEST_F(EventSystemTest, CanvasSortingOrderBeatsHierarchyOrder) {
  // The second argument is the sorting order; 5 against 0 has to outweigh the later creation of
  // Back.
  Canvas* front = MakeCanvas("Front", 5);
  Canvas* back = MakeCanvas("Back", 0);  // created later, so later in the hierarchy
  auto* f = MakeImage(front->transform(), "F", 0, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  auto* b = MakeImage(back->transform(), "B", 0, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  Click({50, 50});
  EXPECT_EQ(f->clicks, 1);
  EXPECT_EQ(b->clicks, 0);

  back->set_sortingOrder(6);
  Click({50, 50});
  EXPECT_EQ(b->clicks, 1);
}

TEST_F(EventSystemTest, NestedCanvasWithOverrideSortingAndItsOwnRaycaster) {
  Canvas* root = MakeCanvas("Root");
  auto* layer = MakeRect(root->transform(), "Layer", 0, 0, 720, 1280);
  auto* top = MakeImage(root->transform(), "Top", 0, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  // Inner is a child of Layer, not of the root, so its order against Top is decided by Layer's
  // place until Layer gets a canvas.
  auto* inner = MakeImage(layer->transform(), "Inner", 0, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  // Without its own canvas the layer's image is below "Top" (an earlier sibling).
  Click({50, 50});
  EXPECT_EQ(top->clicks, 1);

  auto* c = layer->AddComponent<Canvas>();
  c->set_overrideSorting(true);
  c->set_sortingOrder(3);
  // A nested canvas without a raycaster takes no hits.
  Click({50, 50});
  // Layer's order of 3 would put Inner on top, yet the root's raycaster does not test graphics of
  // the nested canvas, so Top gets the click again.
  EXPECT_EQ(top->clicks, 2);
  EXPECT_EQ(inner->clicks, 0);

  layer->AddComponent<GraphicRaycaster>();
  Click({50, 50});
  EXPECT_EQ(inner->clicks, 1);
  EXPECT_EQ(top->clicks, 2);
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockRaycastsLetsHitsThrough) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* below = MakeImage(canvas->transform(), "Below", 0, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  auto* group = MakeRect(canvas->transform(), "Group", 0, 0, 100, 100);
  auto* above = MakeImage(group->transform(), "Above", 0, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  auto* cg = group->AddComponent<CanvasGroup>();

  Click({50, 50});
  EXPECT_EQ(above->clicks, 1);
  // The flag on the parent takes Above out of hit testing too, so the click falls through to the
  // earlier sibling.
  cg->set_blocksRaycasts(false);
  Click({50, 50});
  EXPECT_EQ(below->clicks, 1);
  EXPECT_EQ(above->clicks, 1);
  // A disabled group counts for nothing.
  cg->set_enabled(false);
  Click({50, 50});
  EXPECT_EQ(above->clicks, 2);
}

TEST_F(EventSystemTest, RaycastTargetOffAndMasksLimitHits) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* below = MakeImage(canvas->transform(), "Below", 0, 0, 400, 400)->sceneObject()->AddComponent<ClickCounter>();
  Image* viewport = MakeImage(canvas->transform(), "Viewport", 0, 0, 100, 100);
  // Keeps the viewport's own image from taking hits, so each click below lands on either Content
  // or Below.
  viewport->set_raycastTarget(false);
  auto* content = MakeImage(viewport->transform(), "Content", 0, 0, 300, 300)->sceneObject();
  auto* contentClicks = content->AddComponent<ClickCounter>();

  Click({150, 150});  // outside the viewport, inside the unmasked content
  EXPECT_EQ(contentClicks->clicks, 1);
  // The mask limits hits on its children to the viewport's 100 x 100 area, although the viewport
  // is no raycast target itself. Content still reaches to 300, but (150, 150) now goes to Below.
  viewport->sceneObject()->AddComponent<Mask>();
  Click({150, 150});
  EXPECT_EQ(contentClicks->clicks, 1);
  EXPECT_EQ(below->clicks, 1);
  Click({50, 50});
  EXPECT_EQ(contentClicks->clicks, 2);
}

TEST_F(EventSystemTest, PressReleaseSequenceAndEnterExit) {
  Canvas* canvas = MakeCanvas("Canvas");
  AddRecorder(MakeImage(canvas->transform(), "A", 0, 0, 100, 100)->sceneObject());
  AddRecorder(MakeImage(canvas->transform(), "B", 200, 0, 100, 100)->sceneObject());

  Move({50, 50});
  EXPECT_EQ(Take(), (Strings{"A:Enter"}));
  Down({50, 50});
  EXPECT_EQ(Take(), (Strings{"A:Down"}));
  // Two pixels from the press is under the drag threshold, so this stays a plain click and no drag
  // events appear.
  Up({52, 50});
  EXPECT_EQ(Take(), (Strings{"A:Up", "A:Click1"}));
  Move({250, 50});
  EXPECT_EQ(Take(), (Strings{"A:Exit", "B:Enter"}));
  Move({500, 500});
  EXPECT_EQ(Take(), (Strings{"B:Exit"}));
  EXPECT_FALSE(events->IsPointerOverUI());
  Move({250, 50});
  EXPECT_TRUE(events->IsPointerOverUI());
}

TEST_F(EventSystemTest, ReleaseOverAnotherObjectIsNoClick) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* a = MakeImage(canvas->transform(), "A", 0, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  auto* b = MakeImage(canvas->transform(), "B", 200, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  Down({50, 50});
  // A click needs press and release to lead to the same handler; here they lead to A and B, so
  // neither counts one.
  Up({250, 50});
  EXPECT_EQ(a->clicks, 0);
  EXPECT_EQ(b->clicks, 0);
}

TEST_F(EventSystemTest, QuickSecondPressCountsAsDoubleClick) {
  Canvas* canvas = MakeCanvas("Canvas");
  AddRecorder(MakeImage(canvas->transform(), "A", 0, 0, 100, 100)->sceneObject());
  Click({50, 50});
  Click({50, 50});
  // The pause lets the time for a double click run out, so the third press starts again at 1
  // instead of going on to 3.
  Step(1.0);
  Click({50, 50});
  Strings clicks;
  // The log also holds enter, down and up events; the prefix test keeps just the clicks with their
  // counts.
  for (auto& e : Take())
    if (e.rfind("A:Click", 0) == 0) clicks.push_back(e);
  EXPECT_EQ(clicks, (Strings{"A:Click1", "A:Click2", "A:Click1"}));
}

TEST_F(EventSystemTest, DragBeginsOnlyPastTheThreshold) {
  Canvas* canvas = MakeCanvas("Canvas");
  AddRecorder(MakeImage(canvas->transform(), "A", 0, 0, 300, 300)->sceneObject());
  // The distances below are chosen around 10, so with another threshold the rest of the test would
  // mean nothing.
  ASSERT_EQ(events->pixelDragThreshold(), 10);
  Move({50, 50});
  Down({50, 50});
  Take();
  Move({55, 55});  // about 7 pixels
  EXPECT_EQ(Take(), Strings{});
  Move({57, 57});  // about 9.9 pixels
  EXPECT_EQ(Take(), Strings{});
  // The distance is taken from the press at (50, 50), not from the last position: (57, 57) to here
  // is only about 7.6 pixels. Reaching exactly 10 is enough.
  Move({60, 50});  // 10 pixels exactly
  EXPECT_EQ(Take(), (Strings{"A:BeginDrag", "A:Drag"}));
  Move({80, 50});
  EXPECT_EQ(Take(), (Strings{"A:Drag"}));
  Step();  // no movement, no drag
  EXPECT_EQ(Take(), Strings{});
  Up({80, 50});
  // The dragged object is also the pressed one, so the release still clicks.
  EXPECT_EQ(Take(), (Strings{"A:Up", "A:Click1", "A:Drop", "A:EndDrag"}));
}

TEST_F(EventSystemTest, DropGoesToTheObjectUnderThePointer) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* source = MakeImage(canvas->transform(), "Source", 0, 0, 100, 100)->sceneObject();
  auto* target = MakeImage(canvas->transform(), "Target", 300, 0, 100, 100)->sceneObject();
  AddRecorder(source);
  Recorder* targetRecorder = AddRecorder(target);
  Down({50, 50});
  // This point lies between the two images; 100 pixels of travel start the drag before the pointer
  // reaches the target.
  Move({150, 50});
  Move({350, 50});
  Take();
  Up({350, 50});
  // The release still goes to the pressed object and the drop to the one under the pointer. No
  // click follows, because the two differ.
  EXPECT_EQ(Take(), (Strings{"Source:Up", "Target:Drop", "Source:EndDrag"}));
  EXPECT_EQ(targetRecorder->lastDropped.Get(), source);
}

TEST_F(EventSystemTest, DragOfAParentScrollViewCancelsTheClickOfAButtonInIt) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* view = MakeImage(canvas->transform(), "View", 0, 0, 300, 300)->sceneObject();
  // The scroll view is the button's parent and takes the drag that starts on the button.
  view->AddComponent<ScrollRect>();
  auto* button = MakeImage(view->transform(), "Button", 0, 0, 100, 100)->sceneObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Click({50, 50});
  EXPECT_EQ(clicks, 1);
  Down({50, 50});
  EXPECT_TRUE(button->isPointerDown());
  Move({50, 80});
  EXPECT_FALSE(button->isPointerDown());  // the drag took over and sent the release early
  // The pointer is back over the button, but the press was given up when the drag began, so clicks
  // stays at 1.
  Up({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ExecuteHierarchySendsToTheNearestParentWithAHandler) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* parent = MakeRect(canvas->transform(), "Parent", 0, 0, 100, 100);
  AddRecorder(parent);
  auto* child = MakeRect(parent->transform(), "Child", 0, 0, 10, 10);
  PointerEventData data(events);
  // The child has no drag handler, so the search climbs to Parent and returns the object that
  // handled the event. Execute tries the given object alone and returns false.
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(child, data, ExecuteEvents::dragHandler), parent);
  EXPECT_FALSE(ExecuteEvents::Execute(child, data, ExecuteEvents::dragHandler));
  EXPECT_EQ(Take(), (Strings{"Parent:Drag"}));
  // Disabled handlers are skipped.
  parent->GetComponent<Recorder>()->set_enabled(false);
  // With Parent's recorder disabled, no object further up handles drags either, so the search ends
  // in null.
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(child, data, ExecuteEvents::dragHandler), nullptr);
}

TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndDispatchGoesOn) {
  struct Thrower : Behaviour, IPointerDownHandler {
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("bad handler"); }
  };
  Canvas* canvas = MakeCanvas("Canvas");
  auto* o = MakeImage(canvas->transform(), "A", 0, 0, 100, 100)->sceneObject();
  // Added before the counter, so the failing handler comes first on the same object. The press
  // must survive the exception, or no click would follow.
  o->AddComponent<Thrower>();
  auto* clicks = o->AddComponent<ClickCounter>();
  Click({50, 50});
  EXPECT_EQ(clicks->clicks, 1);
  EXPECT_EQ(log.Count("bad handler"), 1);
}

TEST_F(EventSystemTest, NoEventSystemNoDispatch) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* clicks = MakeImage(canvas->transform(), "A", 0, 0, 100, 100)->sceneObject()->AddComponent<ClickCounter>();
  // Disabling the event system also withdraws it as the current one.
  events->set_enabled(false);
  Click({50, 50});
  EXPECT_EQ(clicks->clicks, 0);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
