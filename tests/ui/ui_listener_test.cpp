#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui/lua_listener.h"
#include "ui/pointer_listener.h"
#include "ui/ui_listener.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

class UIListenerTest : public ui_kit_test::KitTest {
 protected:
  UIListenerTest() {
    go = SceneObject::Create("Control", nullptr, true);
    SetGlobal("GO", go);
    Run("got = {}; function record(v, d) got[#got + 1] = tostring(v) .. '|' .. tostring(d) end");
  }
  std::string Got() { return Eval<std::string>("table.concat(got, ' ')"); }
  SceneObject* go;
};

TEST_F(UIListenerTest, GetReusesTheListenerForEveryKindOfTargetAndReplacesData) {
  auto* image = go->AddComponent<Image>();
  SetGlobal("IMG", image);
  for (const char* cls : {"UIListener", "LuaListener", "PointerListener"}) {
    SCOPED_TRACE(cls);
    Run(std::string("C = ") + cls);
    Run(R"(
      local a = C.Get(GO)
      local b = C.Get(GO.transform, 'first')
      local c = C.Get(IMG)
      assert(a == b and b == c, 'one listener per object')
      assert(c.data == 'first', 'the one-argument forms keep data')
      assert(C.Get(IMG, 'second') == a and a.data == 'second')
      assert(C.Get(GO, nil) == a and a.data == nil)
    )");
  }
  for (const char* cls : {"DragListener", "UIDelayCall"}) {
    SCOPED_TRACE(cls);
    Run(std::string("C = ") + cls);
    Run("assert(C.Get(GO) == C.Get(GO.transform) and C.Get(GO) == C.Get(IMG))");
  }
  EXPECT_EQ(go->GetComponents<host::UIListener>().size(), 1u);
  EXPECT_EQ(go->GetComponents<host::LuaListener>().size(), 1u);
  EXPECT_EQ(host::UIListener::Get(static_cast<SceneObject*>(nullptr)), nullptr);
}

TEST_F(UIListenerTest, AnInputFieldIsWiredOnlyForTheHandlesSetOnTheFirstFrame) {
  auto* input = go->AddComponent<InputField>();
  Run("L = UIListener.Get(GO, 'd')");
  Step();  // first frame: nothing set yet
  Run("L.onChange = record; L.onSubmit = record");
  input->set_text("late");
  input->ActivateInputField();
  input->DeactivateInputField();
  EXPECT_EQ(Got(), "");

  // Set in time, the handle read is the one assigned when the event fires.
  auto* other = SceneObject::Create("Other", nullptr, true);
  auto* field = other->AddComponent<InputField>();
  SetGlobal("OTHER", other);
  Run("M = UIListener.Get(OTHER, 'e'); M.onChange = function() end");
  Step();
  Run("M.onChange = record");
  field->set_text("ab");
  EXPECT_EQ(Got(), "ab|e");
}

TEST_F(UIListenerTest, ASliderHandleAssignedAfterTheFirstFrameIsUsed) {
  auto* slider = go->AddComponent<Slider>();
  Run("L = UIListener.Get(GO, 7)");
  Step();
  slider->set_value(0.25f);  // no handle yet: nothing
  Run("L.onChange = record");
  slider->set_value(0.75f);
  EXPECT_EQ(Got(), "0.75|7");
}

TEST_F(UIListenerTest, OnlyTheFirstControlInOrderIsWired) {
  auto* toggle = go->AddComponent<Toggle>();
  auto* slider = go->AddComponent<Slider>();  // added later, still ahead of the toggle
  Run("UIListener.Get(GO).onChange = record");
  Step();
  toggle->set_isOn(true);
  slider->set_value(1);
  EXPECT_EQ(Got(), "1|nil");
}

TEST_F(UIListenerTest, TogglesReportBooleansAndDropdownsCountFromZero) {
  auto* toggle = go->AddComponent<Toggle>();
  Run("UIListener.Get(GO).onChange = function(v) kinds = (kinds or '') .. type(v) .. ':' .. tostring(v) .. ' ' end");
  Step();
  toggle->set_isOn(true);
  toggle->set_isOn(false);
  EXPECT_EQ(Eval<std::string>("kinds"), "boolean:true boolean:false ");

  auto* menu = SceneObject::Create("Menu", nullptr, true);
  auto* dropdown = menu->AddComponent<Dropdown>();
  dropdown->AddOptions(std::vector<std::string>{"first", "second"});
  SetGlobal("MENU", menu);
  Run("UIListener.Get(MENU, 'm').onChange = record");
  Step();
  dropdown->set_value(1);
  dropdown->set_value(0);
  EXPECT_EQ(Got(), "1|m 0|m");
}

TEST_F(UIListenerTest, DestroyingReleasesTheHandlesAndTheData) {
  auto* slider = go->AddComponent<Slider>();
  Run("L = UIListener.Get(GO, {}); L.onChange = record; L.onSubmit = record");
  Step();
  auto* listener = go->GetComponent<host::UIListener>();
  luab::LuaFunction change = listener->onChange, submit = listener->onSubmit;
  eng().DestroyImmediate(listener);
  EXPECT_FALSE(change.IsValid());
  EXPECT_FALSE(submit.IsValid());
  slider->set_value(0.5f);
  EXPECT_EQ(Got(), "");
}

}  // namespace
