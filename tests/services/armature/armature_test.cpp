/*
 * Follows the armature service from JSON text to played animation. ArmatureData and
 * TextureAtlasData are parsed from text, kept by name in the shared ArmatureFactory, and played
 * through the component that the factory builds on a scene object. The fixture tests move time
 * with Step and read back both the player's state and the events its listeners receive. Because
 * the factory is one shared object, the tests that use it clear it before and after, so no name
 * stays taken for the next test.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/services/armature/armature_component.h"
#include "engine/services/armature/armature_factory.h"
#include "support/engine_fixture.h"

namespace {

using engine::ArmatureComponent;
using engine::ArmatureData;
using engine::ArmatureEvent;
using engine::ArmatureFactory;
using engine::TextureAtlasData;

// Attack leaves out playTimes to show the default, idle asks for endless play, jump for three
// plays, and pose lasts no time. The default animation is not the first entry, so a loader that
// just took the first would be noticed. The durations are binary fractions, so steps of 0.25 land
// exactly on their ends.
constexpr const char* kHero = R"({
  "name": "hero",
  "defaultAnimation": "idle",
  "animations": [
    {"name": "attack", "duration": 0.5},
    {"name": "idle", "duration": 1.0, "playTimes": 0},
    {"name": "jump", "duration": 0.25, "playTimes": 3},
    {"name": "pose", "duration": 0}
  ]
})";

TEST(ArmatureData, ReadsNamesDurationsAndPlayCounts) {
  auto data = ArmatureData::FromJson(kHero);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->name(), "hero");
  ASSERT_EQ(data->animations().size(), 4u);
  EXPECT_EQ(data->animations()[0].name, "attack");
  EXPECT_EQ(data->animations()[0].playTimes, 1);  // default
  EXPECT_DOUBLE_EQ(data->GetAnimation("idle")->duration, 1.0);
  EXPECT_EQ(data->GetAnimation("idle")->playTimes, 0);
  EXPECT_EQ(data->defaultAnimation()->name, "idle");
  EXPECT_EQ(data->GetAnimation("run"), nullptr);

  // With no defaultAnimation in the text, the animation that is listed takes that place, so
  // defaultAnimation() can still be followed without a null check here.
  auto noDefault = ArmatureData::FromJson(R"({"name": "a", "animations": [{"name": "x", "duration": 1}]})");
  ASSERT_TRUE(noDefault);
  EXPECT_EQ(noDefault->defaultAnimation()->name, "x");
}

TEST(ArmatureData, RefusesMalformedFilesWithALoggedReason) {
  testing_support::LogCapture log;
  // The texts go from input that is no JSON object to faults inside one: a missing or empty name,
  // a duration that is missing, negative or a string, a play count that is negative or fractional,
  // two animations of one name, and a default that names no animation.
  const std::vector<std::string> bad = {
      "",
      "[1, 2]",
      "{\"name\": \"a\"",
      R"({"animations": []})",
      R"({"name": "", "animations": []})",
      R"({"name": "a"})",
      R"({"name": "a", "animations": [{"duration": 1}]})",
      R"({"name": "a", "animations": [{"name": "x"}]})",
      R"({"name": "a", "animations": [{"name": "x", "duration": -1}]})",
      R"({"name": "a", "animations": [{"name": "x", "duration": "1"}]})",
      R"({"name": "a", "animations": [{"name": "x", "duration": 1, "playTimes": -2}]})",
      R"({"name": "a", "animations": [{"name": "x", "duration": 1, "playTimes": 1.5}]})",
      R"({"name": "a", "animations": [{"name": "x", "duration": 1}, {"name": "x", "duration": 2}]})",
      R"({"name": "a", "defaultAnimation": "y", "animations": [{"name": "x", "duration": 1}]})",
  };
  for (const std::string& text : bad) EXPECT_EQ(ArmatureData::FromJson(text), nullptr) << text;
  // The total has to match the number of texts, so a text refused without a logged reason makes
  // the count fall short.
  EXPECT_EQ(log.Count("Armature data not loaded: "), static_cast<int>(bad.size()));
}

TEST(TextureAtlasData, ReadsRegionsAndRefusesPathsThatLeaveTheFolder) {
  auto atlas = TextureAtlasData::FromJson(
      R"({"name": "hero", "imagePath": "tex/hero.png", "width": 512, "height": 256,
          "regions": [{"name": "head", "x": 1, "y": 2, "width": 3, "height": 4}]})");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->imagePath(), "tex/hero.png");
  EXPECT_EQ(atlas->width(), 512);
  EXPECT_EQ(*atlas->GetRegion("head"), (engine::Rect{1, 2, 3, 4}));

  testing_support::LogCapture log;
  // The third path starts inside the folder: tex goes one level down and the two ".." go two up,
  // which ends one level above. A check of the first part alone would let it through. The others
  // start with "..", with a slash, and with a drive letter.
  for (const char* path : {"../hero.png", "/etc/hero.png", "tex/../../hero.png", "C:/hero.png"}) {
    const std::string text = std::string(R"({"name": "hero", "imagePath": ")") + path + "\"}";
    EXPECT_EQ(TextureAtlasData::FromJson(text), nullptr) << path;
  }
  EXPECT_EQ(log.Count("leaves its folder"), 4);
}

TEST(ArmatureFactory, KeepsDataByNameAndDisposesOnRemoval) {
  ArmatureFactory& factory = ArmatureFactory::Shared();
  factory.Clear();
  auto data = factory.ParseArmatureData(kHero);
  auto atlas = factory.ParseTextureAtlasData(R"({"name": "hero", "imagePath": "hero.png"})");
  ASSERT_TRUE(data && atlas);
  EXPECT_EQ(factory.GetArmatureData("hero"), data);
  EXPECT_EQ(factory.ParseArmatureData(kHero), nullptr);  // name taken
  // An explicit name takes the place of the one in the text as the key, so the same JSON can be
  // kept twice.
  EXPECT_TRUE(factory.ParseArmatureData(kHero, "hero2"));

  factory.RemoveArmatureData("hero");
  factory.RemoveTextureAtlasData("hero");
  // Removing a name that was not added must do nothing, and must leave "hero2" alone.
  factory.RemoveArmatureData("nothing");
  EXPECT_EQ(factory.GetArmatureData("hero"), nullptr);
  EXPECT_EQ(factory.GetTextureAtlasData("hero"), nullptr);
  // The test still holds data and atlas after the removal. That lets it see that the objects were
  // disposed and emptied, not merely dropped from the factory.
  EXPECT_TRUE(data->disposed());
  EXPECT_TRUE(data->animations().empty());
  EXPECT_TRUE(atlas->disposed());
  EXPECT_TRUE(factory.GetArmatureData("hero2"));
  factory.Clear();
}

// Starts each test with just the hero data in the shared factory and a component built from it on
// a new scene object.
class ArmatureComponentTest : public testing_support::EngineTest {
 protected:
  ArmatureComponentTest() {
    // Clearing has to come before parsing, because parsing returns null for a name that is already
    // taken.
    ArmatureFactory::Shared().Clear();
    ArmatureFactory::Shared().ParseArmatureData(kHero);
    object = engine::SceneObject::Create("Hero");
    armature = ArmatureFactory::Shared().BuildArmatureComponent("hero", object);
  }
  ~ArmatureComponentTest() override { ArmatureFactory::Shared().Clear(); }

  // Records every event type as "type:animation".
  void Record() {
    // The three listeners write to one list, so it shows the order between event types as well,
    // for example "start:attack" before "loopComplete:attack".
    for (const char* type : {ArmatureEvent::kStart, ArmatureEvent::kLoopComplete, ArmatureEvent::kComplete})
      armature->AddEventListener(type, [this](const ArmatureEvent& e) {
        events.push_back(e.type + ":" + e.animationName);
      });
  }

  // Neither this pointer nor armature is reset when a test destroys the object, so they must not
  // be used after that.
  engine::SceneObject* object = nullptr;
  ArmatureComponent* armature = nullptr;
  std::vector<std::string> events;
};

TEST_F(ArmatureComponentTest, CompleteFiresOnceWhenThePlayCountIsUsedUp) {
  Record();
  ASSERT_TRUE(armature->animation().Play("attack", 1));
  // Half of attack's 0.5 s: the start has been announced and nothing else. The second step of 0.25
  // reaches the end and brings both closing events, the loop before the completion.
  Step(0.25);
  EXPECT_TRUE(armature->animation().isPlaying());
  EXPECT_EQ(events, (std::vector<std::string>{"start:attack"}));
  Step(0.25);
  EXPECT_FALSE(armature->animation().isPlaying());
  EXPECT_TRUE(armature->animation().isCompleted());
  EXPECT_EQ(events, (std::vector<std::string>{"start:attack", "loopComplete:attack", "complete:attack"}));
  // Five further frames add no event, so a finished animation is not reported again.
  StepFrames(5, 0.25);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(ArmatureComponentTest, PlayCountsComeFromTheCallOrTheData) {
  Record();
  armature->animation().Play("jump");  // its own count: 3 plays of 0.25 s
  // Each frame of 0.25 s uses up one play, so two are counted while the third is still to run.
  StepFrames(2, 0.25);
  EXPECT_TRUE(armature->animation().isPlaying());
  EXPECT_EQ(armature->animation().currentPlayTimes(), 2);
  Step(0.25);
  EXPECT_FALSE(armature->animation().isPlaying());
  // The last play reports its loop end as well as the completion, which makes three loop events
  // and one completion.
  EXPECT_EQ(std::count(events.begin(), events.end(), "loopComplete:jump"), 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "complete:jump"), 1);

  events.clear();
  armature->animation().Play("attack", 0);  // loops forever
  // 20 frames of 0.25 s are 5 s, or ten plays of 0.5 s. With a count of 0 each play ends in a loop
  // event and no completion follows.
  StepFrames(20, 0.25);
  EXPECT_TRUE(armature->animation().isPlaying());
  EXPECT_EQ(std::count(events.begin(), events.end(), "loopComplete:attack"), 10);
  EXPECT_EQ(std::count(events.begin(), events.end(), "complete:attack"), 0);
}

TEST_F(ArmatureComponentTest, EmptyNameStartsTheDefaultResumesOrReplaysTheLast) {
  auto& anim = armature->animation();
  ASSERT_TRUE(anim.Play());  // nothing played yet: the default, with its own count (forever)
  EXPECT_EQ(anim.lastAnimationName(), "idle");
  EXPECT_EQ(anim.playTimes(), 0);

  // A named play takes over from the running idle at once, without a Stop in between.
  anim.Play("attack", 1);
  Step(0.25);
  anim.Stop();
  // A whole second passes while stopped, twice the length of attack, and must not count towards
  // its time.
  Step(1);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_DOUBLE_EQ(anim.currentTime(), 0.25);
  anim.Play();  // stopped before its end: resumes
  // 0.25 + 0.125 gives 0.375, so playing went on from the stop and not from 0. The next 0.125
  // reaches 0.5 and ends the single play, which shows that the play count outlived the stop too.
  Step(0.125);
  EXPECT_DOUBLE_EQ(anim.currentTime(), 0.375);
  Step(0.125);
  EXPECT_TRUE(anim.isCompleted());
  anim.Play();  // ended: plays the last one again from its start
  EXPECT_TRUE(anim.isPlaying());
  EXPECT_DOUBLE_EQ(anim.currentTime(), 0);
  EXPECT_EQ(anim.lastAnimationName(), "attack");
  EXPECT_FALSE(anim.Play("run"));
}

TEST_F(ArmatureComponentTest, OneShotListenersRemoveThemselvesWhileCalled) {
  // The pattern of a play with a callback: each call registers its own one-shot listener.
  int firstCalls = 0, secondCalls = 0;
  auto oneShot = [this](int& counter) {
    // The id is known only when AddEventListener returns, yet the listener needs it. Both share an
    // int on the heap, and the copy of the pointer inside the listener keeps it alive after
    // oneShot has returned.
    auto id = std::make_shared<int>(0);
    *id = armature->AddEventListener(ArmatureEvent::kComplete, [this, id, &counter](const ArmatureEvent&) {
      // The listener still uses its captured counter after removing itself, so the function being
      // called has to stay alive until it returns.
      armature->RemoveEventListener(ArmatureEvent::kComplete, *id);
      ++counter;
    });
  };
  oneShot(firstCalls);
  oneShot(secondCalls);
  armature->animation().Play("attack", 1);
  // One step covers the whole animation. The first listener removes itself during the round, and
  // the second must still get its turn.
  Step(0.5);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_FALSE(armature->HasEventListener(ArmatureEvent::kComplete));
  armature->animation().Play("attack", 1);
  Step(0.5);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);
}

TEST_F(ArmatureComponentTest, ListenersChangedDuringAnEventTakeEffectAtOnce) {
  std::vector<std::string> calls;
  // Captured by reference because the id exists only after the first listener has been added. By
  // the time the event fires it holds the third listener's id.
  int third = 0;
  armature->AddEventListener(ArmatureEvent::kComplete, [&](const ArmatureEvent&) {
    calls.push_back("first");
    armature->RemoveEventListener(ArmatureEvent::kComplete, third);
    armature->AddEventListener(ArmatureEvent::kComplete, [&](const ArmatureEvent&) { calls.push_back("added"); });
  });
  armature->AddEventListener(ArmatureEvent::kComplete, [&](const ArmatureEvent&) {
    calls.push_back("second");
    throw std::runtime_error("listener failed");
  });
  third = armature->AddEventListener(ArmatureEvent::kComplete, [&](const ArmatureEvent&) { calls.push_back("third"); });
  // Pose has a duration of 0, so a step of any length completes it.
  armature->animation().Play("pose");
  Step(0.1);
  // Third was removed before its turn, the added one waits for the next event, and the
  // exception of the second is logged without stopping the round.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log.Count("listener failed"), 1);
}

TEST_F(ArmatureComponentTest, PlayingFromAListenerDropsTheOldAnimationsLaterEvents) {
  Record();
  // This runs between attack's loop event and its completion, within the same step. Starting jump
  // there must cancel the completion that was about to follow.
  armature->AddEventListener(ArmatureEvent::kLoopComplete, [this](const ArmatureEvent& e) {
    if (e.animationName == "attack") armature->animation().Play("jump", 1);
  });
  armature->animation().Play("attack", 1);
  Step(0.5);
  // "start:jump" is not in the list either: the start of an animation played from the listener is
  // not announced within this step.
  EXPECT_EQ(events, (std::vector<std::string>{"start:attack", "loopComplete:attack"}));
  Step(0.25);
  EXPECT_EQ(events.back(), "complete:jump");
}

TEST_F(ArmatureComponentTest, ListenerMayDestroyTheArmature) {
  armature->AddEventListener(ArmatureEvent::kLoopComplete, [this](const ArmatureEvent&) {
    // This destroys the component whose event is being sent, so the sender must not touch its own
    // members once the listener returns.
    engine::DestroyImmediate(object);
  });
  bool completeHeard = false;
  armature->AddEventListener(ArmatureEvent::kComplete, [&](const ArmatureEvent&) { completeHeard = true; });
  armature->animation().Play("attack", 1);
  Step(0.5);
  EXPECT_FALSE(completeHeard);
  // Runs one more frame after the destruction, in which nothing may reach for the component any
  // more.
  Step(0.5);
}

TEST_F(ArmatureComponentTest, PresetAnimationPlaysOnTheFirstFrameFromLateData) {
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  auto* preset = other->AddComponent<ArmatureComponent>();
  // Only the name is set here and the data is parsed afterwards, so the component has to look the
  // data up by name when it starts.
  preset->armatureName = "dragon";
  preset->animationName = "fly";
  ArmatureFactory::Shared().ParseArmatureData(
      R"({"name": "dragon", "animations": [{"name": "fly", "duration": 0.5, "playTimes": 2}]})");
  int completes = 0;
  preset->AddEventListener(ArmatureEvent::kComplete, [&](const ArmatureEvent&) { ++completes; });
  Step(0.25);  // first frame: Start plays the preset; it moves from the next frame
  EXPECT_TRUE(preset->animation().isPlaying());
  EXPECT_DOUBLE_EQ(preset->animation().currentTime(), 0);
  // Two plays of 0.5 s take 1 s, counted from the second frame. Three frames reach 0.75 s, and the
  // fourth ends the second play.
  StepFrames(3, 0.25);
  EXPECT_EQ(completes, 0);
  Step(0.25);
  EXPECT_EQ(completes, 1);
}

TEST_F(ArmatureComponentTest, DisposedDataLetsTheCurrentAnimationFinish) {
  Record();
  armature->animation().Play("attack", 1);
  Step(0.25);
  // The removal disposes the data and empties its animation list, so the player must hold on to
  // what it needs of the running animation.
  ArmatureFactory::Shared().RemoveArmatureData("hero");
  Step(0.25);
  EXPECT_EQ(events.back(), "complete:attack");
  // A new play has to look the animation up again and is refused with one logged line, unlike the
  // one already under way.
  EXPECT_FALSE(armature->animation().Play("attack"));
  EXPECT_EQ(log.Count("Armature data 'hero' is not in the factory"), 1);
}

TEST_F(ArmatureComponentTest, FollowsScaledTime) {
  armature->animation().Play("attack", 1);
  eng().set_timeScale(0);
  // At scale 0 four frames add no time. At scale 2 a single frame of 0.25 s counts as 0.5 s, the
  // full length of attack.
  StepFrames(4, 0.25);
  EXPECT_DOUBLE_EQ(armature->animation().currentTime(), 0);
  eng().set_timeScale(2);
  Step(0.25);
  EXPECT_TRUE(armature->animation().isCompleted());
}

}  // namespace
