/*
 * Drives a per-object timer from Lua and checks when its callback runs. The fixture publishes one
 * object as GO and a script function that appends its argument to a table, so the joined table
 * shows how many calls came and with which data. Scripts set up the timer, then the tests advance
 * frames in quarter seconds, which add up without rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "ui/ui_delay_call.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

class UIDelayCallTest : public ui_kit_test::KitTest {
 protected:
  UIDelayCallTest() {
    go = SceneObject::Create("Timer");
    SetGlobal("GO", go);
    Run("fired = {}; function finish(d) fired[#fired + 1] = tostring(d) end");
  }
  std::string Fired() { return Eval<std::string>("table.concat(fired, ' ')"); }
  SceneObject* go;
};

TEST_F(UIDelayCallTest, FiresOnceAfterTheDelayInRealTimeAndDisablesItself) {
  Run("T = UIDelayCall.Get(GO); T.delayTime = 1; T.data = 'x'; T.onFinish = finish");
  eng().set_timeScale(0);  // a paused game does not stop it
  StepFrames(3, 0.25);
  // Three steps make 0.75 of the 1 second; the fourth reaches it exactly.
  EXPECT_EQ(Fired(), "");
  Step(0.25);
  EXPECT_EQ(Fired(), "x");
  auto* timer = go->GetComponent<host::UIDelayCall>();
  EXPECT_FALSE(timer->enabled());
  StepFrames(4, 0.25);
  EXPECT_EQ(Fired(), "x");
  EXPECT_TRUE(timer->onFinish);  // kept for the next run
}

TEST_F(UIDelayCallTest, AZeroDelayFiresOnTheNextFrame) {
  Run("T = UIDelayCall.Get(GO); T.onFinish = finish; T.data = 1");
  EXPECT_EQ(Fired(), "");
  Step();
  EXPECT_EQ(Fired(), "1");
}

TEST_F(UIDelayCallTest, GetReenablesAFinishedTimerWhichFiresAgain) {
  Run("T = UIDelayCall.Get(GO); T.delayTime = 0.5; T.onFinish = finish; T.data = 'a'");
  StepFrames(2, 0.25);
  // Two steps of 0.25 use up the 0.5, which is counted down in delayTime itself.
  EXPECT_EQ(Fired(), "a");
  // Left at or below zero it fires again on the next frame.
  Run("assert(UIDelayCall.Get(GO) == T and T.enabled)");
  Step(0.25);
  EXPECT_EQ(Fired(), "a a");
  // With a new delay it counts again.
  Run("UIDelayCall.Get(GO).delayTime = 0.5; T.data = 'b'");
  Step(0.25);
  EXPECT_EQ(Fired(), "a a");
  Step(0.25);
  EXPECT_EQ(Fired(), "a a b");
}

TEST_F(UIDelayCallTest, DestroyingReleasesTheHandle) {
  Run("T = UIDelayCall.Get(GO); T.delayTime = 5; T.onFinish = finish");
  auto* timer = go->GetComponent<host::UIDelayCall>();
  // The copy refers to the same script handle, so it shows whether destroying the timer released
  // it.
  luab::LuaFunction copy = timer->onFinish;
  eng().DestroyImmediate(timer);
  EXPECT_FALSE(copy.IsValid());
}

}  // namespace
