/*
 * Drives a three-level tree of particle systems frame by frame and watches when the animation
 * ends, through a Lua handler that counts its calls. The first frame gathers the systems, which is
 * why SetScale has an effect only after a Step. When the duration is reached the object is
 * deactivated and then the handler runs; Play activates it and starts the timing over.
 */
#include "ui/ui_particle_animation.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/world/particle_system.h"
#include "ui/ui_script_fixture.h"

namespace host {
namespace {

class UIParticleAnimationTest : public uikit_test::ScriptedUiTest {
 protected:
  UIParticleAnimationTest() {
    effect = engine::SceneObject::Create("Effect");
    effect->AddComponent<engine::ParticleSystem>();
    auto* spark = engine::SceneObject::Create("Spark", effect->transform());
    spark->transform()->set_localScale({2, 2, 2});
    spark->AddComponent<engine::ParticleSystem>();
    hidden = engine::SceneObject::Create("Hidden", spark->transform());
    hidden->AddComponent<engine::ParticleSystem>();
    hidden->SetActive(false);
    anim = effect->AddComponent<UIParticleAnimation>();
    // The handler stores activeSelf at the moment of the call, which lets a test tell whether the
    // object was hidden before or after it.
    anim->onComplete = Function("return function(go) calls = (calls or 0) + 1; active = go.activeSelf end");
  }
  // The Lua global stays nil until the handler first runs, hence the fallback to 0.
  int Calls() { return Eval<int>("calls or 0"); }
  // The path is relative to the effect and must exist, because the result of Find is used
  // unchecked.
  engine::Vector3 ScaleOf(const char* path) const { return effect->transform()->Find(path)->localScale(); }

  engine::SceneObject* effect;
  engine::SceneObject* hidden;
  UIParticleAnimation* anim;
};

TEST_F(UIParticleAnimationTest, EndsOnTheFrameTheDurationIsReachedAndPlayTimesAgain) {
  StepFrames(3, 0.25);
  EXPECT_EQ(Calls(), 0);
  EXPECT_TRUE(effect->activeSelf());
  // Three frames gave 0.75 s; the fourth reaches 1 s exactly, and reaching it is enough to end.
  Step(0.25);
  EXPECT_EQ(Calls(), 1);
  EXPECT_FALSE(Eval<bool>("active"));  // hidden before the handler runs
  EXPECT_FALSE(effect->activeSelf());
  StepFrames(8, 0.25);
  EXPECT_EQ(Calls(), 1);

  anim->Play();
  EXPECT_TRUE(effect->activeSelf());
  // Play starts from zero, so another four frames of 0.25 s are needed.
  StepFrames(3, 0.25);
  EXPECT_EQ(Calls(), 1);
  Step(0.25);
  EXPECT_EQ(Calls(), 2);
}

TEST_F(UIParticleAnimationTest, AnEndlessEffectSwitchesTheTimingOff) {
  anim->isLoop = true;
  StepFrames(20, 0.25);
  EXPECT_FALSE(anim->enabled());
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(Calls(), 0);
}

TEST_F(UIParticleAnimationTest, SetScaleMultipliesEverySystemIncludingInactiveOnes) {
  anim->SetScale(2);  // before the first frame: nothing gathered yet
  EXPECT_FLOAT_EQ(anim->scale(), 1);
  EXPECT_EQ(effect->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  Step();
  anim->SetScale(2);
  anim->SetScale(3);
  // Different factors multiply up: 1 x 2 x 3 = 6, and Spark, which started at 2, ends at 12. Only
  // a repeat of the last factor is ignored.
  EXPECT_EQ(effect->transform()->localScale(), (engine::Vector3{6, 6, 6}));
  EXPECT_EQ(ScaleOf("Spark"), (engine::Vector3{12, 12, 12}));
  EXPECT_EQ(ScaleOf("Spark/Hidden"), (engine::Vector3{6, 6, 6}));
  anim->SetScale(3);  // the same factor again does nothing
  EXPECT_EQ(effect->transform()->localScale(), (engine::Vector3{6, 6, 6}));
}

TEST_F(UIParticleAnimationTest, ScriptsReachTheFieldsAndMethods) {
  SetGlobal("anim", anim);
  Run("anim.duration = 0.5; anim:SetScale(1)");
  EXPECT_FLOAT_EQ(anim->duration, 0.5f);
  EXPECT_FALSE(Eval<bool>("anim.isLoop"));
  // Two frames of 0.25 s reach the 0.5 s set by the script, so the first frame keeps a duration
  // set beforehand.
  StepFrames(2, 0.25);
  EXPECT_EQ(Calls(), 1);
  Run("anim:Play()");
  EXPECT_TRUE(effect->activeSelf());
}

}  // namespace
}  // namespace host
