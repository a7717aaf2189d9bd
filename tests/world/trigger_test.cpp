/*
 * Checks when trigger colliders report enter and exit, and to whom. Probes write what they hear
 * into the current fixture's event list through a global pointer. A test moves, disables or
 * destroys colliders, and steps a frame where the overlap has to be searched for again. Take then
 * returns the events since its last call, so a test that skips a Take carries old events into its
 * next comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/world/box_collider_2d.h"
#include "engine/world/physics_2d.h"
#include "engine/world/polygon_collider_2d.h"
#include "engine/world/trigger_handler_2d.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Points at the running fixture's list and is null between tests, so a probe told of something
// during teardown writes nothing.
std::vector<std::string>* gEvents = nullptr;

class TriggerProbe : public Behaviour, public ITriggerHandler2D {
 public:
  void OnTriggerEnter2D(Collider2D* other) override { Record("enter", other); }
  void OnTriggerExit2D(Collider2D* other) override { Record("exit", other); }

 private:
  void Record(const char* what, Collider2D* other) {
    if (gEvents) gEvents->push_back(sceneObject()->name() + " " + what + " " + other->sceneObject()->name());
  }
};

class TriggerTest : public testing_support::EngineTest {
 protected:
  TriggerTest() { gEvents = &events; }
  ~TriggerTest() override { gEvents = nullptr; }

  BoxCollider2D* Box(const char* name, Vector2 at, bool trigger, Vector2 size = {1, 1}) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->set_position({at.x, at.y, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->set_size(size);
    box->set_isTrigger(trigger);
    // Every box gets a probe, trigger or not, so an ordinary pair yields two events, one from each
    // side.
    o->AddComponent<TriggerProbe>();
    return box;
  }
  // Hands over the list and leaves an empty one behind.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(TriggerTest, EnterOnceStayQuietExitOnSeparation) {
  BoxCollider2D* zone = Box("trigger", {0, 0}, true, {2, 2});
  BoxCollider2D* hero = Box("hero", {5, 0}, false);
  Step();
  EXPECT_TRUE(Take().empty());

  hero->transform()->set_position({1.2f, 0, 0});  // overlaps the zone's right edge by 0.3
  Step();
  EXPECT_EQ(Take(), (Events{"trigger enter hero", "hero enter trigger"}));
  EXPECT_TRUE(Physics2D::IsTouching(zone, hero));
  StepFrames(5);
  // Still overlapping, only elsewhere: moving inside the zone must not report again.
  hero->transform()->set_position({0.5f, 0.5f, 0});
  Step();
  EXPECT_TRUE(Take().empty());

  hero->transform()->set_position({1.5f, 0, 0});  // edges touch: no shared area
  Step();
  EXPECT_EQ(Take(), (Events{"trigger exit hero", "hero exit trigger"}));
  EXPECT_FALSE(Physics2D::IsTouching(zone, hero));
  EXPECT_EQ(Physics2D::triggerPairCount(), 0u);
}

TEST_F(TriggerTest, PairsNeedATriggerAndTwoObjects) {
  Box("a", {0, 0}, false);
  Box("b", {0.5f, 0}, false);
  BoxCollider2D* c = Box("c", {0, 0.5f}, true);
  // A second shape on the same object overlapping only the first: no pair with its sibling.
  auto* upper = c->sceneObject()->AddComponent<BoxCollider2D>();
  upper->set_isTrigger(true);
  // This shape covers y 0.6 to 1.6. It overlaps its sibling, which ends at y = 1, but not "a" and
  // "b", which end at 0.5.
  upper->set_offset({0, 0.6f});
  Step();
  auto got = Take();
  // The test does not depend on the order in which pairs are reported, so the events are sorted
  // first.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Events{"a enter c", "b enter c", "c enter a", "c enter b"}));
}

TEST_F(TriggerTest, DestroyEndsThePairForTheSurvivorOnly) {
  Box("trigger", {0, 0}, true);
  BoxCollider2D* hero = Box("hero", {0.5f, 0}, false);
  Step();
  Take();
  Destroy(hero->sceneObject());
  Step();
  // Destroy is deferred, so the exit arrives with the step. The destroyed object's own probe hears
  // nothing.
  EXPECT_EQ(Take(), (Events{"trigger exit hero"}));
  StepFrames(3);
  EXPECT_TRUE(Take().empty());

  BoxCollider2D* other = Box("other", {0.5f, 0}, false);
  Step();
  EXPECT_EQ(Take(), (Events{"trigger enter other", "other enter trigger"}));
  DestroyImmediate(other->sceneObject());
  // With DestroyImmediate the exit is delivered inside the call, without a step.
  EXPECT_EQ(Take(), (Events{"trigger exit other"}));
}

TEST_F(TriggerTest, DisablingEndsThePairAtOnceAndEnablingStartsItAgain) {
  BoxCollider2D* zone = Box("trigger", {0, 0}, true);
  BoxCollider2D* hero = Box("hero", {0.5f, 0}, false);
  Step();
  Take();
  zone->set_enabled(false);  // the collider only: its object is still told
  EXPECT_EQ(Take(), (Events{"trigger exit hero", "hero exit trigger"}));
  Step();
  EXPECT_TRUE(Take().empty());
  zone->set_enabled(true);
  // Ending a pair is immediate, but a new one is found only when a frame looks for overlaps.
  Step();
  EXPECT_EQ(Take(), (Events{"trigger enter hero", "hero enter trigger"}));
  hero->sceneObject()->SetActive(false);  // the whole object: only the other side hears
  EXPECT_EQ(Take(), (Events{"trigger exit hero"}));
  hero->sceneObject()->SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Events{"trigger enter hero", "hero enter trigger"}));
}

// A handler that destroys what it touches, at once, while the pair list is being walked.
class Eater : public Behaviour, public ITriggerHandler2D {
 public:
  void OnTriggerEnter2D(Collider2D* other) override { DestroyImmediate(other->sceneObject()); }
};

TEST_F(TriggerTest, HandlersMayDestroyObjectsWhileReportsAreDelivered) {
  BoxCollider2D* mouth = Box("mouth", {0, 0}, true, {4, 4});
  mouth->sceneObject()->AddComponent<Eater>();
  Box("crumb1", {0.5f, 0}, false);
  Box("crumb2", {-0.5f, 0}, false);
  // Both crumbs overlap the mouth in this step, so the first handler destroys an object while the
  // other pair may still be waiting for delivery.
  Step();
  EXPECT_EQ(eng().Find("crumb1"), nullptr);
  EXPECT_EQ(eng().Find("crumb2"), nullptr);
  EXPECT_EQ(Physics2D::triggerPairCount(), 0u);
  // One more frame shows that no leftover of the destroyed colliders is visited later.
  Step();
}

TEST_F(TriggerTest, RotatedBoxesAndConcavePolygonsUseTheirShapes) {
  // An L-shaped trigger: its box covers (0,0)-(2,2) but the upper-right square is empty.
  SceneObject* l = SceneObject::Create("L");
  auto* poly = l->AddComponent<PolygonCollider2D>();
  poly->set_points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  poly->set_isTrigger(true);
  l->AddComponent<TriggerProbe>();
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));

  // Covers 1.35 to 1.85 on both axes, entirely within the empty upper-right square, so a test on
  // bounding boxes alone would wrongly report it.
  BoxCollider2D* probe = Box("probe", {1.6f, 1.6f}, false, {0.5f, 0.5f});
  Step();
  EXPECT_TRUE(Take().empty());
  probe->transform()->set_position({1.6f, 0.6f, 0});
  Step();
  EXPECT_EQ(Take(), (Events{"L enter probe", "probe enter L"}));

  // A diamond (a square turned 45 degrees) whose box overlaps but whose shape does not.
  BoxCollider2D* diamond = Box("diamond", {10, 10}, true);
  diamond->transform()->set_localRotation(45);
  // The diamond reaches 0.71 from its centre along the axes, but a point is inside only if its x
  // and y distances add up to at most 0.71. This box's nearest corner is 0.5 + 0.5 = 1 away. At
  // (10.3, 10.1) the sum is 0.4, which is inside.
  BoxCollider2D* corner = Box("corner", {10.6f, 10.6f}, false, {0.2f, 0.2f});
  Step();
  EXPECT_TRUE(Take().empty());
  corner->transform()->set_position({10.3f, 10.1f, 0});
  Step();
  EXPECT_EQ(Take(), (Events{"diamond enter corner", "corner enter diamond"}));
}

TEST_F(TriggerTest, OverlapPointFindsEnabledColliders) {
  BoxCollider2D* a = Box("a", {0, 0}, false, {2, 2});
  // The offset moves the shape, not the object: the box now covers x 0 to 2, so 1.9 hits and -0.1
  // misses.
  a->set_offset({1, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 0}), a);
  EXPECT_EQ(Physics2D::OverlapPoint({-0.1f, 0}), nullptr);
  a->set_enabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
}

}  // namespace
