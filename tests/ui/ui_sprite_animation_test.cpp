/*
 * Tests a component that plays a list of sprites on a UI image, stepped by engine frames of a
 * fixed length. The fixture builds one object with an image and four numbered sprites, and Make
 * adds an animation whose finish handler counts its runs in a script global. Tests then let time
 * pass and read back which sprite the image holds and how often a run has finished. At 8 frames
 * per second four engine frames make one advance with nothing left over, so expected values can be
 * counted out exactly.
 */
#include "ui/ui_sprite_animation.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "ui/ui_script_fixture.h"

namespace host {
namespace {

// 1/32 s frames: four engine frames per advance at 8 frames per second, all sums exact.
constexpr double kFrame = 1.0 / 32;

class UISpriteAnimationTest : public uikit_test::ScriptedUiTest {
 protected:
  // Each sprite gets its own size, from 10 x 20 for frame 0 to 13 x 23 for frame 3, so the
  // rectangle's size tells which frame it was fitted to.
  UISpriteAnimationTest() {
    for (int i = 0; i < 4; ++i) frames.emplace_back(MakeSprite("f" + std::to_string(i), 10 + i, 20 + i));
    object = engine::SceneObject::Create("Anim", nullptr, true);
    image = object->AddComponent<engine::Image>();
  }
  // The object already has its image here, so set_sprites can find it. The handler gets the
  // animated object and leaves its name in who.
  UISpriteAnimation* Make(int count, bool loop = true) {
    auto* anim = object->AddComponent<UISpriteAnimation>();
    anim->set_sprites(Frames(count));
    anim->set_isLoop(loop);
    anim->onComplete = Function("return function(go) calls = (calls or 0) + 1; who = go.name end");
    return anim;
  }
  UISpriteAnimation::SpriteList Frames(int count) const {
    return UISpriteAnimation::SpriteList(frames.begin(), frames.begin() + count);
  }
  // The frame number on screen, -1 for none or another sprite.
  int Shown() const {
    if (!image) return -1;
    for (size_t i = 0; i < frames.size(); ++i)
      if (image->sprite() == frames[i].Get()) return static_cast<int>(i);
    return -1;
  }
  // Steps engine frames and records the frame shown after each advance (every 4th frame,
  // counting the first frame of the component).
  std::vector<int> Advances(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
      StepFrames(4, kFrame);
      out.push_back(Shown());
    }
    return out;
  }
  int Calls() { return Eval<int>("calls or 0"); }

