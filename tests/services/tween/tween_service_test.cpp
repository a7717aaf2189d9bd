/*
 * Steps the engine by frames of chosen length and compares what tweens and sequences write with
 * values worked out by hand. A tween reads its start through a getter and writes through a setter,
 * so a plain struct serves where no scene object is needed. Given a target object, the tween ends
 * without completing when that object is destroyed. The service is reached through static calls
 * and its list of tweens is shared, so the fixture kills what is left before each test.
 */
#include "engine/services/tween/tween_service.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "support/engine_fixture.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::TweenService;

// A stand-in for anything with an alpha: a canvas group, an image, a sprite renderer.
struct Alpha {
  float value = 0;
  // Counts the writes, so a test can tell a tween that did not run from one that wrote an
  // unchanged value.
  int sets = 0;
  // This function and the setter's hold a pointer to the struct, so it has to stay in place for as
  // long as a tween may call them.
  std::function<float()> getter() {
    return [this] { return value; };
  }
  std::function<void(float)> setter() {
    return [this](float v) {
      value = v;
      ++sets;
    };
  }
};

class TweenServiceTest : public testing_support::EngineTest {
 protected:
  TweenServiceTest() { TweenService::KillAll(); }
  // Without a target the tween is tied to no object's lifetime.
  Tween FadeOf(Alpha& a, float to, float duration, engine::Object* target = nullptr) {
    return TweenService::Fade(target, a.getter(), a.setter(), to, duration);
  }
};

