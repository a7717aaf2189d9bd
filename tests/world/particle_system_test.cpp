/*
 * Steps particle systems through simulated time and checks their play state, clock and particle
 * count. The helper builds a system that starts playing when its object becomes active, and the
 * tests then advance frames of known length so that emission and expiry can be counted by hand.
 * Further tests cover control passed down to child systems, size scaling, and loading from scene
 * data.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/world/particle_system.h"
#include "engine/world/particle_system_renderer.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using ParticleSystemTest = testing_support::EngineTest;

ParticleSystem* MakeSystem(float duration, bool loop, Transform* parent = nullptr) {
  SceneObject* o = SceneObject::Create("fx", parent);
  // The object is inactive while the component is set up, because play on awake would otherwise
  // start the system before its duration, loop flag and lifetime are in place. Activating it at
  // the end starts it.
  o->SetActive(false);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->main().duration = duration;
  ps->main().loop = loop;
  ps->main().startLifetime = 0.5f;
  o->SetActive(true);
  return ps;
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDuration) {
  ParticleSystem* ps = MakeSystem(1.0f, false);
  EXPECT_TRUE(ps->isPlaying());  // plays on awake
  StepFrames(9, 0.1);  // 0.9 s
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_GT(ps->particleCount(), 0);
  StepFrames(2, 0.1);  // 1.1 s
  // Stopping ends emission, not the particles. Those emitted just before 1.0 s last until about
  // 1.5 s, so the system is still alive at 1.1 s and empty at 1.7 s.
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  EXPECT_TRUE(ps->IsAlive());  // emitted particles live out their 0.5 s
  StepFrames(6, 0.1);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingSystemPlaysOnUntilStopped) {
  ParticleSystem* ps = MakeSystem(0.5f, true);
  ps->set_rateOverTime(8);
  // A step of 0.125 s is exact in binary, so the clock gathers no rounding error: 3.125 s less six
  // cycles of 0.5 s leaves 0.125 s. At a rate of 8 a second that is one particle per frame.
  StepFrames(25, 0.125);  // 3.125 s: six cycles and a quarter
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0.125f);
  // One a frame, each living 0.5 s (four frames).
  EXPECT_EQ(ps->particleCount(), 4);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // Stop leaves the living particles in place; Clear is what removes them.
  EXPECT_GT(ps->particleCount(), 0);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  Step(0.1);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, TimeFollowsScaledTimeAndPauseHoldsIt) {
  ParticleSystem* ps = MakeSystem(1.0f, false);
  Step(0.1);
  eng().set_timeScale(0.5f);
  StepFrames(10, 0.1);  // 0.5 s more of scaled time
  // One full frame of 0.1 s plus ten frames at half speed, 10 * 0.05 s, makes 0.6 s.
  EXPECT_NEAR(ps->time(), 0.6f, 1e-4f);
  ps->Pause();
  StepFrames(10, 0.1);
  EXPECT_NEAR(ps->time(), 0.6f, 1e-4f);
  EXPECT_TRUE(ps->isPaused());
  ps->Play();
  // Another 0.5 s of scaled time takes the clock from 0.6 past the 1 s duration. Had Play
  // restarted from zero, the system would still be playing here.
  StepFrames(10, 0.1);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsAndDeactivationClears) {
  ParticleSystem* root = MakeSystem(5, true);
  ParticleSystem* child = MakeSystem(5, true, root->transform());
  root->Stop();
  EXPECT_FALSE(child->isPlaying());
  root->Play();
  EXPECT_TRUE(child->isPlaying());
  StepFrames(5, 0.1);
  EXPECT_GT(child->particleCount(), 0);
  // Deactivating the parent removes the child's particles as well, unlike Stop, which lets them
  // live out.
  root->sceneObject()->SetActive(false);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(child->isPlaying());
  root->sceneObject()->SetActive(true);  // play on awake starts both again
  EXPECT_TRUE(root->isPlaying());
  EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleSystemTest, StartSizeFollowsTheTransformScaleAndRendererSorts) {
  ParticleSystem* ps = MakeSystem(1, true);
  ps->main().startSize = 0.5f;
  ps->transform()->set_localScale({2, 2, 2});
  // The default scaling mode multiplies the start size by the transform's scale, 0.5 * 2 = 1.
  // Shape mode, set next, leaves the size at 0.5.
  EXPECT_EQ(ps->startSizeInWorld(), Vector3(1, 1, 1));
  ps->main().scalingMode = ParticleSystem::ScalingMode::Shape;
  EXPECT_EQ(ps->startSizeInWorld(), Vector3(0.5f, 0.5f, 0.5f));
  ASSERT_NE(ps->renderer(), nullptr);
  EXPECT_EQ(ps->sceneObject()->GetComponents<ParticleSystemRenderer>().size(), 1u);
}

TEST_F(ParticleSystemTest, SceneDataSetsTheMainModuleAndTheRenderer) {
  SceneObject* o = BuildObjectTree(Json::parse(R"({"name": "fx", "components": [
      {"type": "ParticleSystem", "main": {"duration": 2, "loop": false, "startSize": 3}, "rateOverTime": 4},
      {"type": "ParticleSystemRenderer", "sortingLayerName": "Effects", "sortingOrder": 7}]})"),
                                   nullptr);
  ASSERT_NE(o, nullptr);
  auto* ps = o->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(ps->main().duration, 2);
  EXPECT_FALSE(ps->main().loop);
  EXPECT_FLOAT_EQ(ps->main().startSize, 3);
  // The scene data gives no lifetime, so this is the default, untouched by the other main values.
  EXPECT_FLOAT_EQ(ps->main().startLifetime, 5);
  EXPECT_FLOAT_EQ(ps->rateOverTime(), 4);
  // The system brings its own renderer, so the one listed in the data must configure that renderer
  // and not add a second.
  EXPECT_EQ(o->GetComponents<ParticleSystemRenderer>().size(), 1u);
  EXPECT_EQ(ps->renderer()->sortingOrder(), 7);
  EXPECT_EQ(ps->renderer()->sortingLayerName(), "Effects");
}

}  // namespace
