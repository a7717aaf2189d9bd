/*
 * Checks that a pet walks to a spot behind its leader and rests there. The constructor puts the
 * pet 3 units above a leader that faces down, so the spot starts out between them. The tests turn,
 * move or remove the leader, step scaled engine time and compare the pet's local position, facing
 * and remaining move time.
 */
#include "scene/character_follower.h"

#include <gtest/gtest.h>

#include "scene/scene_fixture.h"

namespace scene_test {
namespace {

using engine::Vector3;

class CharacterFollowerTest : public SceneTest {
 protected:
  CharacterFollowerTest() {
    leader = MakeCharacter<CharacterAnimation>("leader", {5, 5, 0});
    pet = MakeCharacter<CharacterAnimation>("pet", {5, 8, 0});
    // The follower shares the pet's object with its animation: it moves that object's transform,
    // and the pet's facing turns with the movement.
    follower = pet.object->AddComponent<CharacterFollower>();
    follower->leader = leader.chr;
  }
  Character<CharacterAnimation> leader;
  Character<CharacterAnimation> pet;
  CharacterFollower* follower = nullptr;
};

// The spot is the leader's position less the facing times the distance: facing down from (5, 5) at
// 1.5 gives (5, 6.5). None has no direction and yields the leader's own place.
TEST_F(CharacterFollowerTest, TheSpotLiesBehindTheLeadersFacing) {
  const struct {
    Status facing;
    Vector3 spot;
  } cases[] = {
      {Status::Down, {5, 6.5f, 0}}, {Status::Left, {6.5f, 5, 0}}, {Status::Right, {3.5f, 5, 0}},
      {Status::Up, {5, 3.5f, 0}},   {Status::None, {5, 5, 0}},
  };
  follower->distance = 1.5f;
  for (const auto& c : cases) {
    leader.chr->status = c.facing;
    EXPECT_EQ(follower->SpotBehind(*leader.chr), c.spot) << static_cast<int>(c.facing);
  }
}

TEST_F(CharacterFollowerTest, HeadsForItsSpotAtItsSpeedTurningTowardIt) {
  Step(0.1);  // first frame: 5 units a second toward (5, 6)
  EXPECT_EQ(pet.object->transform()->localPosition(), (Vector3{5, 7.5f, 0}));
  EXPECT_EQ(pet.chr->Direction(), Status::Down);
  EXPECT_TRUE(follower->isMoving());
  EXPECT_FLOAT_EQ(follower->moveTime(), 0.1f);  // the follow distance over speed, less the frame
  // The timer decides the landing, not the speed: 1.5 units remain, more than 5 units a second
  // cover in 0.2 s, and the pet still ends on the spot.
  Step(0.2);  // a frame of 0.2 s or more lands exactly on the spot
  EXPECT_EQ(pet.object->transform()->localPosition(), (Vector3{5, 6, 0}));
  EXPECT_FALSE(follower->isMoving());

  leader.chr->SetStatus(Status::Right);
  // The way from (5, 6) to (4, 5) is diagonal, and the horizontal part wins the facing.
  Step(0.25);
  EXPECT_EQ(pet.object->transform()->localPosition(), (Vector3{4, 5, 0}));
  EXPECT_EQ(pet.chr->Direction(), Status::Left);
}

TEST_F(CharacterFollowerTest, StandsStillWithinATenthOfItsSpot) {
  // The offset (0.06, 0.05) is about 0.078 long, just inside the tolerance.
  pet.object->transform()->set_localPosition({5.06f, 6.05f, 0});
  StepFrames(5, 0.1);
  EXPECT_EQ(pet.object->transform()->localPosition(), (Vector3{5.06f, 6.05f, 0}));
  EXPECT_FALSE(follower->isMoving());
  EXPECT_EQ(pet.chr->Direction(), Status::Down);
}

TEST_F(CharacterFollowerTest, RunsOnScaledTimeAndFinishesItsStepWithoutALeader) {
  eng().set_timeScale(0);
  StepFrames(3, 0.1);
  EXPECT_EQ(pet.object->transform()->localPosition(), (Vector3{5, 8, 0}));
  eng().set_timeScale(1);
  Step(0.1);
  follower->leader = nullptr;
  // Of the 0.2 s step 0.05 s now remain, so the next frame of 0.1 s runs past its end.
  Step(0.05);
  EXPECT_NEAR(pet.object->transform()->localPosition().y, 7.25f, 1e-5);
  Step(0.1);  // the step runs out: it lands on the last target
  EXPECT_EQ(pet.object->transform()->localPosition(), (Vector3{5, 6, 0}));
  EXPECT_FALSE(follower->isMoving());
  Step(0.1);
  EXPECT_EQ(pet.object->transform()->localPosition(), (Vector3{5, 6, 0}));
}

}  // namespace
}  // namespace scene_test
