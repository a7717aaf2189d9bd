/*
 * Checks how scene characters cut their sprite sheet, face, move, fade and turn half transparent
 * inside a trigger. The tests build a character through the scene fixture, call its methods and
 * step engine frames by hand, then read its position, its renderers' colours or a counter raised
 * by onFinish. Sprite names carry row and column, so the name of a shown sprite tells which facing
 * is on display. The last test sends a PlayerCharacterAnimation along a list of points.
 */
#include "scene/character_animation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/character_data.h"
#include "scene/player_character_animation.h"
#include "scene/scene_fixture.h"

namespace scene_test {
namespace {

using engine::Vector3;

class CharacterAnimationTest : public SceneTest {};

TEST_F(CharacterAnimationTest, CharacterDataCutsRowsAndReportsAMissingRowOnce) {
  auto* data = engine::SceneObject::Create("hero")->AddComponent<CharacterData>();
  data->set_sprites(MakeFrames(4, 4));
  // The row number is the direction: with 4 columns, direction 1 takes sprites 4 to 7.
  const CharacterData::SpriteList& left = data->GetSprites(1);
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[0]->name(), "r1c0");
  EXPECT_EQ(left[3]->name(), "r1c3");
  // Status::None has the value 4, so this query and the next ask for the same missing row; the
  // count of 1 below shows that the repeat logs nothing.
  EXPECT_TRUE(data->GetSprites(static_cast<int>(Status::None)).empty());
  EXPECT_TRUE(data->GetSprites(4).empty());
  EXPECT_EQ(log.Count("CharacterData 'hero' has no frames for direction 4 (16 sprites, 4 x 4)"), 1);

