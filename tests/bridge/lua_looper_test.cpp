#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/bridge_fixture.h"
#include "engine/core/engine.h"
#include "lua/bridge/coroutine_scheduler.h"
#include "lua/bridge/lua_looper.h"

using bridge_test::BridgeTest;
using testing::HasSubstr;

namespace {

class LuaLooperTest : public BridgeTest {
 protected:
  LuaLooperTest() {
    looper = engine::SceneObject::Create("lua")->AddComponent<luab::LuaLooper>();
    looper->SetState(lua);
    Run("trace = {}; function mark(s) trace[#trace + 1] = tostring(s) end");
  }
  std::string Trace() { return Eval<std::string>("table.concat(trace, ',')"); }
  size_t Waiting() { return lua.scheduler().waitingCount(); }

  luab::LuaLooper* looper;
};

TEST_F(LuaLooperTest, CallsThePerFrameFunctions) {
  Run(R"(
    function FixedUpdate(dt) mark(string.format('fixed %.2f', dt)) end
    function Update(dt, unscaled) mark(string.format('update %.2f %.2f', dt, unscaled)) end
    function LateUpdate() mark('late') end
  )");
  eng().set_timeScale(0.5f);
  Step(0.1);
  EXPECT_EQ(Trace(), "fixed 0.05,update 0.05 0.10,late");
  Step(0.2);
  EXPECT_EQ(Trace(), "fixed 0.05,update 0.05 0.10,late,fixed 0.10,update 0.10 0.20,late");
}

TEST_F(LuaLooperTest, ErrorInAPerFrameFunctionIsLoggedEveryFrameAndTheRestRuns) {
  Run("function Update() error('update broke') end; function LateUpdate() mark('late') end");
  StepFrames(3);
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_THAT(errors[0], HasSubstr("update broke"));
  EXPECT_THAT(errors[0], HasSubstr("stack traceback:"));
  EXPECT_EQ(Trace(), "late,late,late");
}

TEST_F(LuaLooperTest, WaitForSecondsCountsScaledTime) {
  Run("coroutine.wrap(function() mark('start'); WaitForSeconds(0.5); mark('done') end)()");
  EXPECT_EQ(Trace(), "start");
  EXPECT_EQ(Waiting(), 1u);
  StepFrames(4, 0.1);
  EXPECT_EQ(Trace(), "start");
  Step(0.1);
  EXPECT_EQ(Trace(), "start,done");
  EXPECT_EQ(Waiting(), 0u);

  eng().set_timeScale(0.5f);
  Run("coroutine.wrap(function() WaitForSeconds(0.2); mark('slow') end)()");
  StepFrames(3, 0.1);
  EXPECT_EQ(Trace(), "start,done");
  Step(0.1);
  EXPECT_EQ(Trace(), "start,done,slow");
}

TEST_F(LuaLooperTest, AZeroWaitStillTakesAFrameAndWaitsRepeat) {
  Run(R"(
    coroutine.wrap(function()
      WaitForSeconds(0)
      mark('zero')
      for i = 1, 3 do WaitForSeconds(0.1); mark(i) end
    end)()
  )");
  EXPECT_EQ(Trace(), "");
  Step(0.1);
  EXPECT_EQ(Trace(), "zero");
  StepFrames(3, 0.1);
  EXPECT_EQ(Trace(), "zero,1,2,3");
}

TEST_F(LuaLooperTest, WaitForFixedUpdateResumesAfterTheNextFixedUpdate) {
  Run(R"(
    function FixedUpdate() mark('fixed') end
    function Update() mark('update') end
    coroutine.wrap(function() WaitForFixedUpdate(); mark('resumed') end)()
  )");
  Step();
  EXPECT_EQ(Trace(), "fixed,resumed,update");
}

TEST_F(LuaLooperTest, WaitForEndOfFrameResumesAtTheEndOfTheSameFrame) {
  Run(R"(
    started = false
    function Update()
      mark('update')
      if not started then
        started = true
        coroutine.wrap(function() WaitForEndOfFrame(); mark('eof') end)()
      end
    end
    function LateUpdate() mark('late') end
  )");
  Step();
  EXPECT_EQ(Trace(), "update,late,eof");
  Step();
  EXPECT_EQ(Trace(), "update,late,eof,update,late");
}

TEST_F(LuaLooperTest, YieldResumesNextFrameWithItsValue) {
  Run(R"(
    coroutine.wrap(function()
      local v = Yield(42)
      mark('got ' .. v)
      mark('then ' .. tostring(Yield()))
    end)()
  )");
  EXPECT_EQ(Trace(), "");
  Step();
  EXPECT_EQ(Trace(), "got 42");
  Step();
  EXPECT_EQ(Trace(), "got 42,then nil");
}

TEST_F(LuaLooperTest, WaitsOutsideACoroutineRaiseAClearError) {
  for (const char* name : {"WaitForSeconds", "WaitForFixedUpdate", "WaitForEndOfFrame", "Yield"}) {
    std::string code = std::string(name) + "(1)";
    EXPECT_THAT(ErrorOf(code), HasSubstr(std::string("chunk:1: ") + name + " can only be called inside a coroutine"));
  }
  EXPECT_THAT(ErrorOf("coroutine.wrap(function() WaitForSeconds('soon') end)()"),
              HasSubstr("bad argument #1 to 'WaitForSeconds' (number expected, got string)"));
  EXPECT_EQ(Waiting(), 0u);
}

TEST_F(LuaLooperTest, ErrorInAResumedCoroutineIsLoggedAndOthersGoOn) {
  Run(R"(
    local function broken() Yield(); error('coroutine broke') end
    coroutine.wrap(broken)()
    coroutine.wrap(function() Yield(); mark('fine') end)()
  )");
  Step();
  EXPECT_EQ(Trace(), "fine");
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("coroutine broke"));
  EXPECT_THAT(errors[0], HasSubstr("stack traceback:"));
  EXPECT_THAT(errors[0], HasSubstr("chunk:2: in function"));
}

TEST_F(LuaLooperTest, ACoroutineTheScriptResumesItselfIsLetGo) {
  Run(R"(
    co = coroutine.create(function() Yield(); mark('by looper?') end)
    coroutine.resume(co)
    coroutine.resume(co)  -- the script finishes it itself
  )");
  EXPECT_EQ(Trace(), "by looper?");
  Step();
  EXPECT_EQ(Trace(), "by looper?");
  EXPECT_EQ(Waiting(), 0u);
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

TEST_F(LuaLooperTest, DisabledLooperRunsNothingUntilEnabled) {
  Run(R"(
    function Update() mark('update') end
    coroutine.wrap(function() WaitForEndOfFrame(); mark('eof') end)()
  )");
  looper->set_enabled(false);
  StepFrames(2);
  EXPECT_EQ(Trace(), "");
  looper->set_enabled(true);
  Step();
  EXPECT_EQ(Trace(), "update,eof");
}

TEST_F(LuaLooperTest, DisposedStateOrDestroyedLooperIsSafe) {
  Run("function Update() mark('u') end; coroutine.wrap(function() WaitForEndOfFrame(); mark('x') end)()");
  engine::DestroyImmediate(looper->sceneObject());
  StepFrames(2);
  EXPECT_EQ(Trace(), "");

  auto* second = engine::SceneObject::Create("lua2")->AddComponent<luab::LuaLooper>();
  second->SetState(lua);
  Run("coroutine.wrap(function() Yield(); mark('y') end)()");
  lua.Dispose();
  StepFrames(3);
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

}  // namespace
