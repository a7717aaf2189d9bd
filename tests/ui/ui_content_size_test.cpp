/*
 * Checks how the sizer adds up its registered rectangles and writes the total to a target
 * rectangle. The fixture uses the panel both as the sizer's owner and as the usual target, and
 * each test sets the target itself because its absence is one of the cases.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "ui/ui_content_size.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

class UIContentSizeTest : public ui_kit_test::KitTest {
 protected:
  UIContentSizeTest() {
    panel = SceneObject::Create("Panel", nullptr, true);
    panel->rect()->set_sizeDelta({500, 10});
    sizer = panel->AddComponent<host::UIContentSize>();
  }
  // Parenting alone is not relied on: the child is also registered with the sizer, hidden or not.
  UiRect* Child(const char* name, float w, float h, bool active = true) {
    auto* o = SceneObject::Create(name, panel->transform(), true);
    o->rect()->set_sizeDelta({w, h});
    o->SetActive(active);
    sizer->AddRect(o->rect());
    return o->rect();
  }
  SceneObject* panel;
  host::UIContentSize* sizer;
};

TEST_F(UIContentSizeTest, WithoutATargetTheFirstFrameLogsAnError) {
  Step();
  EXPECT_TRUE(log.Has(LogLevel::Error, "Parent Is Null"));
  sizer->Caculate();  // nothing to size
}

TEST_F(UIContentSizeTest, SumsTheActiveChildrenPlusTheOffsets) {
  sizer->targetRect = Ref<UiRect>(panel->rect());
  Step();
  EXPECT_FALSE(log.Has(LogLevel::Error, "Parent Is Null"));
  Child("a", 100, 40);
  Child("b", 60, 25);
  UiRect* hidden = Child("c", 1000, 1000, false);
  sizer->heigthOffset = 5;
  sizer->widthOffset = 7;
  sizer->Caculate();
  // Height is 40 + 25 + 5 = 70; the hidden child's 1000 is left out.
  EXPECT_EQ(panel->rect()->sizeDelta(), Vector2(500, 70));  // width kept
  sizer->elideWidth = true;
  sizer->Caculate();
  // With elideWidth the width is written as well: 100 + 60 + 7 = 167.
  EXPECT_EQ(panel->rect()->sizeDelta(), Vector2(167, 70));
  // Only the child's own flag counts: a child under an inactive parent still adds.
  hidden->sceneObject()->SetActive(true);
  panel->SetActive(false);
  // 40 + 25 + 1000 + 5, although the panel itself is now inactive.
  EXPECT_FLOAT_EQ(sizer->Height(), 1070);
}

TEST_F(UIContentSizeTest, ElideFirstKeepsAtLeastTheFirstHeight) {
  sizer->targetRect = Ref<UiRect>(panel->rect());
  Child("a", 100, 40, false);
  Child("b", 100, 40, false);
  sizer->heigthOffset = 12;
  sizer->elideFirst = true;
  sizer->firstHight = 30;
  sizer->Caculate();
  EXPECT_FLOAT_EQ(panel->rect()->sizeDelta().y, 30);  // all hidden: firstHight beats the offset
  sizer->firstHight = 10;
  sizer->Caculate();
  // The hidden children add 0, leaving the offset of 12, which is now above the minimum of 10.
  EXPECT_FLOAT_EQ(panel->rect()->sizeDelta().y, 12);
}

TEST_F(UIContentSizeTest, ResettingRestoresTheFirstTargetAndClearsTheOffsets) {
  sizer->targetRect = Ref<UiRect>(panel->rect());
  // Runs the first frame while the panel is still the target, before the script switches to
  // another rectangle.
  Step();
  auto* other = SceneObject::Create("Other", nullptr, true);
  SetGlobal("S", sizer);
  SetGlobal("OTHER", other->rect());
  // Child already registers the rectangle and the script adds it again. Duplicates are kept and
  // counted twice, so the final height is 20 + 20 = 40 with the offsets cleared.
  SetGlobal("CHILD", Child("a", 10, 20));
  Run(R"(
    S.targetRect = OTHER
    S.heigthOffset = 3; S.widthOffset = 4
    S:AddRect(CHILD)
    assert(#S.childRect == 2)
    S:Resetting()
    assert(S.heigthOffset == 0 and S.widthOffset == 0)
    S:Caculate()
  )");
  EXPECT_EQ(sizer->targetRect.Get(), panel->rect());
  EXPECT_FLOAT_EQ(panel->rect()->sizeDelta().y, 40);
}

}  // namespace
