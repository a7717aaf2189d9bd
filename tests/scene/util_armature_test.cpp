/*
 * Checks the armature helpers, from C++ and from Lua, against a small armature parsed from JSON
 * into the shared factory. The fixture lets the component's preset animation run out first, so
 * that each test starts its own play. Time then advances in 0.25 s frames, and the tests compare
 * callback counts, the playing state and the "complete" listeners left on the component.
 */
#include <gtest/gtest.h>

#include "engine/services/armature/armature_component.h"
#include "engine/services/armature/armature_factory.h"
#include "managers/util.h"
#include "scene/scene_fixture.h"

namespace scene_test {
namespace {

using engine::ArmatureComponent;
using engine::ArmatureFactory;

class UtilArmatureTest : public SceneTest {
 protected:
  UtilArmatureTest() {
    ArmatureFactory::Shared().ParseArmatureData(
        R"({"name": "fx", "animations": [{"name": "burst", "duration": 0.5}, {"name": "glow", "duration": 1, "playTimes": 0}]})",
        kName);
    ArmatureFactory::Shared().ParseTextureAtlasData(
        R"({"name": "fx", "imagePath": "fx.png", "width": 8, "height": 8, "regions": []})", kName);
    go = engine::SceneObject::Create("fx");
    armature = go->AddComponent<ArmatureComponent>();
    armature->armatureName = kName;
    armature->animationName = "burst";
    Step();  // the preset animation starts on the first frame
    // One second in all, twice the length of "burst", so the preset play has ended before a test
    // begins.
    StepFrames(4, 0.25);
  }
  // The factory is shared between tests, so its data must not outlive this one. This body runs
  // before the base destructor, while the scene objects still exist.
  ~UtilArmatureTest() override { ArmatureFactory::Shared().Clear(); }

  static constexpr const char* kName = "scene_fx";
  engine::SceneObject* go = nullptr;
  ArmatureComponent* armature = nullptr;
};

TEST_F(UtilArmatureTest, ACallbackRunsOnceWhenThePlayCompletes) {
  int done = 0;
  host::Util::PlayArmature(go, 1, [&] { ++done; });
  EXPECT_TRUE(armature->animation().isPlaying());
  // "burst" lasts 0.5 s: at 0.25 s it is still playing, and the two frames after that take it past
  // its end.
  StepFrames(1, 0.25);
  EXPECT_EQ(done, 0);
  StepFrames(2, 0.25);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(armature->HasEventListener("complete"));

  host::Util::PlayArmature(go);  // replays the ended animation; the old listener is gone
  StepFrames(4, 0.25);
  EXPECT_TRUE(armature->animation().isCompleted());
  EXPECT_EQ(done, 1);
}

TEST_F(UtilArmatureTest, RepeatedCallsRegisterIndependentOneShotListeners) {
  int a = 0;
  int b = 0;
  host::Util::PlayArmature(go, 1, [&] { ++a; });
  // The restart must keep the first call's listener. Two plays of 0.5 s end at 1 s, within the 1.5
  // s stepped below, and that single completion has to reach both callbacks.
  host::Util::PlayArmature(go, 2, [&] { ++b; });  // restarts: two plays, one completion
  StepFrames(6, 0.25);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(armature->HasEventListener("complete"));
}

TEST_F(UtilArmatureTest, StopHaltsThePlayAndNothingHappensWithoutAnArmature) {
  int done = 0;
  host::Util::PlayArmature(go, 1, [&] { ++done; });
  host::Util::StopArmature(go);
  StepFrames(8, 0.25);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(armature->animation().isPlaying());

  engine::SceneObject* plain = engine::SceneObject::Create("plain");
  // With no armature to play, the callback is dropped rather than called at once.
  host::Util::PlayArmature(plain, 1, [&] { ++done; });
  host::Util::PlayArmature(plain);
  host::Util::StopArmature(plain);
  host::Util::PlayArmature(nullptr);
  EXPECT_EQ(done, 0);
}

TEST_F(UtilArmatureTest, APlayThatCannotStartLeavesNoListener) {
  armature->animationName = "missing";
  int done = 0;
  host::Util::PlayArmature(go, 1, [&] { ++done; });
  EXPECT_FALSE(armature->HasEventListener("complete"));
  // Played directly, past the helper, so that a listener left by the failed call would fire on
  // this completion and raise the count.
  armature->animation().Play("burst", 1);
  StepFrames(4, 0.25);
  EXPECT_EQ(done, 0);
}

TEST_F(UtilArmatureTest, RemoveArmatureDisposesTheArmatureAndTheAtlas) {
  // Fetched before the removal, because afterwards the factory no longer finds them by name and
  // their disposed state could not be read.
  auto data = ArmatureFactory::Shared().GetArmatureData(kName);
  auto atlas = ArmatureFactory::Shared().GetTextureAtlasData(kName);
  host::Util::RemoveArmature(kName);
  EXPECT_EQ(ArmatureFactory::Shared().GetArmatureData(kName), nullptr);
  EXPECT_EQ(ArmatureFactory::Shared().GetTextureAtlasData(kName), nullptr);
  EXPECT_TRUE(data->disposed());
  EXPECT_TRUE(atlas->disposed());
  host::Util::RemoveArmature("never added");
}

TEST_F(UtilArmatureTest, ScriptsPlayWithACallbackAndStop) {
  SetGlobal("go", go);
  Run(R"(
    n = 0
    Util.PlayArmature(go, 1, function() n = n + 1 end)
  )");
  StepFrames(4, 0.25);
  EXPECT_EQ(Eval<int>("n"), 1);
  Run("Util.PlayArmature(go, 1)  Util.StopArmature(go)");
  EXPECT_FALSE(armature->animation().isPlaying());
  Run("Util.PlayArmature(go)");
  EXPECT_TRUE(armature->animation().isPlaying());
  // This play runs to its end without a callback; n would become 2 if the function from the first
  // call were still registered.
  StepFrames(4, 0.25);
  EXPECT_EQ(Eval<int>("n"), 1);
  Run("Util.RemoveArmature('scene_fx')");
  EXPECT_EQ(ArmatureFactory::Shared().GetArmatureData(kName), nullptr);
}

}  // namespace
}  // namespace scene_test