  UISpriteAnimation::SpriteList frames;
  engine::SceneObject* object;
  engine::Ref<engine::Image> image;
};

TEST_F(UISpriteAnimationTest, FirstFrameShowsFrameZeroAtNativeSize) {
  auto* anim = Make(3);
  EXPECT_EQ(anim->image(), image.Get());  // set_sprites already found the image
  image->set_sprite(nullptr);
  Step(kFrame);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(object->rect()->sizeDelta(), (engine::Vector2{10, 20}));
  EXPECT_FLOAT_EQ(anim->Length(), 3 * 0.125f);
  StepFrames(3, kFrame);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(object->rect()->sizeDelta(), (engine::Vector2{11, 21}));
}

TEST_F(UISpriteAnimationTest, SnapOffKeepsTheSize) {
  auto* anim = Make(3);
  anim->set_isSnap(false);
  object->rect()->set_sizeDelta({5, 5});
  StepFrames(5, kFrame);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(object->rect()->sizeDelta(), (engine::Vector2{5, 5}));
}

TEST_F(UISpriteAnimationTest, LoopingAndFinishingRuns) {
  struct Case {
    int frames;
    bool loop;
    std::vector<int> shown;  // after each advance
    int finishedAt;          // advance after which the handler has run once, 0 for never
  };
  const Case cases[] = {
      {3, true, {1, 2, 0, 1, 2, 0}, 0},
      {3, false, {1, 2, 2, 2, 2, 2}, 3},
      {1, true, {0, 0, 0}, 0},
      {1, false, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, loop " << c.loop);
    // The counter is a script global and would carry over from the case before.
    Run("calls = 0");
    auto* anim = Make(c.frames, c.loop);
    std::vector<int> shown;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      shown.push_back(Advances(1).front());
      // With finishedAt 3 the count must be 0 after advances 1 and 2, and 1 from the third on;
      // finishedAt 0 makes the condition false for the whole case.
      EXPECT_EQ(Calls(), c.finishedAt && static_cast<int>(i) + 1 >= c.finishedAt ? 1 : 0) << "advance " << i + 1;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(anim->isPlay(), c.finishedAt == 0);
    // The cases share one object, so an animation left on it would go on setting the same image
    // during the next case.
    eng().DestroyImmediate(anim);
  }
}

TEST_F(UISpriteAnimationTest, ThreeFramesAtEightFpsFinishAfterThreeEighthsOfASecond) {
  auto* anim = Make(3, false);
  // 0.375 s of gathered time: 12 frames of 1/32 s, the first one included.
  StepFrames(11, kFrame);
  EXPECT_EQ(Calls(), 0);
  Step(kFrame);
  EXPECT_EQ(Calls(), 1);
  EXPECT_EQ(Eval<std::string>("who"), "Anim");
  EXPECT_EQ(Shown(), 2);
  // The index goes back to 0 while the image keeps the last sprite, so the two differ after a
  // finished run.
  EXPECT_EQ(anim->index(), 0);
  EXPECT_FALSE(anim->isPlay());
}

TEST_F(UISpriteAnimationTest, PlayAfterTheEndShowsFrameOneFirst) {
  auto* anim = Make(3, false);
  Advances(3);
  ASSERT_EQ(Calls(), 1);
  anim->Play();
  // The finished run left the index at 0, and the first advance moves it to 1 before the image is
  // read. The third advance ends the second run and keeps sprite 2.
  EXPECT_EQ(Advances(3), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(Calls(), 2);
}

TEST_F(UISpriteAnimationTest, NoFramesPerSecondNoAdvance) {
  for (int fps : {0, -3}) {
    auto* anim = Make(3);
    anim->set_fps(fps);
    Step(kFrame);
    StepFrames(40, kFrame);
    EXPECT_EQ(Shown(), 0) << fps;
    EXPECT_EQ(anim->index(), 0);
    eng().DestroyImmediate(anim);
  }
}

TEST_F(UISpriteAnimationTest, ALongEngineFrameAdvancesOneFrameAndCarriesTheRest) {
  auto* anim = Make(4);
  Step(kFrame);
  StepFrames(3, kFrame);
  ASSERT_EQ(Shown(), 1);
  Step(0.5);  // four frames' worth
  EXPECT_EQ(Shown(), 2);
  // 0.5 s less one step of 0.125 s. The rest is spent at one advance per engine frame, so two
  // steps of 0.001 s are enough for two more advances, the second wrapping from 3 to 0.
  EXPECT_FLOAT_EQ(anim->deltaTime(), 0.375f);
  Step(0.001);
  EXPECT_EQ(Shown(), 3);
  Step(0.001);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(UISpriteAnimationTest, SetSpritesShowsFrameZeroAndKeepsTheIndex) {
  auto* anim = Make(4);
  Advances(3);
  ASSERT_EQ(anim->index(), 3);
  // A shorter list: the index lies past its end, so the next advance wraps.
  anim->SetSprites(Frames(2));
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(anim->index(), 3);
  // Index 3 moves to 4, past the two sprites, and wraps to 0; the next advance gives 1.
  EXPECT_EQ(Advances(2), (std::vector<int>{0, 1}));

  // Not looping, the same advance finishes the run instead.
  anim->SetSprites(Frames(4));
  Advances(2);
  ASSERT_EQ(anim->index(), 3);
  anim->set_isLoop(false);
  anim->SetSprites(Frames(2));
  // Finishing draws nothing, so the sprite 0 that SetSprites put up stays on screen.
  Advances(1);
  EXPECT_EQ(Calls(), 1);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(UISpriteAnimationTest, StopNeverCallsTheHandler) {
  auto* anim = Make(2, false);
  Advances(1);
  anim->Stop();
  Advances(5);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(Calls(), 0);
}

TEST_F(UISpriteAnimationTest, DestroyOnFinishTakesTheObjectAfterTheHandler) {
  auto* anim = Make(2, false);
  anim->set_isDestroyOnFinish(true);
  engine::Ref<engine::SceneObject> ref(object);
  Advances(1);
  EXPECT_TRUE(ref);
  Advances(1);
  EXPECT_EQ(Calls(), 1);
  EXPECT_FALSE(ref);
}

TEST_F(UISpriteAnimationTest, HandlerThatDestroysTheObjectAtOnce) {
  auto* anim = Make(1, false);
  // With this flag set too, the component must cope with its object already being gone when the
  // handler returns.
  anim->set_isDestroyOnFinish(true);
  anim->onComplete = Function("return function(go) Object.DestroyImmediate(go) end");
  engine::Ref<engine::SceneObject> ref(object);
  Advances(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Errors(), "");
}

TEST_F(UISpriteAnimationTest, WithoutAnImageNothingBreaks) {
  auto* bare = engine::SceneObject::Create("Bare", nullptr, true);
  auto* anim = bare->AddComponent<UISpriteAnimation>();
  anim->SetSprites(Frames(2));
  StepFrames(20, kFrame);
  EXPECT_EQ(anim->image(), nullptr);
  // Twenty frames are five advances, and looping over two sprites gives 1, 0, 1, 0, 1: the index
  // runs on with no image to draw to.
  EXPECT_EQ(anim->index(), 1);
}

TEST_F(UISpriteAnimationTest, ScriptsDriveItThroughTheBindings) {
  auto* anim = object->AddComponent<UISpriteAnimation>();
  SetGlobal("anim", anim);
  SetGlobal("frames", Frames(3));
  Run(R"(
    anim:SetSprites(frames)
    anim.fps = 4
    anim.isLoop = false
    anim.onComplete = function(go) done = go end
  )");
  EXPECT_EQ(Shown(), 0);
  EXPECT_FLOAT_EQ(Eval<float>("anim.Length"), 0.75f);
  EXPECT_EQ(Eval<int>("#anim.sprites"), 3);
  EXPECT_FALSE(Eval<bool>("anim.isLoop"));
  Step(kFrame);
  StepFrames(24, kFrame);  // 0.75 s at 4 frames per second
  EXPECT_TRUE(Eval<bool>("done == anim.sceneObject"));
  // Writing fps recomputes the step; writing the list does not.
  Run("anim.fps = 8; anim:Play(); anim.sprites = { frames[2], frames[3] }");
  // Script lists count from 1, so frames[2] is sprite 1 here. The new list is drawn at once, and
  // at the new rate four frames are enough to reach its second entry.
  EXPECT_EQ(Shown(), 1);
  StepFrames(4, kFrame);
  EXPECT_EQ(Shown(), 2);
}

}  // namespace
}  // namespace host
