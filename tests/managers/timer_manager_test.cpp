/*
 * Drives TimerManager both through simulated frames and by calling Run directly for a single pass.
 * Each pass calls the events that are neither stopped nor marked for removal and raises their
 * tick, then drops the marked ones. Events are shared with the caller, so a test can read their
 * tick and flags after they have left the list.
 */
#include "managers/timer_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/app_facade.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class TimerManagerTest : public testing_support::EngineTest {
 protected:
  TimerManagerTest() { timers = engine::SceneObject::Create("Timers")->AddComponent<TimerManager>(); }
  ~TimerManagerTest() override { AppFacade::ResetForTesting(); }

  // The callback keeps a raw pointer to the caller's counter, so the counter must outlive every
  // pass that can run the event.
  std::shared_ptr<TimerInfo> Event(int* calls) {
    return std::make_shared<TimerInfo>([calls] { ++*calls; });
  }
  // Quarter-second frames add up exactly.
  void Seconds(double s) { StepFrames(static_cast<int>(s * 4), 0.25); }

  TimerManager* timers;
};

TEST_F(TimerManagerTest, RunsAtOnceOnTheFirstFrameThenEverySecond) {
  int calls = 0;
  auto e = Event(&calls);
  timers->AddTimerEvent(e);
  // No StartTimer call is needed: the timer starts itself with an interval of one second and makes
  // its first pass in this frame.
  Step(0.25);
  EXPECT_EQ(timers->Interval(), 1.0f);
  EXPECT_EQ(calls, 1);
  Seconds(0.5);
  EXPECT_EQ(calls, 1);
  // The two half seconds add up to one full interval since the first pass, which brings the second
  // call.
  Seconds(0.5);
  EXPECT_EQ(calls, 2);
  Seconds(3);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(e->tick, 5);
}

TEST_F(TimerManagerTest, StartTimerAgainReplacesTheRunningTimer) {
  int calls = 0;
  timers->AddTimerEvent(Event(&calls));
  Step(0.25);
  // The old timer must end here. If both ran, the counts below would be higher than one immediate
  // call plus two in the following second.
  timers->StartTimer(0.5f);
  EXPECT_EQ(timers->Interval(), 0.5f);
  EXPECT_EQ(calls, 1);
  Step(0.25);  // the new timer runs at once
  EXPECT_EQ(calls, 2);
  Seconds(1);
  EXPECT_EQ(calls, 4);
  timers->StopTimer();
  Seconds(2);
  EXPECT_EQ(calls, 4);
  // Changing the interval only stores the value; a stopped timer stays stopped until StartTimer is
  // called.
  timers->set_Interval(0.25f);  // no restart
  Seconds(1);
  EXPECT_EQ(calls, 4);
}

TEST_F(TimerManagerTest, AddingTheSameEventTwiceKeepsOneEntry) {
  int calls = 0;
  auto e = Event(&calls);
  timers->AddTimerEvent(e);
  timers->AddTimerEvent(e);
  // A null event is ignored, so a pass never meets an empty entry.
  timers->AddTimerEvent(nullptr);
  EXPECT_EQ(timers->events().size(), 1u);
  timers->Run();
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerManagerTest, StoppedEventKeepsItsTickAndCountsOnWhenResumed) {
  int calls = 0;
  auto e = Event(&calls);
  timers->AddTimerEvent(e);
  timers->Run();
  // A stopped event stays in the list and is passed over, so its tick holds at 1 through two
  // passes and goes on to 2 after resuming.
  timers->StopTimerEvent(e);
  timers->Run();
  timers->Run();
  EXPECT_EQ(e->tick, 1);
  timers->ResumeTimerEvent(e);
  timers->Run();
  EXPECT_EQ(e->tick, 2);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimerManagerTest, OperationsOnAnEventNotInTheListChangeNothing) {
  int calls = 0;
  auto e = Event(&calls);
  timers->StopTimerEvent(e);
  timers->RemoveTimerEvent(e);
  // The flags are set only on events found in the list; otherwise an event stopped too early would
  // be mute once added.
  EXPECT_FALSE(e->stop);
  EXPECT_FALSE(e->delete_);
  timers->Run();  // empty list
  EXPECT_EQ(e->tick, 0);
  EXPECT_TRUE(timers->events().empty());
}

