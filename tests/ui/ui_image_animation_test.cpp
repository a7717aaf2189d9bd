/*
 * Tests a sprite-sheet player that shows one cell of a texture by moving the image's UV rectangle.
 * Columns are the frames of a run and the direction picks the row; a timer advances the index, and
 * the run count decides when playback stops and the completion handler is called. The fixture's
 * factory sets up a 4 by 2 sheet, and the tests step in small frames and read the cell back from
 * the UV rectangle.
 */
#include "ui/ui_image_animation.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/raw_image.h"
#include "ui/ui_script_fixture.h"

namespace host {
namespace {

// A power of two, so steps add up without rounding. Four of them make 1/8 second, the time of one
// advance at the default rate.
constexpr double kFrame = 1.0 / 32;

class UIImageAnimationTest : public uikit_test::ScriptedUiTest {
 protected:
  UIImageAnimationTest() {
    // 130 / 4 leaves 2 texels over, which shows that the cell width is rounded down to 32.
    sheet = MakeTexture(130, 70);  // 4 x 2 cells of 32 x 35 texels, with a remainder
    object = engine::SceneObject::Create("Sheet", nullptr, true);
    image = object->AddComponent<engine::RawImage>();
  }
  UIImageAnimation* Make(int times) {
    auto* anim = object->AddComponent<UIImageAnimation>();
    anim->set_hCount(4);
    anim->set_vCount(2);
    anim->set_times(times);
    anim->set_texture(sheet);
    // Counts its calls and records how many arguments it was given, since the handler is expected
    // to get none.
    anim->onComplete = Function("return function(...) calls = (calls or 0) + 1; argc = select('#', ...) end");
    return anim;
  }
  // The cell on screen.
  int Cell() const { return static_cast<int>(image->uvRect().x * 4 + 0.5f); }
  // Advances until the handler runs (at most limit advances); the count of advances.
  int AdvancesToFinish(int limit = 40) {
    for (int n = 1; n <= limit; ++n) {
      // One round is exactly one advance at the default rate, so the returned number counts
      // advances, or is -1 if the limit runs out.
      StepFrames(4, kFrame);
      if (Eval<int>("calls or 0") > 0) return n;
    }
    return -1;
  }