  // Too few sprites for the last row: that row is missing, the others stand.
  data->set_hCount(3);
  // With 3 columns, row 4 takes sprites 12 to 14 and is complete. Row 5 would need 15 to 17, but
  // the 16 sprites end at 15.
  data->set_vCount(6);
  EXPECT_EQ(data->GetSprites(4).size(), 3u);
  EXPECT_EQ(data->GetSprites(4)[0]->name(), "r3c0");  // sprite 12
  EXPECT_TRUE(data->GetSprites(5).empty());
}

TEST_F(CharacterAnimationTest, CreationShowsRowZeroAndFacesDown) {
  auto c = MakeCharacter<CharacterAnimation>("npc", {2, 3, 0});
  EXPECT_EQ(c.chr->status, Status::Down);
  EXPECT_EQ(RowShown(c.body), 0);
  c.chr->SetStatus(Status::Up);
  EXPECT_EQ(RowShown(c.body), 3);
  // A facing without frames keeps the frames shown.
  c.chr->SetStatus(Status::None);
  EXPECT_EQ(c.chr->Direction(), Status::None);
  EXPECT_EQ(RowShown(c.body), 3);

  // No CharacterData is attached here, and the status stays None instead of turning to Down.
  auto bare = engine::SceneObject::Create("bare")->AddComponent<CharacterAnimation>();
  EXPECT_EQ(bare->status, Status::None);
}

// A component must exceed 0.5 to count, and x is tested before y. So (1, 1) faces Right, (-0.5,
// 0.8) falls through to Up, and (0.5, 0.5) passes neither test and ends at Down, as the zero
// vector does.
TEST(CharacterAnimationFacing, TakesTheHorizontalFacingFirst) {
  const struct {
    Vector3 dir;
    Status facing;
  } cases[] = {
      {{1, 1, 0}, Status::Right},   {{-0.5f, 0.8f, 0}, Status::Up},  {{0.3f, -0.9f, 0}, Status::Down},
      {{-0.51f, -0.9f, 0}, Status::Left}, {{0, 0, 0}, Status::Down}, {{0.5f, 0.5f, 0}, Status::Down},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CharacterAnimation::CalculateStatus(c.dir), c.facing) << c.dir.x << "," << c.dir.y;
}

TEST_F(CharacterAnimationTest, MovesInUnscaledTimeArrivesExactlyAndReportsTheEnd) {
  auto c = MakeCharacter<CharacterAnimation>("npc", {0, 0, 0.5f});
  int finished = 0;
  c.chr->onFinish = [&] { ++finished; };
  eng().set_timeScale(0);  // the move runs on unscaled time
  // The target's z is ignored: the character keeps its own 0.5, as the arrival check shows.
  c.chr->MoveTo({3, 4, 0}, 2);  // 5 units: 2.5 s
  EXPECT_EQ(c.chr->Direction(), Status::Right);
  EXPECT_FLOAT_EQ(c.chr->moveTime(), 2.5f);
  // Two of the 2.5 seconds are 4/5 of the way, which puts it at (2.4, 3.2).
  StepFrames(2, 1.0);
  EXPECT_TRUE(c.chr->IsMoving());
  EXPECT_NEAR(c.chr->Position().x, 2.4f, 1e-5);
  EXPECT_NEAR(c.chr->Position().y, 3.2f, 1e-5);
  Step(1.0);  // overshoots by 0.5 s: dropped
  EXPECT_FALSE(c.chr->IsMoving());
  EXPECT_EQ(c.chr->Position(), (Vector3{3, 4, 0.5f}));
  EXPECT_EQ(finished, 1);
  StepFrames(3, 1.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(CharacterAnimationTest, AMoveToTheCurrentSpotReportsTheEndAtOnceAndKeepsTheFacing) {
  auto c = MakeCharacter<CharacterAnimation>("npc", {1, 1, 0});
  c.chr->SetStatus(Status::Left);
  int finished = 0;
  c.chr->onFinish = [&] { ++finished; };
  // No frame is stepped in this test, so onFinish must run inside MoveTo itself. A caller has to
  // set the handler before it starts the move.
  c.chr->MoveTo({1, 1, 7}, 3);  // z does not count
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(c.chr->IsMoving());
  EXPECT_EQ(c.chr->Direction(), Status::Left);
}

TEST_F(CharacterAnimationTest, StopStandsStillWithoutReporting) {
  auto c = MakeCharacter<CharacterAnimation>("npc", {0, 0, 0});
  int finished = 0;
  c.chr->onFinish = [&] { ++finished; };
  c.chr->MoveTo({0, 2, 0}, 1);
  // Half a second at 1 unit a second leaves y at 0.5, where Stop must hold it.
  Step(0.5);
  c.chr->Stop();
  StepFrames(4, 1.0);
  EXPECT_EQ(finished, 0);
  EXPECT_FLOAT_EQ(c.chr->Position().y, 0.5f);
}

TEST_F(CharacterAnimationTest, ATriggerNamedTriggerHalvesTheAlphaOfCharacterAndShadowWhileInside) {
  auto c = MakeCharacter<CharacterAnimation>("npc", {0, 0, 0});
  c.shadow->set_color({0.1f, 0.2f, 0.3f, 1});
  engine::SceneObject* zone = engine::SceneObject::Create("trigger");
  auto* box = zone->AddComponent<engine::BoxCollider2D>();
  box->set_isTrigger(true);
  box->set_size({2, 2});
  // The second zone is a trigger too, but under another name, so it shows that the name decides
  // and not the overlap alone.
  engine::SceneObject* other = engine::SceneObject::Create("bush");
  auto* otherBox = other->AddComponent<engine::BoxCollider2D>();
  otherBox->set_isTrigger(true);
  other->transform()->set_localPosition({10, 0, 0});
  Step();
  EXPECT_EQ(c.body->color().a, 0.5f);
  EXPECT_EQ(c.shadow->color(), (engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));

  // One step covers both leaving the first zone and entering the second.
  c.chr->set_Position({10, 0, 0});  // out of the trigger, into the bush
  Step();
  EXPECT_EQ(c.body->color().a, 1.0f);
  EXPECT_EQ(c.shadow->color(), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(CharacterAnimationTest, FadeBlinksForSixTenthsThenTakesTheShadowsColour) {
  auto c = MakeCharacter<CharacterAnimation>("npc", {0, 0, 0});
  c.shadow->set_color({0.2f, 0.4f, 0.6f, 1});
  c.chr->SetAlpha(0.5f);
  // The five loop steps fade to 0, 1, 0, 1 and 0 in 0.1 s apiece. The alpha of 0.5 at the end
  // comes from the shadow, which SetAlpha changed as well.
  c.chr->Fade();
  const float expected[] = {0, 1, 0, 1, 0};
  for (float alpha : expected) {
    Step(0.1);
    EXPECT_NEAR(c.body->color().a, alpha, 1e-4);
  }
  Step(0.1);  // the last fade ends and the renderer takes the shadow's colour
  EXPECT_EQ(c.body->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
  Step(0.1);
  EXPECT_EQ(c.body->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST_F(CharacterAnimationTest, PlayerWalksItsPointsThenReportsOnce) {
  auto c = MakeCharacter<PlayerCharacterAnimation>("player", {0, 0, 0});
  int finished = 0;
  c.chr->onFinish = [&] { ++finished; };
  // An empty path starts nothing and therefore reports no end.
  c.chr->MovePath({}, 1);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(c.chr->IsMoving());

  // The path is 2 units long at speed 2, so four frames of 0.25 s walk it. Its first point needs
  // no walking, and the index is at 1 before a frame has run.
  c.chr->MovePath({{0, 0, 0}, {1, 0, 0}, {1, -1, 0}}, 2);  // point 0 is where it stands
  EXPECT_TRUE(c.chr->IsMoving());
  EXPECT_EQ(c.chr->index(), 1);
  StepFrames(2, 0.25);
  EXPECT_EQ(c.chr->Position(), (Vector3{1, 0, 0}));
  // The frame that reaches a point also picks the next one and turns the character toward it.
  EXPECT_EQ(c.chr->index(), 2);
  EXPECT_EQ(c.chr->Direction(), Status::Down);
  StepFrames(2, 0.25);
  EXPECT_EQ(c.chr->Position(), (Vector3{1, -1, 0}));
  EXPECT_EQ(finished, 1);
  StepFrames(4, 0.25);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace scene_test
