/*
 * Checks that a label moves with a target's x and y plus an offset, updated as frames advance,
 * while its own z is kept.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "ui/ui_follower.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

class UIFollowerTest : public ui_kit_test::KitTest {};

TEST_F(UIFollowerTest, KeepsOverItsTargetWithTheOffsetAndItsOwnDepth) {
  auto* hero = SceneObject::Create("Hero");
  auto* label = SceneObject::Create("Label");
  label->transform()->set_position({0, 0, -3});
  auto* follower = label->AddComponent<host::UIFollower>();
  Step();
  EXPECT_EQ(label->transform()->position(), Vector3(0, 0, -3));  // nothing to follow

  SetGlobal("F", follower);
  SetGlobal("HERO", hero->transform());
  Run("F.follow = HERO; F.offset = {x = 1, y = 2, z = 50}");
  hero->transform()->set_position({10, 20, 7});
  Step();
  // 10 + 1 and 20 + 2; neither the target's z of 7 nor the offset's 50 reaches the label.
  EXPECT_EQ(label->transform()->position(), Vector3(11, 22, -3));
  hero->transform()->set_position({-4, 5, 100});
  Step();
  EXPECT_EQ(label->transform()->position(), Vector3(-3, 7, -3));
  // A destroyed target counts as none, so the label rests at its last place.
  eng().DestroyImmediate(hero);
  Step();
  EXPECT_EQ(label->transform()->position(), Vector3(-3, 7, -3));
}

}  // namespace
