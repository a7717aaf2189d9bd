/*
 * Checks a character drawn through a UI image: which sprite row its facing selects, how its moves
 * spend frame time and when its arrival callback runs. The fixture assembles the character on a
 * canvas and keeps the image, from which the tests read the row shown. The movement tests step the
 * clock themselves and count arrivals.
 */
#include "scene/ui_character.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "scene/scene_fixture.h"
#include "ui/ui_sprite_animation.h"

namespace scene_test {
namespace {

using engine::Vector3;

class UICharacterTest : public SceneTest {
 protected:
  UICharacter* MakeUiCharacter(Status facing) {
    engine::Canvas* canvas = MakeCanvas("ui");
    engine::SceneObject* o = engine::SceneObject::Create("avatar", canvas->transform(), true);
    o->SetActive(false);
    image = o->AddComponent<engine::Image>();
    auto* anim = o->AddComponent<UISpriteAnimation>();
    auto* data = o->AddComponent<CharacterData>();
    data->set_sprites(MakeFrames(4, 4));
    auto* chr = o->AddComponent<UICharacter>();
    chr->anim = anim;
    chr->character = data;
    chr->status = facing;
    o->SetActive(true);
    return chr;
  }
  // Frames are named like "r3c0", so index 1 holds the row digit; one digit is enough for the four
  // rows made here.
  int Row() const { return image->sprite() ? image->sprite()->name()[1] - '0' : -1; }
  engine::Image* image = nullptr;
};

TEST_F(UICharacterTest, CreationShowsTheRowOfItsFacing) {
  UICharacter* chr = MakeUiCharacter(Status::Left);
  EXPECT_EQ(chr->status, Status::Left);
  EXPECT_EQ(Row(), 1);
  chr->SetStatus(Status::Up);
  EXPECT_EQ(Row(), 3);
}

TEST_F(UICharacterTest, ChainedMovesKeepTheirTotalTimeAcrossAnArrivalInsideAFrame) {
  UICharacter* chr = MakeUiCharacter(Status::Down);
  int arrivals = 0;
  // The first arrival, at 1 s, falls inside the 4th frame (0.9 to 1.2 s), and the next move starts
  // from this callback. It must receive the 0.2 s left over: begun at 1.2 s, it would end at 2.2
  // s, in the 8th frame.
  chr->onFinish = [&] {
    if (++arrivals == 1) chr->MoveTo({1, 1, 0}, 1);
  };
  chr->MoveTo({1, 0, 0}, 1);
  EXPECT_EQ(chr->Direction(), Status::Right);
  int frames = 0;
  while (arrivals < 2 && frames < 20) {
    Step(0.3);
    ++frames;
  }
  // 2 s of moves: the first frame at or past 2 s is the 7th (2.1 s), not the 8th.
  EXPECT_EQ(frames, 7);
  EXPECT_EQ(chr->transform()->localPosition(), (Vector3{1, 1, 0}));
  EXPECT_EQ(chr->Direction(), Status::Up);
  EXPECT_NEAR(chr->smoothTime(), 0.1f, 1e-5);
}

TEST_F(UICharacterTest, AMoveCountsTheTargetsZAndReportsAZeroMoveAtOnce) {
  UICharacter* chr = MakeUiCharacter(Status::Down);
  int arrivals = 0;
  chr->onFinish = [&] { ++arrivals; };
  chr->MoveTo({0, 0, 0}, 1);
  EXPECT_EQ(arrivals, 1);
  chr->MoveTo({0, 0, 2}, 1);  // 2 units away along z
  EXPECT_TRUE(chr->IsMoving());
  // At speed 1 the 2 units take 2 s, so the move is half done here.
  Step(1.0);
  EXPECT_TRUE(chr->IsMoving());
  chr->Stop();
  StepFrames(3, 1.0);
  EXPECT_EQ(arrivals, 1);
}

}  // namespace
}  // namespace scene_test
