/*
 * Connects Lua listeners to the events of UI controls and checks what they receive. Controls are
 * built on an overlay canvas, handed to Lua as globals, and then driven either by simulated
 * pointer input or by scripts that set their values. The tests also cover a listener that fails or
 * removes others during a call, events whose owner is gone, and host subclasses that must still
 * offer the members of the engine controls.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "englua_fixture.h"
#include "ui/tarnel_dropdown.h"
#include "ui/ui_scroll_rect.h"

using namespace engine;

namespace {

class UiControlsLuaTest : public englua_test::EngineLuaTest {
 protected:
  UiControlsLuaTest() { canvas = MakeCanvas("Canvas"); }

  // A button whose image covers (100, 100) to (200, 150) on the screen.
  Button* MakeButton(const std::string& name) {
    // The image gives the button its area: x from 100 to 200 and y from 100 to 150, so the tests
    // click at (150, 120) to hit it.
    Image* image = MakeImage(canvas->transform(), name, 100, 100, 100, 50);
    return image->sceneObject()->AddComponent<Button>();
  }

  Canvas* canvas;
};

TEST_F(UiControlsLuaTest, ButtonOnClickCallsTheScriptListenerOnAClick) {
  // AddListener returns an id, which the script keeps in a global because RemoveListener needs it
  // later.
  SetGlobal("button", MakeButton("Ok"));
  Run(R"(
    clicks = 0
    id = button.onClick:AddListener(function() clicks = clicks + 1 end)
  )");
  EXPECT_EQ(Eval<int>("button.onClick.listenerCount"), 1);

  Click({150, 120});
  EXPECT_EQ(Eval<int>("clicks"), 1);
  Click({20, 20});  // beside the button
  EXPECT_EQ(Eval<int>("clicks"), 1);
  // A press that leaves the button before the release is no click.
  Down({150, 120});
  Move({400, 400});
  Up({400, 400});
  EXPECT_EQ(Eval<int>("clicks"), 1);

  Run("button.onClick:RemoveListener(id)");
  Click({150, 120});
  EXPECT_EQ(Eval<int>("clicks"), 1);
  EXPECT_EQ(Eval<int>("button.onClick.listenerCount"), 0);
}

TEST_F(UiControlsLuaTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
  SetGlobal("button", MakeButton("Ok"));
  // The second listener raises an error and the third clears the list while the event is still
  // being sent. Neither may disturb the call that is under way.
  Run(R"(
    calls = {}
    button.onClick:AddListener(function() calls[#calls + 1] = "a" end)
    button.onClick:AddListener(function() error("listener broke") end)
    button.onClick:AddListener(function() calls[#calls + 1] = "c"; button.onClick:RemoveAllListeners() end)
  )");
  // Cleared so that the count below covers this click alone.
  log.Clear();
  Click({150, 120});
  EXPECT_EQ(Eval<std::string>("table.concat(calls, ' ')"), "a c");
  EXPECT_EQ(log.Count("listener broke"), 1);
  Click({150, 120});  // the last listener removed them all
  EXPECT_EQ(Eval<std::string>("table.concat(calls, ' ')"), "a c");
}

TEST_F(UiControlsLuaTest, ValueEventsHandTheNewValueToScripts) {
  auto* slider = MakeRect(canvas->transform(), "Slider", 0, 0, 200, 20)->AddComponent<Slider>();
  auto* toggle = MakeRect(canvas->transform(), "Toggle", 0, 40, 20, 20)->AddComponent<Toggle>();
  auto* field = MakeRect(canvas->transform(), "Field", 0, 80, 200, 20)->AddComponent<InputField>();
  auto* dropdown = MakeRect(canvas->transform(), "Dropdown", 0, 120, 200, 20)->AddComponent<Dropdown>();
  SetGlobal("slider", slider);
  SetGlobal("toggle", toggle);
  SetGlobal("field", field);
  SetGlobal("dropdown", dropdown);
  // The function record returns a listener that remembers its control's name, so one list shows
  // which events came and in what order.
  Run(R"(
    got = {}
    local function record(name) return function(v) got[#got + 1] = name .. "=" .. tostring(v) end end
    slider.onValueChanged:AddListener(record("slider"))
    toggle.onValueChanged:AddListener(record("toggle"))
    field.onValueChanged:AddListener(record("field"))
    field.onEndEdit:AddListener(record("end"))
    dropdown.onValueChanged:AddListener(record("dropdown"))

    slider.value = 0.5
    slider:SetValueWithoutNotify(0.75)
    toggle.isOn = true
    field.text = "abc"
    dropdown:AddOptions({"one", OptionData.New("two")})
    dropdown.value = 1
    dropdown.value = 1
  )");
  // The 0.75 is missing because it was set without notice, and the dropdown appears once because
  // setting 1 again changes nothing.
  EXPECT_EQ(Eval<std::string>("table.concat(got, ' ')"), "slider=0.5 toggle=true field=abc dropdown=1");
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  ASSERT_EQ(dropdown->options().size(), 2u);
  // Options can be given as plain text or as OptionData. The C++ list and the dropdown's value
  // count from 0, while the Lua table counts from 1, so the same entry is options[2] there.
  EXPECT_EQ(dropdown->options()[1].text, "two");
  EXPECT_EQ(Eval<std::string>("dropdown.options[2].text"), "two");

  // The doubled backslash leaves the escape for Lua to read, so the field gets a real line break.
  // The d raises a value change and the line break ends the edit, in that order.
  Run("field:ActivateInputField(); field:ProcessTypedText('d\\n')");
  EXPECT_EQ(Eval<std::string>("got[#got - 1] .. ' ' .. got[#got]"), "field=abcd end=abcd");
}

TEST_F(UiControlsLuaTest, ScriptsCanInvokeAnEventThemselves) {
  auto* slider = MakeRect(canvas->transform(), "Slider", 0, 0, 200, 20)->AddComponent<Slider>();
  float heard = -1;
  // The listener is a C++ one, so an Invoke from Lua has to carry its number across to native
  // code.
  slider->onValueChanged.AddListener([&heard](float v) { heard = v; });
  SetGlobal("slider", slider);
  Run("slider.onValueChanged:Invoke(0.3)");
  EXPECT_FLOAT_EQ(heard, 0.3f);
}

TEST_F(UiControlsLuaTest, ListenerArgumentsAndDestroyedOwnersAreRefusedClearly) {
  Button* button = MakeButton("Ok");
  SetGlobal("button", button);
  // The argument is checked when the listener is added, so the mistake shows up at the faulty line
  // and not at a later click.
  EXPECT_NE(ErrorOf("button.onClick:AddListener(nil)")
                .find("bad argument #1 to 'AddListener' (function expected, got nil)"),
            std::string::npos);
  EXPECT_NE(ErrorOf("button.onClick:AddListener(42)").find("function expected, got number"), std::string::npos);
  EXPECT_NE(ErrorOf("local o = OptionData.New(1, 2, 3)").find("no overload of 'New'"), std::string::npos);

  // The event is kept in a global of its own, so the script can still reach it after the button is
  // destroyed.
  Run("event = button.onClick; event:AddListener(function() end)");
  eng().DestroyImmediate(button->sceneObject());
  EXPECT_NE(ErrorOf("event:AddListener(function() end)").find("attempt to use an event of a destroyed Button"),
            std::string::npos);
  // Reading a member through the dead button fails too, with a message that names the button
  // instead of the event.
  EXPECT_NE(ErrorOf("local e = button.onClick").find("attempt to use a destroyed Button"), std::string::npos);
}

TEST_F(UiControlsLuaTest, HostSubclassesKeepTheEngineMembers) {
  auto* dropdownObject = MakeRect(canvas->transform(), "Menu", 0, 0, 200, 20);
  auto* dropdown = dropdownObject->AddComponent<host::TarnelDropdown>();
  auto* scrollObject = MakeRect(canvas->transform(), "Scroll", 0, 100, 200, 200);
  auto* scroll = scrollObject->AddComponent<host::UIScrollRect>();
  // The content is 1000 high in a view of 200, which leaves 800 to scroll.
  auto* content = MakeRect(scrollObject->transform(), "Content", 0, 0, 200, 1000);
  scroll->set_content(content->rect());
  scroll->set_horizontal(false);
  Step();
  SetGlobal("dropdown", dropdown);
  SetGlobal("scroll", scroll);
  // Uses members of the subclass and of the engine class on the same handle. The printed name is
  // that of the subclass, followed by the name of its object.
  Run(R"(
    assert(tostring(dropdown) == "TarnelDropdown: Menu")
    dropdown.count = 3                    -- its own field
    dropdown:AddOptions({"a", "b", "c"})  -- the engine dropdown's
    dropdown.value = 2
    assert(dropdown.options[3].text == "c")

    assert(tostring(scroll) == "UIScrollRect: Scroll")
    scroll.verticalNormalizedPosition = 0.5
    scroll:SetPosition(0.25, 1)
    assert(scroll.content.sceneObject.name == "Content")
  )");
  EXPECT_EQ(dropdown->count, 3);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(scroll->content(), content->rect());
  EXPECT_FALSE(scroll->horizontal());
  // SetPosition came last, so its 0.25 has replaced the 0.5 that the script set before.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4);
}

}  // namespace
