/*
 * Checks the main character's two ways of moving, along a path and freely in a direction, and the
 * script callbacks that report them. Motion follows the wall clock, so the tests use Frame or
 * Frames to advance it together with the engine and Step to run the engine alone. The callbacks
 * write text lines that TakeCalls hands over, and the tests compare these with positions and
 * millisecond times counted from the clock's start. Trigger names are checked last, as they too
 * arrive as callbacks.
 */
#include "scene/main_character_animation.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/scene_controller.h"
#include "scene/scene_fixture.h"

namespace scene_test {
namespace {

using engine::Vector3;
using engine::Vector3Int;

// A point as the script recorder writes it.
std::string XY(Vector3 v) {
  char buf[64];
  // %g drops trailing zeros, so 2.0 prints as 2, the form the expected lines use.
  std::snprintf(buf, sizeof buf, "%g,%g", v.x, v.y);
  return buf;
}

class MainCharacterTest : public SceneTest {
 protected:
  void Watch(MainCharacterAnimation* hero) {
    hero->onNextStep = Recorder("step");
    hero->onStopStep = Recorder("stop");
    hero->onEnterTrigger = Recorder("enter");
    hero->onExitTrigger = Recorder("exit");
    // The script global stays nil until the first call, which is why readers ask for "updates or
    // 0".
    hero->onUpdate = Function("return function() updates = (updates or 0) + 1 end");
  }
  std::string At(int64_t offsetMs) const { return std::to_string(kStart + offsetMs); }
  // Must equal the time at which the fixture's wall clock starts, as the expected lines are built
  // from it.
  static constexpr int64_t kStart = 1'700'000'000'000;
};

TEST_F(MainCharacterTest, StartsAtItsPlaceWithZZeroAndWritesZZero) {
  auto c = MakeCharacter<MainCharacterAnimation>("hero", {2.5f, 3.5f, 0.7f});
  EXPECT_EQ(c.chr->Position(), (Vector3{2.5f, 3.5f, 0}));
  // z is dropped on writing as well as at creation, so both the character and its transform show
  // 0.
  c.chr->set_Position({1, 2, 3});
  EXPECT_EQ(c.chr->Position(), (Vector3{1, 2, 0}));
  EXPECT_EQ(c.object->transform()->localPosition(), (Vector3{1, 2, 0}));
}

TEST_F(MainCharacterTest, WalksByTheWallClockAndReportsStepsEveryTickThenTheStop) {
  Map m = MakeMap(8, 8, {}, {0.5f, 0.5f, 0});
  MainCharacterAnimation* hero = m.hero.chr;
  Watch(hero);
  Step();
  m.controller->MoveTo({2.5f, 0.5f, 0});

  Step(0.125);  // the first frame reports and does not move
  // A step line holds the position, the point expected one second later, the time and the kind,
  // which is 0 for path moves and 1 for free ones.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"step 0.5,0.5 1.5,0.5 " + At(0) + " 0"}));
  EXPECT_EQ(Eval<int>("updates or 0"), 0);
  StepFrames(3, 0.125);  // the engine runs, the wall clock stands: no motion
  EXPECT_EQ(hero->Position(), (Vector3{0.5f, 0.5f, 0}));

  // Sixteen frames are 2 s of wall time, enough for 2 units at 1 unit a second.
  Frames(16, 0.125);
  EXPECT_FALSE(hero->IsMoving());
  EXPECT_EQ(hero->Position(), (Vector3{2.5f, 0.5f, 0}));
  // Reports come every 0.5 s. The second point is capped at the target: from 2 it would be 3, but
  // the line says 2.5. Arrival at 2000 ms gives the stop line in place of a step.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                             "step 1,0.5 2,0.5 " + At(500) + " 0",
                             "step 1.5,0.5 2.5,0.5 " + At(1000) + " 0",
                             "step 2,0.5 2.5,0.5 " + At(1500) + " 0",
                             "stop 2 2.5,0.5 " + At(2000),
                         }));
  // The 3 frames with a standing clock count as well as the 16 that moved; the very first frame
  // does not.
  EXPECT_EQ(Eval<int>("updates"), 19);
  Frames(8, 0.125);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(Eval<int>("updates"), 19);
}

// One free move and where it must end. y stays at 0.5 in these cases, so stopX is enough to give
// the place.
struct FreeMoveCase {
  const char* name;
  Vector3 start;
  Vector3 dir;
  std::vector<Vector3Int> walls;
  float stopX;
  int facing;
};

