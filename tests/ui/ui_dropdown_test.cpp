/*
 * Tests a script-facing companion that feeds options and callbacks to a dropdown on the same
 * object. Scripts collect options in the companion and Refresh hands them to the control. Value
 * changes travel back through the routes that AddEvent installs, while opening the list reports
 * its rows to a second callback. The fixture builds the smallest template the control can open,
 * then the tests mix script calls, simulated clicks and direct value changes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/ui/dropdown_item.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui/tarnel_dropdown.h"
#include "ui/ui_dropdown.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

// Anchoring to both corners with a zero size delta makes the rectangle fill its parent, whatever
// the parent's size.
UiRect* Stretch(SceneObject* o) {
  UiRect* r = o->rect();
  r->set_anchorMin({0, 0});
  r->set_anchorMax({1, 1});
  r->set_sizeDelta({0, 0});
  return r;
}

// A TarnelDropdown with its UIDropdown at (0, 1000) 200 x 50 on screen; the list opens
// below it with rows 20 high.
class UIDropdownTest : public ui_kit_test::KitTest {
 protected:
  UIDropdownTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* o = MakeImage(canvas->transform(), "Dropdown", 0, 1000, 200, 50)->sceneObject();
    dropdown = o->AddComponent<host::TarnelDropdown>();
    auto* tpl = SceneObject::Create("Template", o->transform(), true);
    UiRect* tr = tpl->rect();
    // Anchored along the dropdown's bottom edge with the pivot at its own top, the list hangs
    // downward and takes the dropdown's width.
    tr->set_anchorMin({0, 0});
    tr->set_anchorMax({1, 0});
    tr->set_pivot({0.5f, 1});
    tr->set_sizeDelta({0, 300});
    tpl->AddComponent<Image>();
    auto* content = SceneObject::Create("Content", tpl->transform(), true);
    Stretch(content);
    auto* item = SceneObject::Create("Item", content->transform(), true);
    item->rect()->set_sizeDelta({200, 20});
    item->AddComponent<Image>();
    item->AddComponent<Toggle>();
    auto* label = SceneObject::Create("Item Label", item->transform(), true);
    Stretch(label);
    auto* text = label->AddComponent<Text>();
    text->set_text("Option");
    dropdown->set_templateRect(tr);
    dropdown->set_itemText(text);
    // The template is a pattern for the list and must not show itself, so it is switched off once
    // it is complete and assigned.
    tpl->SetActive(false);
    menu = o->AddComponent<host::UIDropdown>();
    SetGlobal("MENU", menu);
    // The script table records the index of each call, so Calls() shows both the number and the
    // order of callbacks.
    Run("calls = {}; function chosen(i) calls[#calls + 1] = i end");
    Step();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& o : dropdown->options()) out.push_back(o.text);
    return out;
  }
  std::string Calls() { return Eval<std::string>("table.concat(calls, ' ')"); }
  // The point lies inside the dropdown's own area, which spans 0 to 200 across and starts at 1000.
  void Open() { Click({100, 1020}); }
  // Picks a row of the open list: the rows stack down from the list's top.
  void CloseByClickingOutside() { Click({600, 100}); }

  host::TarnelDropdown* dropdown;
  host::UIDropdown* menu;
};

TEST_F(UIDropdownTest, OptionsReachTheControlOnRefresh) {
  Run("MENU:AddOption('a'); MENU:AddOption('b', nil)");
  // Added options wait in the companion; the control sees nothing until Refresh.
  EXPECT_TRUE(dropdown->options().empty());
  Run("MENU:Refresh()");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b"}));
  Open();
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->dropdownList()->GetComponentsInChildren<DropdownItem>().size(), 2u);
  CloseByClickingOutside();

  // Removal takes the first exact match: a, b, a becomes b, a. The capital A and the unknown zz
  // match nothing and do no harm.
  Run("MENU:AddOption('a'); MENU:RemoveOption('a'); MENU:RemoveOption('A'); MENU:RemoveOption('zz'); MENU:Refresh()");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"b", "a"}));
  Run("MENU:Clear()");
  EXPECT_TRUE(menu->options().empty());
  EXPECT_TRUE(dropdown->options().empty());
}

TEST_F(UIDropdownTest, EachRowOfTheOpenListIsReportedWithItsOptionText) {
  Run(R"(
    rows = {}
    MENU:AddOption('one'); MENU:AddOption('two'); MENU:AddOption('three'); MENU:Refresh()
    MENU:AddEvent(chosen, function(text, row) rows[#rows + 1] = text .. '@' .. row.name end)
  )");
  Open();
  // Reported before the dropdown names the row and writes its text.
  EXPECT_EQ(Eval<std::string>("table.concat(rows, ' ')"), "one@Item(Clone) two@Item(Clone) three@Item(Clone)");
  // The count follows the rows of the open list and returns to 0 on closing, so a second opening
  // numbers its rows from the start.
  EXPECT_EQ(dropdown->count, 3);
  CloseByClickingOutside();
  EXPECT_EQ(dropdown->count, 0);
  Run("rows = {}");
  Open();
  EXPECT_EQ(Eval<std::string>("table.concat(rows, ' ')"), "one@Item(Clone) two@Item(Clone) three@Item(Clone)");
}

TEST_F(UIDropdownTest, ShowDropItemCallsTheFunctionOnceOrTwiceAfterAnEvent) {
  Run("MENU:AddOption('a'); MENU:AddOption('b'); MENU:Refresh(); MENU:AddEvent(chosen)");
  Run("MENU:ShowDropItem(0)");  // unchanged value: the route stays quiet
  EXPECT_EQ(Calls(), "0");
  Run("calls = {}; MENU:ShowDropItem(1)");  // changed: the route, then the direct call
  // The value moves from 0 to 1, so the installed route reports 1 and ShowDropItem then calls the
  // function itself.
  EXPECT_EQ(Calls(), "1 1");
  EXPECT_EQ(dropdown->value(), 1);
}

TEST_F(UIDropdownTest, ShowDropItemOutsideTheOptionsFailsInTheScriptAndChangesNothing) {
  Run("MENU:AddOption('a'); MENU:AddOption('b'); MENU:Refresh(); MENU:AddEvent(chosen); MENU:ShowDropItem(1)");
  Run("calls = {}");
  // With two options the valid indexes are 0 and 1, so these are the nearest misses on either
  // side.
  for (const char* call : {"MENU:ShowDropItem(2)", "MENU:ShowDropItem(-1)"}) {
    SCOPED_TRACE(call);
    // pcall turns the raised error into a result the test can inspect, including the method name
    // in its message.
    Run(std::string("ok, err = pcall(function() ") + call + " end)");
    EXPECT_FALSE(Eval<bool>("ok"));
    EXPECT_NE(Eval<std::string>("err").find("ShowDropItem"), std::string::npos);
  }
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(Calls(), "");
}

TEST_F(UIDropdownTest, AddEventNeedsAFunctionAndAddsOneRoutePerCall) {
  Run("MENU:AddOption('a'); MENU:AddOption('b'); MENU:Refresh(); MENU:AddEvent(nil)");
  // The value really changes here, so silence proves that the nil call installed no route.
  dropdown->set_value(1);
  EXPECT_EQ(Calls(), "");
  EXPECT_FALSE(menu->func);
  Run("MENU:AddEvent(chosen); MENU:AddEvent(function(i) calls[#calls + 1] = 'second' .. i end)");
  // One change from 1 to 0 reaches both functions in the order they were added; the second
  // AddEvent does not replace the first route.
  dropdown->set_value(0);
  EXPECT_EQ(Calls(), "0 second0");
}

TEST_F(UIDropdownTest, ATemplateCopyKeepsTheDropdownSettings) {
  Run("MENU:AddOption('x'); MENU:AddOption('y'); MENU:Refresh()");
  // A value other than the default 0 shows that the selection is copied along with the options.
  dropdown->set_value(1);
  SceneObject* copy = Instantiate(dropdown->sceneObject(), nullptr);
  auto* copied = copy->GetComponent<host::TarnelDropdown>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->options().size(), 2u);
  EXPECT_EQ(copied->options()[1].text, "y");
  EXPECT_EQ(copied->value(), 1);
  EXPECT_NE(copied->templateRect(), nullptr);
  EXPECT_NE(copy->GetComponent<host::UIDropdown>(), nullptr);
}

TEST_F(UIDropdownTest, WithoutATarnelDropdownTheCompanionDoesNothing) {
  auto* lone = SceneObject::Create("Lone", nullptr, true)->AddComponent<host::UIDropdown>();
  SetGlobal("LONE", lone);
  Run("LONE:AddOption('a'); LONE:Refresh(); LONE:AddEvent(chosen)");
  // Without a control to attach to, AddEvent does not even store the function. ShowDropItem
  // differs from the other calls: it raises an error.
  EXPECT_FALSE(lone->func);
  EXPECT_FALSE(Eval<bool>("pcall(function() LONE:ShowDropItem(0) end)"));
}

}  // namespace
