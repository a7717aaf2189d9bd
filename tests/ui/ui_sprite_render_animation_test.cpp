/*
 * Tests sprite playback on a world sprite renderer. The fixture puts a renderer on a plain object
 * and prepares three sprites; tests move time on with Advance and identify the sprite the renderer
 * then holds. An animation has no renderer until SetSprites looks it up, so whatever goes through
 * the renderer has to come after that call.
 */
#include "ui/ui_sprite_render_animation.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "ui/ui_script_fixture.h"

namespace host {
namespace {

constexpr double kFrame = 1.0 / 32;

class UISpriteRenderAnimationTest : public uikit_test::ScriptedUiTest {
 protected:
  UISpriteRenderAnimationTest() {
    for (int i = 0; i < 3; ++i) frames.emplace_back(MakeSprite("f" + std::to_string(i), 8, 8));
    object = engine::SceneObject::Create("Hero");
    renderer = object->AddComponent<engine::SpriteRenderer>();
  }
  int Shown() const {
    for (size_t i = 0; i < frames.size(); ++i)
      if (renderer->sprite() == frames[i]) return static_cast<int>(i);
    return -1;
  }
  // Four engine frames: one advance at 8 frames per second.
  int Advance() {
    StepFrames(4, kFrame);
    return Shown();
  }

  UISpriteRenderAnimation::SpriteList frames;
  engine::SceneObject* object;
  engine::SpriteRenderer* renderer;
};

TEST_F(UISpriteRenderAnimationTest, SetSpritesFindsTheRendererAndShowsFrameZeroAtOnce) {
  auto* anim = object->AddComponent<UISpriteRenderAnimation>();
  EXPECT_EQ(anim->Renderer(), nullptr);
  anim->SetSprites(frames);
  EXPECT_EQ(anim->Renderer(), renderer);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(Advance(), 1);
}

TEST_F(UISpriteRenderAnimationTest, PlayResumesFromTheCurrentFrame) {
  auto* anim = object->AddComponent<UISpriteRenderAnimation>();
  anim->SetSprites(frames);
  anim->set_isLoop(false);
  EXPECT_EQ(Advance(), 1);
  anim->Stop();
  // While stopped, the animation lets time pass and keeps its place, so Play goes on from 1 to 2.
  EXPECT_EQ(Advance(), 1);
  anim->Play();
  EXPECT_EQ(Advance(), 2);
  EXPECT_EQ(Advance(), 2);  // finished: index 0, stopped, last frame kept
  EXPECT_FALSE(anim->isPlay());
  anim->Play();
  // The finish put the index back to 0, so the restarted run shows sprite 1 first.
  EXPECT_EQ(Advance(), 1);
}

TEST_F(UISpriteRenderAnimationTest, AlphaChangesOnlyTheAlpha) {
  auto* anim = object->AddComponent<UISpriteRenderAnimation>();
  renderer->set_color({0.2f, 0.4f, 0.6f, 1});
  anim->set_Alpha(0.5f);  // no renderer held yet: nothing
  EXPECT_EQ(renderer->color(), (engine::Color{0.2f, 0.4f, 0.6f, 1}));
  anim->SetSprites(frames);
  anim->set_Alpha(0.5f);
  EXPECT_EQ(renderer->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST_F(UISpriteRenderAnimationTest, ScriptsDriveItThroughTheBindings) {
  auto* anim = object->AddComponent<UISpriteRenderAnimation>();
  SetGlobal("anim", anim);
  SetGlobal("frames", frames);
  Run(R"(
    anim:SetSprites(frames)
    anim.isLoop = false
    anim.Alpha = 0.25
    anim.onComplete = function(go) done = go.name end
  )");
  EXPECT_TRUE(Eval<bool>("anim.Renderer ~= nil and anim.Renderer.sceneObject == anim.sceneObject"));
  EXPECT_FLOAT_EQ(renderer->color().a, 0.25f);
  EXPECT_FLOAT_EQ(Eval<float>("anim.Length"), 0.375f);
  // Reading Alpha raises a script error, so the chunk fails and its message can be found in
  // Errors.
  EXPECT_FALSE(lua.DoString("local a = anim.Alpha"));
  EXPECT_NE(Errors().find("Alpha is write-only"), std::string::npos) << Errors();
  // Two advances reach sprites 1 and 2; the third ends the run and calls the handler, after 0.375
  // s in all.
  Advance();
  Advance();
  Advance();
  EXPECT_EQ(Eval<std::string>("done"), "Hero");
}

// The per-frame step is overridable (the map characters build on it).
class CountingAnimation : public UISpriteRenderAnimation {
 public:
  int updates = 0;

 protected:
  // Without the call to the base version no time would be gathered and the sprites would stand
  // still.
  void Update() override {
    ++updates;
    UISpriteRenderAnimation::Update();
  }
};

TEST_F(UISpriteRenderAnimationTest, SubclassesWrapThePerFrameStep) {
  auto* anim = object->AddComponent<CountingAnimation>();
  anim->SetSprites(frames);
  EXPECT_EQ(Advance(), 1);
  // One call for each of the four engine frames, though only the last of them advances the sprite.
  EXPECT_EQ(anim->updates, 4);
}

}  // namespace
}  // namespace host