TEST_F(TweenServiceTest, FadeIsHalfwayAtHalfTimeAndExactlyDoneAtTheEnd) {
  Alpha a;
  int completions = 0;
  Tween t = FadeOf(a, 1, 0.5f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(t.IsActive());
  Step(0.25);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(completions, 0);
  Step(0.25);
  // Compared exactly, unlike the halfway value: the last write has to be the end value itself and
  // not a sum with rounding in it.
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  StepFrames(3, 0.25);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(TweenService::ActiveCount(), 0);
}

TEST_F(TweenServiceTest, DelayedFadeStartsAfterItsDelayFromTheValueThen) {
  // Fade in over 0.5 s and, at once, a fade out over 0.5 s after 2 s: shown fully from
  // 0.5 s to 2 s and gone at 2.5 s.
  Alpha a;
  int outDone = 0;
  FadeOf(a, 1, 0.5f);
  // At this point the value is still 0, so a start read now would give a fade from 0 to 0. Read
  // after the delay it is 1, and frame 8, at 2.25 s, shows 0.5.
  FadeOf(a, 0, 0.5f).SetDelay(2).OnComplete([&] { ++outDone; });
  std::vector<float> seen;
  for (int frame = 0; frame < 12; ++frame) {
    Step(0.25);
    seen.push_back(a.value);
  }
  const std::vector<float> expected = {0.5f, 1, 1, 1, 1, 1, 1, 1, 0.5f, 0, 0, 0};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << "frame " << i;
  EXPECT_EQ(outDone, 1);
}

TEST_F(TweenServiceTest, DestroyedTargetKillsTheTweenSilently) {
  engine::SceneObject* group = engine::SceneObject::Create("Group");
  Alpha a;
  bool completed = false;
  Tween t = FadeOf(a, 1, 1, group).OnComplete([&] { completed = true; });
  Step(0.25);
  const int setsBefore = a.sets;
  engine::Destroy(group);
  Step(0.25);  // the object goes at the end of this frame; the tween still moves once
  StepFrames(8, 0.25);
  EXPECT_LE(a.sets, setsBefore + 1);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(TweenService::ActiveCount(), 0);
}

TEST_F(TweenServiceTest, KillStopsAndKillWithCompleteJumpsToTheEnd) {
  Alpha a, b, c;
  int completions = 0;
  engine::SceneObject* owner = engine::SceneObject::Create("Owner");
  Tween ta = FadeOf(a, 1, 1).OnComplete([&] { ++completions; });
  Tween tb = FadeOf(b, 1, 1).OnComplete([&] { ++completions; });
  FadeOf(c, 1, 1, owner).OnComplete([&] { ++completions; });
  Step(0.5);
  ta.Kill();
  tb.Kill(true);
  // Killing by target returns how many tweens were dropped, here just the one tied to the owner.
  EXPECT_EQ(TweenService::Kill(owner), 1);
  Step(1);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_FLOAT_EQ(c.value, 0.5f);
  // All three stood at 0.5 when killed. Only the one killed with true jumps to 1 and runs its
  // callback; the other two keep their value and stay silent.
  EXPECT_EQ(completions, 1);
  ta.Kill(true);  // a handle of a dead tween is harmless
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenServiceTest, EaseShapesTheProgress) {
  Alpha a;
  FadeOf(a, 1, 1).SetEase(Ease::OutQuad);
  Step(0.5);
  // OutQuad gives 1 - (1 - t)², so half the time brings 0.75 of the way.
  EXPECT_FLOAT_EQ(a.value, 0.75f);
}

TEST(Ease, CurvesStartAtZeroEndAtOneAndHitKnownPoints) {
  struct Point {
    Ease ease;
    float t;
    float value;
  };
  // The values follow from the curves' formulas: InOutQuad is 2t² in its first half, so 0.25 gives
  // 0.125, and OutSine at a third of the time is the sine of 30 degrees, 0.5.
  const std::vector<Point> points = {
      {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},  {Ease::InOutSine, 0.5f, 0.5f},   {Ease::OutSine, 1.0f / 3, 0.5f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
  };
  for (const Point& p : points) EXPECT_NEAR(engine::EaseValue(p.ease, p.t), p.value, 1e-6) << engine::EaseName(p.ease);
  // Walks the numbers of the enum up to InOutBack, so a curve added after that one would not be
  // covered until this bound is moved.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(engine::EaseName(e));
    EXPECT_EQ(engine::EaseValue(e, 0), 0.0f);
    EXPECT_EQ(engine::EaseValue(e, 1), 1.0f);
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(e)), e);
  }
  EXPECT_GT(engine::EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
  EXPECT_LT(engine::EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_FALSE(engine::EaseFromName("Bounce").has_value());
}

TEST_F(TweenServiceTest, UnscaledTweensIgnoreTheTimeScale) {
  Alpha scaled, unscaled;
  FadeOf(scaled, 1, 1);
  FadeOf(unscaled, 1, 1).SetUnscaledTime();
  eng().set_timeScale(0);
  Step(0.5);
  EXPECT_EQ(scaled.value, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
  // At scale 2 a frame of 0.25 s moves the scaled tween from 0 to 0.5, while the unscaled one adds
  // the plain 0.25 to its 0.5.
  eng().set_timeScale(2);
  Step(0.25);
  EXPECT_FLOAT_EQ(scaled.value, 0.5f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.75f);
}

TEST_F(TweenServiceTest, SequenceBlinksStepByStepThenCallsBack) {
  // Fade to 0, 1, 0, 1, 0, 1 at 0.1 s each, then a callback.
  Alpha a;
  // Starts fully shown, so that the first fade, to 0, has a way to go.
  a.value = 1;
  int called = 0;
  Sequence s = TweenService::NewSequence();
  for (int i = 0; i < 6; ++i) s.Append(FadeOf(a, i % 2 ? 1.0f : 0.0f, 0.1f));
  s.AppendCallback([&] { ++called; });
  EXPECT_FLOAT_EQ(s.duration(), 0.6f);

  const std::vector<float> expected = {0.5f, 0, 0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 0.5f, 1};
  // Two frames of 0.05 s make up each fade, so the value is halfway in one frame and at its end in
  // the next. Neither 0.05 nor 0.1 is exact in binary, hence the looser tolerance.
  for (size_t i = 0; i < expected.size(); ++i) {
    Step(0.05);
    EXPECT_NEAR(a.value, expected[i], 1e-4) << "frame " << i;
    // The callback takes no time of its own and runs in the twelfth frame, in which the last fade
    // ends.
    EXPECT_EQ(called, i + 1 == expected.size() ? 1 : 0) << "frame " << i;
  }
  Step(0.05);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenServiceTest, OneLongFrameRunsTheSequenceInOrder) {
  Alpha a;
  std::vector<std::string> order;
  Sequence s = TweenService::NewSequence();
  s.Append(FadeOf(a, 1, 0.1f).OnComplete([&] { order.push_back("up"); }));
  s.Append(FadeOf(a, 0.25f, 0.1f).OnComplete([&] { order.push_back("down"); }));
  s.AppendCallback([&] { order.push_back("callback"); });
  s.OnComplete([&] { order.push_back("sequence"); });
  // One frame of 5 s passes the whole timeline of 0.2 s. The children must still run to their ends
  // one after another, so that each callback comes in its place and the value is left by the
  // second fade.
  Step(5);
  EXPECT_EQ(a.value, 0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"up", "down", "callback", "sequence"}));
}

TEST_F(TweenServiceTest, SequenceJoinInsertAndIntervalsPlaceChildren) {
  Alpha a, b, c;
  bool done = false;
  Sequence s = TweenService::NewSequence();
  s.Append(FadeOf(a, 1, 1));
  s.Join(FadeOf(b, 1, 0.5f));            // with a, from 0
  s.Insert(0.5f, FadeOf(c, 1, 0.5f).SetDelay(0.25f));  // from 0.75 to 1.25
  s.AppendInterval(0.5f);                // the timeline ends at 1.75
  s.OnComplete([&] { done = true; });
  EXPECT_FLOAT_EQ(s.duration(), 1.75f);
  // At 0.5 s b has just ended, while c waits until 0.75 s. At 1 s c is 0.25 s into its 0.5 s, so
  // it stands halfway.
  Step(0.5);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_EQ(c.value, 0.0f);
  Step(0.5);
  EXPECT_FLOAT_EQ(c.value, 0.5f);
  Step(0.5);
  EXPECT_EQ(c.value, 1.0f);
  EXPECT_FALSE(done);
  Step(0.25);
  EXPECT_TRUE(done);
}