// Two points are tested before a frame's motion is taken: the position and the far corner of the
// footprint. With (3, 0) blocked the hero gets to 2.875, as 3 would enter the cell. With (3, 1)
// blocked it stops at 2.125, because at 2.25 the corner already reaches x 3.
TEST_F(MainCharacterTest, FreeMovesStopOnceAtBlockedCellsTheFootprintCornerAndTheMapEdges) {
  const std::vector<FreeMoveCase> cases = {
      {"blocked cell ahead", {1, 0.5f, 0}, {1, 0, 0}, {{3, 0, 0}}, 2.875f, 2},
      {"far corner in a blocked cell", {1, 0.5f, 0}, {1, 0, 0}, {{3, 1, 0}}, 2.125f, 2},
      {"x below zero", {0.25f, 0.5f, 0}, {-1, 0, 0}, {}, 0, 1},
      {"far corner past the right edge", {6, 0.5f, 0}, {1, 0, 0}, {}, 7.125f, 2},
  };
  for (const FreeMoveCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    Map m = MakeMap(8, 8, fc.walls, fc.start);
    MainCharacterAnimation* hero = m.hero.chr;
    Watch(hero);
    // The controller installs its cell check in its first frame, so this must come before the
    // move.
    Step();
    m.controller->MoveDirect(fc.dir);
    // The clock runs on from case to case, so the start is read afresh; 125 is the first frame,
    // which reports before it moves.
    const std::string begin = At(wallClock.NowMillis() - kStart + 125);
    Frames(40, 0.125);
    EXPECT_FALSE(hero->isDirect());
    EXPECT_EQ(hero->Position(), (Vector3{fc.stopX, 0.5f, 0}));
    std::vector<std::string> calls = TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(),
              "step " + XY(fc.start) + " " + XY(fc.start) + " " + begin + " 1");
    int stops = 0;
    // rfind with position 0 tests only the beginning of the string, and the bool adds 0 or 1.
    for (const std::string& call : calls) stops += call.rfind("stop", 0) == 0;
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(calls.back().rfind("stop " + std::to_string(fc.facing) + " " + XY({fc.stopX, 0.5f, 0}) + " ", 0),
              0u)
        << calls.back();
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].substr(calls[i].size() - 2), " 1");
    eng().DestroyImmediate(m.root);
  }
}

TEST_F(MainCharacterTest, FreeStepsComeEveryTickAndStopDirectReportsOnce) {
  Map m = MakeMap(20, 4, {}, {1, 1, 0});
  MainCharacterAnimation* hero = m.hero.chr;
  Watch(hero);
  Step();
  hero->MoveDirect({2, 0, 0}, 1.5f);  // not normalised: 3 units a second
  Frame(0.125);
  // The first frame only reported, so these 8 frames make 1 s and carry the hero from x 1 to 4.
  Frames(8, 0.125);
  EXPECT_EQ(hero->Position(), (Vector3{4, 1, 0}));
  hero->StopDirect();
  // The free move has already ended, so this second call adds no line.
  hero->StopDirect();
  Frames(4, 0.125);
  EXPECT_EQ(hero->Position(), (Vector3{4, 1, 0}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                             "step 1,1 1,1 " + At(125) + " 1",
                             "step 2.5,1 2.5,1 " + At(625) + " 1",
                             "step 4,1 4,1 " + At(1125) + " 1",
                             "stop 2 4,1 " + At(1125),
                         }));
  // Stop always reports, moving or not.
  hero->Stop();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"stop 2 4,1 " + At(1625)}));
}

TEST_F(MainCharacterTest, APathMoveEndsAFreeMoveAndAFreeMoveEndsAPathMove) {
  Map m = MakeMap(10, 10, {}, {1, 1, 0});
  MainCharacterAnimation* hero = m.hero.chr;
  Step();
  hero->MoveDirect({1, 0, 0}, 1);
  // The first frame stands and the other two move 0.125 each, hence x 1.25 in the target below.
  Frames(3, 0.125);
  hero->MoveTo({1.25f, 3, 0}, 1);
  EXPECT_FALSE(hero->isDirect());
  EXPECT_TRUE(hero->IsMoving());
  hero->MoveDirect({0, 1, 0}, 1);
  EXPECT_FALSE(hero->IsMoving());
  EXPECT_TRUE(hero->isDirect());
  EXPECT_EQ(hero->Direction(), Status::Up);
}

// The first two parts are passed on and further ones are dropped, as "a_b_c" shows. A trailing
// separator gives an empty second part, while a name without a separator makes no call.
TEST_F(MainCharacterTest, TriggerNamesAreSplitAtTheSeparatorAndForwarded) {
  const struct {
    const char* name;
    float alphaInside;
    std::vector<std::string> calls;
  } cases[] = {
      {"trigger", 0.5f, {}},
      {"plain", 1, {}},
      {"door_house", 1, {"enter door house", "exit door house"}},
      {"a_b_c", 1, {"enter a b", "exit a b"}},
      {"shop_", 1, {"enter shop ", "exit shop "}},
  };
  auto c = MakeCharacter<MainCharacterAnimation>("hero", {0, 0, 0});
  Watch(c.chr);
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    engine::SceneObject* zone = engine::SceneObject::Create(tc.name);
    auto* box = zone->AddComponent<engine::BoxCollider2D>();
    box->set_isTrigger(true);
    Step();
    EXPECT_EQ(c.body->color().a, tc.alphaInside);
    EXPECT_EQ(c.shadow->color().a, tc.alphaInside);
    // Destroying the zone while the hero stands in it counts as leaving: the next step restores
    // the alpha and calls the exit handler.
    eng().DestroyImmediate(zone);
    Step();
    EXPECT_EQ(c.body->color().a, 1.0f);
    EXPECT_EQ(TakeCalls(), tc.calls);
  }
}

}  // namespace
}  // namespace scene_test