  engine::Texture* sheet;
  engine::SceneObject* object;
  engine::RawImage* image;
};

TEST_F(UIImageAnimationTest, RunsCountedByTimes) {
  struct Case {
    int times;
    int advances;
  };
  // A run is four advances. Counts of 0 and 1 both play one run, while 2 and 3 play 8 and 12
  // advances.
  for (Case c : {Case{2, 8}, Case{0, 4}, Case{1, 4}, Case{3, 12}}) {
    Run("calls = 0");
    auto* anim = Make(c.times);
    EXPECT_EQ(AdvancesToFinish(), c.advances) << "times " << c.times;
    EXPECT_EQ(Eval<int>("argc"), 0);
    // Stopped on the last cell with the index at the cell count; nothing more is called.
    EXPECT_FALSE(anim->isPlay());
    // The index has moved past the end, but the picture stays on column 3 and does not jump to an
    // empty cell.
    EXPECT_EQ(anim->index(), 4);
    EXPECT_EQ(Cell(), 3);
    StepFrames(40, kFrame);
    EXPECT_EQ(Eval<int>("calls"), 1);
    // The next case adds a new player to the same object; a leftover one would share the image
    // with it.
    eng().DestroyImmediate(anim);
  }
}

TEST_F(UIImageAnimationTest, NegativeTimesPlaysEndlessly) {
  Run("calls = 0");
  Make(-1);
  EXPECT_EQ(AdvancesToFinish(40), -1);
  EXPECT_EQ(Cell(), 0);  // 40 advances: ten whole runs
}

TEST_F(UIImageAnimationTest, TheCountIsUsedUp) {
  Run("calls = 0");
  auto* anim = Make(2);
  ASSERT_EQ(AdvancesToFinish(), 8);
  Run("calls = 0");
  anim->Play();
  // Playing consumed the count, and Play does not restore it, so the replay is a single run of
  // four advances.
  EXPECT_EQ(anim->times(), 0);
  EXPECT_EQ(AdvancesToFinish(), 4);
}

TEST_F(UIImageAnimationTest, CellsRowsAndSize) {
  auto* anim = Make(-1);
  // The rectangle takes one cell in texels, each side an integer division.
  EXPECT_EQ(object->rect()->sizeDelta(), (engine::Vector2{32, 35}));
  EXPECT_EQ(image->texture(), sheet);
  EXPECT_EQ(image->uvRect(), (engine::Rect{0, 0, 0.25f, 0.5f}));
  StepFrames(8, kFrame);
  // Eight frames are two advances, so column 2 starts at 2 / 4 = 0.5.
  EXPECT_EQ(image->uvRect(), (engine::Rect{0.5f, 0, 0.25f, 0.5f}));
  // A new direction shows cell 0 of its row and starts the timing again.
  StepFrames(2, kFrame);
  // Half of an advance has already passed. If that time were kept, the column would change after
  // two more frames, not four.
  anim->set_dir(1);
  EXPECT_EQ(anim->index(), 0);
  EXPECT_EQ(image->uvRect(), (engine::Rect{0, 0.5f, 0.25f, 0.5f}));
  StepFrames(3, kFrame);
  EXPECT_EQ(Cell(), 0);
  Step(kFrame);
  EXPECT_EQ(Cell(), 1);
}

TEST_F(UIImageAnimationTest, FirstFrameRebuildsAll) {
  // Values set from outside are overwritten on the first frame by the player's own state: one cell
  // covering everything and no texture.
  image->set_uvRect({0.1f, 0.2f, 0.3f, 0.4f});
  auto* anim = object->AddComponent<UIImageAnimation>();
  Step(kFrame);
  EXPECT_EQ(anim->uvRect(), (engine::Rect{0, 0, 1, 1}));
  EXPECT_EQ(image->texture(), nullptr);
}

TEST_F(UIImageAnimationTest, WithoutTextureNothingAdvancesAndTheImageIsCleared) {
  auto* anim = Make(-1);
  anim->set_texture(nullptr);
  EXPECT_EQ(image->texture(), nullptr);
  // An arbitrary size that no cell has, so any write to the rectangle would show.
  object->rect()->set_sizeDelta({7, 7});
  StepFrames(40, kFrame);
  EXPECT_EQ(anim->index(), 0);
  EXPECT_EQ(object->rect()->sizeDelta(), (engine::Vector2{7, 7}));
}

TEST_F(UIImageAnimationTest, ZeroCellsLeavesTheSize) {
  auto* anim = Make(-1);
  object->rect()->set_sizeDelta({7, 7});
  // With no columns there is no cell width to divide out, so the size must be left as it is.
  anim->set_hCount(0);
  EXPECT_EQ(object->rect()->sizeDelta(), (engine::Vector2{7, 7}));
  StepFrames(8, kFrame);  // every advance wraps at once
  EXPECT_EQ(anim->index(), 0);
}

TEST_F(UIImageAnimationTest, ScriptsDriveItThroughTheBindings) {
  auto* anim = object->AddComponent<UIImageAnimation>();
  SetGlobal("anim", anim);
  SetGlobal("sheet", static_cast<engine::Object*>(sheet));
  Run(R"(
    anim.hCount = 4
    anim.vCount = 2
    anim.texture = sheet
    anim.dir = 1
    anim.times = 1
    anim.fps = 16
    anim.onComplete = function() finished = true end
  )");
  EXPECT_EQ(image->uvRect(), (engine::Rect{0, 0.5f, 0.25f, 0.5f}));
  EXPECT_EQ(Eval<int>("anim.times"), 1);
  // At 16 per second an advance takes 1/16 second, or two frames, so four advances fit in eight.
  StepFrames(8, kFrame);  // four advances at 16 frames per second
  EXPECT_TRUE(Eval<bool>("finished"));
  EXPECT_FALSE(Eval<bool>("anim.isPlay"));
  Run("anim:Play()");
  EXPECT_TRUE(anim->isPlay());
  // Play after a finished run starts again from the first cell.
  EXPECT_EQ(anim->index(), 0);
}

}  // namespace
}  // namespace host
