/*
 * Drives armatures and tweens from Lua scripts and checks their timing and callbacks. A script
 * starts the animation or tween and notes what it hears in Lua globals; the test then advances the
 * engine with Step and reads these globals back with Eval. Other tests destroy the object behind a
 * handle, or pass a wrong argument, and expect a clear error or a quiet stop.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/ui_rect.h"
#include "engine/services/armature/armature_component.h"
#include "engine/services/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "englua_fixture.h"

using namespace engine;

namespace {

constexpr const char* kHero = R"({
  "name": "hero",
  "defaultAnimation": "idle",
  "animations": [
    {"name": "idle", "duration": 1.0, "playTimes": 0},
    {"name": "attack", "duration": 0.5}
  ]
})";

class ServicesLuaTest : public englua_test::EngineLuaTest {
 protected:
  // Runs before the base destructor and before the Lua state is destroyed, so tweens that hold Lua
  // callbacks are killed while that state still exists.
  ~ServicesLuaTest() override { TweenService::KillAll(); }
};

TEST_F(ServicesLuaTest, ScriptPlaysAnArmatureAndHearsItComplete) {
  SetGlobal("heroJson", std::string(kHero));
  SetGlobal("go", SceneObject::Create("Hero"));
  Run(R"(
    assert(ArmatureFactory.ParseArmatureData(heroJson))
    arm = ArmatureFactory.BuildArmatureComponent("hero", go)
    heard = {}
    arm:AddEventListener("complete", function(type, e)
      heard[#heard + 1] = type .. ":" .. e.animationName
      assert(e.armature == arm)
    end)
    assert(arm.animation:Play("attack", 2))
    assert(arm.animation.isPlaying and arm.animation.lastAnimationName == "attack")
  )");
  StepFrames(3, 0.25);  // 0.75 s: one play of two
  // The event comes after the last play, not after each one. Attack lasts 0.5 s and plays twice,
  // so it is due at 1.0 s.
  EXPECT_EQ(Eval<int>("#heard"), 0);
  EXPECT_EQ(Eval<int>("arm.animation.currentPlayTimes"), 1);
  StepFrames(2, 0.25);
  EXPECT_EQ(Eval<std::string>("table.concat(heard, ' ')"), "complete:attack");
  EXPECT_TRUE(Eval<bool>("arm.animation.isCompleted"));
  // Broken JSON gives false and raises no Lua error; an error would make Eval report a failure.
  EXPECT_FALSE(Eval<bool>("ArmatureFactory.ParseArmatureData('{')"));
}

TEST_F(ServicesLuaTest, ArmatureHandlesOfADestroyedComponentAreRefused) {
  ArmatureFactory::Shared().ParseArmatureData(kHero);
  auto* arm = ArmatureFactory::Shared().BuildArmatureComponent("hero", SceneObject::Create("Hero"));
  SetGlobal("arm", arm);
  Run("anim = arm.animation; id = arm:AddEventListener('start', function() end)");
  EXPECT_TRUE(arm->HasEventListener("start"));
  Run("arm:RemoveEventListener('start', id)");
  EXPECT_FALSE(arm->HasEventListener("start"));
  eng().DestroyImmediate(arm->sceneObject());
  // The script kept anim in a global of its own, but it depends on the component, so the error
  // names the destroyed owner.
  EXPECT_NE(ErrorOf("anim:Play('idle')").find("destroyed ArmatureComponent"), std::string::npos);
}

TEST_F(ServicesLuaTest, FadeOfACanvasGroupCallsTheLuaCompletionAtTheEnd) {
  auto* group = SceneObject::Create("Panel", nullptr, true)->AddComponent<CanvasGroup>();
  SetGlobal("group", group);
  Run(R"(
    done = 0
    tween = TweenService.Fade(group, 0, 0.5):OnComplete(function() done = done + 1 end)
    assert(tween:IsActive() and tween.duration == 0.5)
  )");
  Step(0.25);
  // Half of the 0.5 s has passed, so the alpha is halfway from 1 to 0.
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  EXPECT_EQ(Eval<int>("done"), 0);
  Step(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(Eval<int>("done"), 1);
  EXPECT_FALSE(Eval<bool>("tween:IsActive()"));
  // Further frames must not call the completion a second time.
  StepFrames(3);
  EXPECT_EQ(Eval<int>("done"), 1);
}

TEST_F(ServicesLuaTest, FadeTakesGraphicsAndRenderersAndRefusesOtherTargets) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* image = MakeImage(canvas->transform(), "Icon", 0, 0, 10, 10);
  SetGlobal("image", image);
  SetGlobal("canvas", canvas);
  Run("TweenService.Fade(image, 0.2, 0.1):SetEase(Ease.OutSine):SetDelay(0.1)");
  // The delay of 0.1 s and the duration of 0.1 s fill exactly these two steps.
  StepFrames(2, 0.1);
  EXPECT_FLOAT_EQ(image->color().a, 0.2f);
  // A Canvas has no alpha that Fade could change. The message names the argument, the accepted
  // types and the type it got.
  EXPECT_NE(ErrorOf("TweenService.Fade(canvas, 0, 1)")
                .find("bad argument #1 to 'Fade' (CanvasGroup, Graphic or SpriteRenderer expected, got Canvas)"),
            std::string::npos);
  EXPECT_NE(ErrorOf("TweenService.Fade(image, 0, 1):SetEase('Bouncy')").find("unknown ease 'Bouncy'"),
            std::string::npos);
}

TEST_F(ServicesLuaTest, TweenOfADestroyedTargetStopsWithoutCompleting) {
  auto* group = SceneObject::Create("Panel", nullptr, true)->AddComponent<CanvasGroup>();
  SetGlobal("group", group);
  Run("done = false; tween = TweenService.Fade(group, 0, 0.5):OnComplete(function() done = true end)");
  Step(0.25);
  eng().DestroyImmediate(group->sceneObject());
  // Long enough for the other half of the tween, so a completion would have shown up by now.
  StepFrames(3, 0.25);
  EXPECT_FALSE(Eval<bool>("done"));
  EXPECT_FALSE(Eval<bool>("tween:IsActive()"));
  Run("tween:Kill(true)");  // a handle of a finished tween is harmless
}

TEST_F(ServicesLuaTest, AnchorMovesSequencesAndDelayedCallsFromScripts) {
  Canvas* canvas = MakeCanvas("Canvas");
  SetGlobal("rect", MakeRect(canvas->transform(), "Box", 0, 0, 10, 10)->rect());
  // The sequence moves from 0 to 0.5 s, calls back, waits until 0.75 s and moves x back until 1.0
  // s. The delayed call stands outside it and is due at 0.1 s.
  Run(R"(
    order = {}
    local seq = TweenService.NewSequence()
    seq:Append(TweenService.AnchorPos(rect, {x = 100, y = 50}, 0.5))
       :AppendCallback(function() order[#order + 1] = "moved" end)
       :AppendInterval(0.25)
       :Append(TweenService.AnchorPosX(rect, 0, 0.25))
       :OnComplete(function() order[#order + 1] = "done" end)
    TweenService.DelayedCall(0.1, function() order[#order + 1] = "early" end)
  )");
  Step(0.25);
  UiRect* rect = Eval<UiRect*>("rect");
  // At 0.25 s the first move is halfway, so x is 50 of 100.
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 50);
  EXPECT_EQ(Eval<std::string>("table.concat(order, ' ')"), "early");
  // Brings the total to 1.25 s, past the end of the sequence at 1.0 s.
  StepFrames(4, 0.25);
  // The second move changes x alone, so y keeps the 50 from the first.
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{0, 50}));
  EXPECT_EQ(Eval<std::string>("table.concat(order, ' ')"), "early moved done");
  EXPECT_NE(ErrorOf("TweenService.AnchorPos(nil, {x = 0, y = 0}, 1)").find("UiRect expected, got nil"),
            std::string::npos);
}

}  // namespace