TEST_F(TweenServiceTest, SequencesRefuseStartedOrSharedChildren) {
  Alpha a;
  Tween t = FadeOf(a, 1, 1);
  Sequence first = TweenService::NewSequence();
  first.Append(t);
  Sequence second = TweenService::NewSequence();
  second.Append(t);  // already in a sequence
  // The refused tween adds no length, so the second sequence stays empty and the tween keeps its
  // place in the first.
  EXPECT_FLOAT_EQ(second.duration(), 0.0f);
  Step(0.5);
  first.AppendInterval(1);  // started: refused
  // The refusal leaves both the length and the run untouched: a is halfway through its second.
  EXPECT_FLOAT_EQ(first.duration(), 1.0f);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
}

TEST_F(TweenServiceTest, SequenceDiesSilentlyWithAChildsTarget) {
  engine::SceneObject* sprite = engine::SceneObject::Create("Sprite");
  Alpha a, b;
  bool completed = false;
  Sequence s = TweenService::NewSequence();
  s.Append(FadeOf(a, 1, 1));
  s.Append(FadeOf(b, 1, 1, sprite));
  s.OnComplete([&] { completed = true; });
  Step(0.5);
  // The target belongs to the second child, which has not begun yet. Its loss still ends the whole
  // sequence, so a stays at 0.5 as well.
  engine::DestroyImmediate(sprite);
  StepFrames(4, 0.5);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(b.value, 0.0f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenServiceTest, AnchoredMoveDrivesTheRectangle) {
  engine::SceneObject* panel = engine::SceneObject::Create("Panel", nullptr, true);
  engine::UiRect* rect = panel->rect();
  rect->set_anchoredPosition({10, 20});
  TweenService::AnchorPos(rect, {110, -80}, 1);
  // Waits until the first move has ended at -80, so the two don't write to y at the same time.
  TweenService::AnchorPosY(rect, 0, 1).SetDelay(2);
  Step(0.5);
  // Halfway from (10, 20) to (110, -80) is (60, -30).
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{60, -30}));
  Step(0.5);
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{110, -80}));
  Step(1.5);
  // At 2.5 s the second move is halfway from -80 to 0. It drives y alone, so x keeps its 110.
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{110, -40}));
  engine::DestroyImmediate(panel);
  Step(1);  // the tween is dropped, nothing touches the freed rectangle
  EXPECT_EQ(TweenService::ActiveCount(), 0);
}

// A behaviour that starts a fade in its Update: the tween counts from that frame.
class FadeStarter : public engine::Behaviour {
 public:
  // Must be set before the first Update, which reads it without a check.
  Alpha* alpha = nullptr;
  bool started = false;

 protected:
  void Update() override {
    // Update runs each frame, so the flag keeps it to a single fade.
    if (started) return;
    started = true;
    TweenService::Fade(nullptr, alpha->getter(), alpha->setter(), 1, 1);
  }
};

TEST_F(TweenServiceTest, TweensMadeDuringAFrameMoveFromTheNextFrame) {
  Alpha a, b;
  engine::SceneObject::Create("Starter")->AddComponent<FadeStarter>()->alpha = &a;
  // A tween made by a completion also starts counting in that frame.
  FadeOf(b, 1, 0.5f).OnComplete([&] { TweenService::Fade(nullptr, a.getter(), a.setter(), 0, 1); });
  Step(0.5);
  EXPECT_EQ(a.value, 0.0f);
  // Neither the fade made in Update nor the one made by b's completion has written in the frame
  // that created it.
  EXPECT_EQ(a.sets, 0);
  Step(0.25);
  // Both fades act on a now: the first moved it up by 0.25 from 0, then the second (made in
  // the same frame, added after it) took it from there towards 0.
  EXPECT_EQ(a.sets, 2);
}

TEST(TweenServiceEngines, ANewEngineDropsTheOldEnginesTweens) {
  // The inner block ends the first engine before the second is made. Its tween is only half done
  // by then, so it would still be active if the list were carried over.
  Alpha a, b;
  {
    // Declared before the engine that points to it, so it is destroyed after the engine.
    engine::ManualClock clock;
    engine::EngineOptions options;
    options.clock = &clock;
    engine::Engine first(options);
    TweenService::Fade(nullptr, a.getter(), a.setter(), 1, 1);
    first.StepFor(0.5);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
  }
  engine::ManualClock clock;
  engine::EngineOptions options;
  options.clock = &clock;
  engine::Engine second(options);
  EXPECT_EQ(TweenService::ActiveCount(), 0);
  TweenService::Fade(nullptr, b.getter(), b.setter(), 1, 1);
  second.StepFor(0.5);
  // The second engine's step moves only b. The old tween would have taken a on to 1.
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_FLOAT_EQ(b.value, 0.5f);
}

TEST(TweenServiceEngines, WithoutAnEngineATweenIsInert) {
  Alpha a;
  Tween t = TweenService::Fade(nullptr, a.getter(), a.setter(), 1, 1);
  // Without an engine the handle can still be asked for its state, and the setter is not called
  // even once.
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(a.sets, 0);
}

}  // namespace