TEST_F(TimerManagerTest, EventRemovedInItsOwnCallbackRunsOnceAndLeaves) {
  int calls = 0;
  std::shared_ptr<TimerInfo> self;
  self = std::make_shared<TimerInfo>([&] {
    ++calls;
    // Removal only marks the entry, so the list does not change under the running pass. The call
    // still counts as a tick, and the entry leaves when the pass ends.
    timers->RemoveTimerEvent(self);
  });
  int otherCalls = 0;
  auto other = Event(&otherCalls);
  timers->AddTimerEvent(self);
  timers->AddTimerEvent(other);
  timers->Run();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(self->tick, 1);
  EXPECT_EQ(timers->events().size(), 1u);
  timers->Run();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(otherCalls, 2);
  self->callback = nullptr;  // break the cycle
  // A gone event can come back with its count.
  self->delete_ = false;
  // Adding does not reset the tick, so the count continues from 1 to 2.
  timers->AddTimerEvent(self);
  timers->Run();
  EXPECT_EQ(self->tick, 2);
}

// The walk must go by index and read the size afresh at each step. Iterators or references into
// the list would dangle once 64 additions move its storage, and a size taken beforehand would miss
// the new events.
TEST_F(TimerManagerTest, EventAddedDuringTheWalkRunsInTheSamePass) {
  std::vector<std::shared_ptr<TimerInfo>> added;
  int addedCalls = 0;
  auto spawner = std::make_shared<TimerInfo>([&] {
    // Enough additions to move the list's storage while it is walked.
    if (added.empty())
      for (int i = 0; i < 64; ++i) {
        added.push_back(Event(&addedCalls));
        timers->AddTimerEvent(added.back());
      }
  });
  timers->AddTimerEvent(spawner);
  timers->Run();
  EXPECT_EQ(addedCalls, 64);
  EXPECT_EQ(timers->events().size(), 65u);
}

// Marked events stay listed until a pass ends, hence 3 entries before Run. They are not called in
// that pass, so the sum of 1 comes from eb alone. Being stopped as well does not shield ec from
// removal.
TEST_F(TimerManagerTest, RemovalHappensAtTheEndOfTheNextRun) {
  int a = 0, b = 0, c = 0;
  auto ea = Event(&a), eb = Event(&b), ec = Event(&c);
  for (auto& e : {ea, eb, ec}) timers->AddTimerEvent(e);
  timers->RemoveTimerEvent(ea);
  timers->StopTimerEvent(ec);
  timers->RemoveTimerEvent(ec);
  EXPECT_EQ(timers->events().size(), 3u);
  timers->Run();
  EXPECT_EQ(a + b + c, 1);
  ASSERT_EQ(timers->events().size(), 1u);
  EXPECT_EQ(timers->events()[0], eb);
}

TEST_F(TimerManagerTest, AFailingActionIsLoggedAndTheOthersRun) {
  int calls = 0;
  // The exception is caught per event: the tick still rises, later events run, and the clean-up at
  // the end still drops the marked one.
  auto bad = std::make_shared<TimerInfo>([] { throw std::runtime_error("boom"); });
  auto good = Event(&calls);
  int goneCalls = 0;
  auto gone = Event(&goneCalls);
  timers->AddTimerEvent(bad);
  timers->AddTimerEvent(good);
  timers->AddTimerEvent(gone);
  timers->RemoveTimerEvent(gone);
  timers->Run();
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Timer event failed: boom"));
  EXPECT_EQ(bad->tick, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timers->events().size(), 2u);
}

}  // namespace
}  // namespace host
