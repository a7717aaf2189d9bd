/*
 * Runs coroutines owned by a Behaviour frame by frame and records their progress in a list of
 * strings, so that both the order and the frame of a resume can be checked. StartRoutine runs the
 * body to its first wait at once; the later parts run inside Step, whose argument is the length of
 * the frame in seconds. The tests cover waits on frames, time, conditions and nested routines,
 * then what ends a routine early: an exception, or an owner that is deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public testing_support::EngineTest {
 protected:
  Host* host = SceneObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> trace;
};

// The coroutine frame keeps only a reference to the list, so the list must still exist whenever
// the routine resumes.
Routine Waits(std::vector<std::string>& t) {
  t.push_back("start");
  co_await NextFrame{};
  t.push_back("next");
  co_await WaitSeconds{0.5f};
  t.push_back("seconds");
  co_await EndOfFrame{};
  t.push_back("eof");
}

TEST_F(RoutineTest, RunsAtOnceThenResumesByFrame) {
  host->StartRoutine(Waits(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
  Step(0.1);
  EXPECT_EQ(trace.back(), "next");
  StepFrames(4, 0.1);  // 0.4 s after the wait began
  EXPECT_EQ(trace.back(), "next");
  Step(0.1);  // 0.5 s: due, then end of the same frame
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "next", "seconds", "eof"}));
  EXPECT_EQ(eng().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ZeroSecondWaitStillTakesAFrame) {
  // The lambda captures nothing and gets the list as a parameter. Parameters are kept in the
  // coroutine frame, while captures would live in the lambda object, a temporary that is gone
  // after this statement.
  host->StartRoutine([](std::vector<std::string>& t) -> Routine {
    co_await WaitSeconds{0};
    t.push_back("after");
  }(trace));
  EXPECT_TRUE(trace.empty());
  Step();
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutineTest, ScaledAndRealTimeDiffer) {
  eng().set_timeScale(0.5f);
  host->StartRoutine([](std::vector<std::string>& t) -> Routine {
    co_await WaitSeconds{1};
    t.push_back("scaled");
  }(trace));
  host->StartRoutine([](std::vector<std::string>& t) -> Routine {
    co_await WaitRealSeconds{1};
    t.push_back("real");
  }(trace));
  // Ten steps of 0.1 s make 1 s of real time but, at scale 0.5, only 0.5 s of scaled time. The
  // scaled wait needs twenty steps.
  StepFrames(10, 0.1);
  EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
  StepFrames(10, 0.1);
  EXPECT_EQ(trace, (std::vector<std::string>{"real", "scaled"}));
}

Routine Child(std::vector<std::string>& t) {
  t.push_back("child-start");
  co_await NextFrame{};
  t.push_back("child-end");
}

Routine Parent(std::vector<std::string>& t) {
  co_await Child(t);
  t.push_back("parent-after");
  int checks = 0;
  // The condition is not asked at the await itself but in the frames after it, so it turns true on
  // the second of them. The counter lives in the coroutine frame and keeps its value between the
  // checks.
  co_await WaitUntil{[&checks] { return ++checks == 2; }};
  t.push_back("condition");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndThenParentGoesOn) {
  host->StartRoutine(Parent(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"child-start"}));
  Step();
  // The parent goes on in the same frame in which its child ends.
  EXPECT_EQ(trace, (std::vector<std::string>{"child-start", "child-end", "parent-after"}));
  Step();  // first check: not yet
  EXPECT_EQ(trace.back(), "parent-after");
  Step();
  EXPECT_EQ(trace.back(), "condition");
}

TEST_F(RoutineTest, ExceptionEndsThatRoutineOnly) {
  host->StartRoutine([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("bad step");
  }());
  host->StartRoutine(Waits(trace));
  Step();
  EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in routine of Behaviour on host: bad step"));
  EXPECT_EQ(trace.back(), "next");
  EXPECT_EQ(eng().runningRoutineCount(), 1u);
}

TEST_F(RoutineTest, StopsWhenOwnerDeactivatedOrDestroyed) {
  host->StartRoutine(Waits(trace));
  host->sceneObject()->SetActive(false);
  StepFrames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
  // Activating the owner again does not bring the first routine back: the final trace holds a
  // single "next", which belongs to the second one.
  host->sceneObject()->SetActive(true);
  host->StartRoutine(Waits(trace));
  Destroy(host->sceneObject());
  StepFrames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "start", "next"}));
  EXPECT_EQ(eng().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwner) {
  host->StartRoutine([](Host* h, std::vector<std::string>& t) -> Routine {
    co_await NextFrame{};
    // The running body is not cut off here. It goes on to its next wait and is dropped there, so
    // after this call it must no longer use h.
    DestroyImmediate(h->sceneObject());
    t.push_back("after-destroy");
    co_await NextFrame{};
    t.push_back("never");
  }(host, trace));
  StepFrames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"after-destroy"}));
}

TEST_F(RoutineTest, RepeatingInvokeRunsAtOnceThenEveryPeriod) {
  int calls = 0;
  // The period counts from this call, not from the end of the first step: 0.5 + 0.4 = 0.9 s is too
  // early, and the next 0.1 s makes the second call due.
  host->InvokeRepeating([&] { ++calls; }, 0, 1);
  Step(0.5);
  EXPECT_EQ(calls, 1);
  Step(0.4);
  EXPECT_EQ(calls, 1);
  Step(0.1);
  EXPECT_EQ(calls, 2);
  host->CancelInvoke();
  Step(2);
  EXPECT_EQ(calls, 2);
}

}  // namespace
