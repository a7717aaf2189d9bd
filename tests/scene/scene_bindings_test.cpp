// Scripts drive the map scene through the bindings.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "scene/character_follower.h"
#include "scene/player_character_animation.h"
#include "scene/scene_fixture.h"
#include "scene/ui_character.h"
#include "ui/ui_sprite_animation.h"

namespace scene_test {
namespace {

using engine::Vector3;

class SceneBindingsTest : public SceneTest {};

TEST_F(SceneBindingsTest, ScriptsFindPathsWalkThemAndHearTheReports) {
  // The blocked cell lies on the straight way from the hero to (3, 0), which forces the detour
  // checked below.
  Map m = MakeMap(6, 4, {{2, 0, 0}}, {0.5f, 0.5f, 0});
  SetGlobal("ctrl", m.controller);
  SetGlobal("hero", m.hero.chr);
  // The handlers are set before the first frame because onReady runs in it. Later assertions read
  // the globals that these functions leave behind.
  Run(R"(
    ctrl.speed = 2
    ctrl.onReady = function() ready = true end
    hero.onStopStep = function(dir, pos, time) stopped = dir .. ' ' .. pos.x .. ',' .. pos.y end
    hero.onNextStep = function(pos, nextPos, time, kind) kinds = (kinds or '') .. kind end
    hero.Tick = 0.25
  )");
  Step();
  EXPECT_TRUE(Eval<bool>("ready"));
  // Lua arrays start at 1, so raw[1] is the hero's own cell. UnblockCell leaves (2, 0) blocked,
  // since an obstacle tile lies there. With (1, 1) at cost 3 the six-cell route enters cells worth
  // 3 + 4 x 1 = 7, the same as the eight-cell route over row 2. The length of 6 thus depends on
  // how the search settles that tie, and a higher cost would make the longer route win.
  Run(R"(
    assert(Status.Down == 0 and Status.Left == 1 and Status.Right == 2 and Status.Up == 3 and Status.None == 4)
    assert(ctrl:CheckBlock(2, 0) and not ctrl:CheckBlock(1, 0) and ctrl:CheckBlock(6, 0))
    ctrl:BlockCell(1, 1)
    ctrl:UnblockCell(1, 1)
    ctrl:UnblockCell(2, 0)
    assert(ctrl:CheckBlock(2, 0))
    ctrl:SetCellCost(1, 1, 3)
    local raw = ctrl:FindPathRaw(3, 0)
    assert(#raw == 6, #raw)
    assert(raw[1].x == 0 and raw[1].y == 0 and raw[#raw].x == 3 and raw[#raw].y == 0)
    local other = ctrl:FindPathOther({x = 0.9, y = 0.9}, {x = 0, y = 2, z = 0})
    assert(#other == 3 and other[3].y == 2 and other[3].z == 0)
    path = ctrl:FindPath(3, 0)
    assert(path[#path].x == 3 and path[#path].y == 0)
    ctrl:MovePath(path)
  )");
  EXPECT_TRUE(m.hero.chr->IsMoving());
  // These 40 frames are 5 s, ample for the short path at speed 2.
  Frames(40, 0.125);
  EXPECT_EQ(Eval<std::string>("stopped"), "0 3,0");  // the last leg goes down
  EXPECT_EQ(m.hero.chr->Position(), (Vector3{3, 0, 0}));
  // A kind of 1 would mean that a free move had been reported during the path.
  EXPECT_EQ(Eval<std::string>("kinds").find('1'), std::string::npos);

  // No frame runs between MoveDirect and StopDirect, so the hero is still at (1, 3), but it
  // already faces right, and the stop line shows both.
  Run(R"(
    assert(hero.Position.x == 3 and hero.Direction == Status.Down and not hero.IsMoving)
    hero.Position = {x = 1, y = 3, z = 5}
    assert(hero.Position.z == 0)
    ctrl:MoveDirect({x = 1, y = 0, z = 0})
    ctrl:StopDirect()
    assert(stopped == '2 1,3', stopped)
    assert(ctrl.size.x == 6 and ctrl.SortingTime == 0.5 and ctrl.mainCharacter == hero)
  )");
}

TEST_F(SceneBindingsTest, ScriptsDriveCharactersFollowersAndUiCharacters) {
  auto leader = MakeCharacter<PlayerCharacterAnimation>("leader", {0, 0, 0});
  auto pet = MakeCharacter<CharacterAnimation>("pet", {0, 3, 0});
  // The follower has no leader yet; the script assigns it through the binding.
  auto* follower = pet.object->AddComponent<CharacterFollower>();
  engine::Canvas* canvas = MakeCanvas("ui");
  engine::SceneObject* avatar = engine::SceneObject::Create("avatar", canvas->transform(), true);
  auto* image = avatar->AddComponent<engine::Image>();
  auto* frames = avatar->AddComponent<UISpriteAnimation>();
  auto* ui = avatar->AddComponent<UICharacter>();
  SetGlobal("leader", leader.chr);
  SetGlobal("pet", pet.chr);
  SetGlobal("follower", follower);
  SetGlobal("ui", ui);
  SetGlobal("frames", frames);
  SetGlobal("data", leader.data);
  // The leader needs 0.25 s for 1 unit at speed 4, and the interface character 0.5 s for 10 units
  // at speed 20. Both handlers are set before the moves start.
  Run(R"(
    assert(#data:GetSprites(2) == 4 and #data:GetSprites(4) == 0)
    assert(leader:CalculateStatus({x = -1, y = 0, z = 0}) == Status.Left)
    follower.leader = leader
    follower.distance = 2
    leader.onFinish = function() arrived = (arrived or 0) + 1 end
    leader:MovePath({{x = 0, y = 0, z = 0}, {x = 0, y = -1, z = 0}}, 4)
    ui.anim = frames
    ui:InitData(data)
    ui:SetStatus(Status.Right)
    ui.onFinish = function() uiDone = true end
    ui:MoveTo({x = 10, y = 0, z = 0}, 20)
    pet:SetAlpha(0.25)
  )");
  // Checked before a frame has run: the new facing shows its first frame at once.
  EXPECT_EQ(image->sprite()->name(), "r2c0");
  EXPECT_EQ(pet.shadow->color().a, 0.25f);
  // One second in total, longer than either move; the count of 1 shows that the extra frames do
  // not report again.
  StepFrames(4, 0.25);
  EXPECT_EQ(Eval<int>("arrived"), 1);
  EXPECT_TRUE(Eval<bool>("uiDone"));
  EXPECT_EQ(leader.chr->Position(), (Vector3{0, -1, 0}));
  // The leader now stands at (0, -1) facing down, so the spot is (0, 1). The pet may rest anywhere
  // within a tenth of it, which is why the check below allows 0.1.
  StepFrames(60, 1.0 / 60);
  const Vector3 pet_at = pet.object->transform()->localPosition();
  EXPECT_LE(std::hypot(pet_at.x, pet_at.y - 1), 0.1f);  // 2 behind the leader facing down
  Run("assert(leader.Direction == Status.Down and ui.Direction == Status.Right and not ui.IsMoving)");
}

}  // namespace
}  // namespace scene_test
