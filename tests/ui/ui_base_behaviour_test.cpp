/*
 * Checks when a widget commits its data: the first frame commits what was set before it, and later
 * sets commit immediately. A counting subclass shows the number of commits, and an item renderer
 * shows their order relative to its script handles.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "ui/ui_base_behaviour.h"
#include "ui/ui_item_renderer.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

// Counts its commits and what it committed.
class CountingWidget : public host::UIBaseBehaviour {
 public:
  int commits = 0;
  int lastCommitted = 0;

 protected:
  void CommitData() override {
    ++commits;
    lastCommitted = mData.As<int>();
  }
};

class UIBaseBehaviourTest : public ui_kit_test::KitTest {};

TEST_F(UIBaseBehaviourTest, DataSetBeforeTheFirstFrameCommitsOnceThenEverySetCommitsAtOnce) {
  auto* widget = SceneObject::Create("Widget")->AddComponent<CountingWidget>();
  widget->set_Data(Value("1"));
  widget->set_Data(Value("2"));
  widget->set_Data(Value("3"));
  // Three sets have only stored their data so far; the first frame commits once, with the last
  // value.
  EXPECT_EQ(widget->commits, 0);
  Step();
  EXPECT_EQ(widget->commits, 1);
  EXPECT_EQ(widget->lastCommitted, 3);
  // A further frame without new data must not commit again.
  Step();
  EXPECT_EQ(widget->commits, 1);
  widget->set_Data(Value("4"));
  widget->set_Data(Value("5"));
  // One commit from the first frame plus one for each of the two sets.
  EXPECT_EQ(widget->commits, 3);
  EXPECT_EQ(widget->lastCommitted, 5);
  EXPECT_EQ(widget->Data().As<int>(), 5);
}

TEST_F(UIBaseBehaviourTest, AWidgetWithoutDataCommitsNothingOnItsFirstFrame) {
  auto* widget = SceneObject::Create("Widget")->AddComponent<CountingWidget>();
  Step();
  EXPECT_EQ(widget->commits, 0);
  // After the first frame Invalidate commits at once, even though no data was ever set.
  widget->Invalidate();
  EXPECT_EQ(widget->commits, 1);
}

TEST_F(UIBaseBehaviourTest, AnItemRendererCommitsItsDataBeforeCallingOnStart) {
  auto* row = SceneObject::Create("Row", nullptr, true);
  auto* item = row->AddComponent<host::UIItemRenderer>();
  SetGlobal("ITEM", item);
  SetGlobal("ROW", row);
  Run(R"(
    order = {}
    ITEM.onCommit = function(o, d) order[#order + 1] = 'commit:' .. tostring(o == ROW) .. ':' .. d.name end
    ITEM.onStart = function(o) order[#order + 1] = 'start:' .. tostring(o == ROW) end
    ITEM.onDestroy = function(o) order[#order + 1] = 'destroy:' .. tostring(o == ROW) end
    ITEM.eventHandler = function() order[#order + 1] = 'never' end
    ITEM.Data = {name = 'a'}
    ITEM.Data = {name = 'b'}
  )");
  Step();
  Run("ITEM.Data = {name = 'c'}; assert(ITEM.Data.name == 'c')");
  eng().DestroyImmediate(row);
  // "a" is missing because "b" replaced it before the first frame. "c" commits without a frame,
  // and the eventHandler's "never" must not appear.
  EXPECT_EQ(Eval<std::string>("table.concat(order, ' ')"),
            "commit:true:b start:true commit:true:c destroy:true");
}

}  // namespace
