// The event-to-script contract of the five listener classes: which handle each event
// calls and the exact order of its arguments (note the place of `data`), with the events
// raised by real pointer input through the event system wherever the engine has one.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui/drag_listener.h"
#include "ui/event_listener.h"
#include "ui/lua_listener.h"
#include "ui/pointer_listener.h"
#include "ui/ui_listener.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

// Writes a script function's arguments as one line: the case's object as "go", the
// pointer record as "event", vectors as "(x,y)", everything else through tostring.
constexpr const char* kRecorder = R"(
  function record(...)
    local out = {}
    for i = 1, select('#', ...) do
      local v = select(i, ...)
      if v == GO then out[i] = 'go'
      elseif v == EVENT then out[i] = 'event'
      elseif type(v) == 'table' then out[i] = '(' .. v.x .. ',' .. v.y .. ')'
      else out[i] = tostring(v) end
    end
    got = table.concat(out, ',')
    calls = (calls or 0) + 1
  end
)";

// Gives each test a canvas, the script recorder and the pointer record as the global EVENT. The
// recorder recognises GO and EVENT by identity, so a handle that receives another object does not
// produce "go" or "event".
class ListenerContractTest : public ui_kit_test::KitTest {
 protected:
  ListenerContractTest() {
    canvas = MakeCanvas("Canvas");
    Run(kRecorder);
    Step();  // the event system's pointer record exists from here on
    SetGlobal("EVENT", events->pointerEventData());
  }

  // A 100 x 100 image at (x, 0) on screen, as the case's object.
  SceneObject* Target(const std::string& name, float x = 0) {
    // At x = 0 the image covers the point (50, 50) where the cases press; at x = 200 it spans 200
    // to 300, so (250, 50) hits it.
    SceneObject* go = MakeImage(canvas->transform(), name, x, 0, 100, 100)->sceneObject();
    SetGlobal("GO", go);
    return go;
  }

  Canvas* canvas = nullptr;
};

// One row of the contract table. The run function leaves its outcome in the script globals got and
// calls, which the loop reads afterwards.
struct ContractCase {
  const char* name;
  std::function<void()> run;  // builds the object, sets the handle, raises the event
  std::string expected;       // the recorded arguments
};

// Each row must produce the expected argument line and exactly one call, so an event delivered
// twice fails even when its arguments are right.
TEST_F(ListenerContractTest, EveryEventCallsItsHandleWithItsArgumentsInOrder) {
  // Declared outside the table because the last case's handle writes to it by reference while the
  // loop is running.
  std::string hostGot;
  const std::vector<ContractCase> cases = {
      {"input field text changed -> onChange(text, data)",
       [&] {
         auto* input = Target("Input")->AddComponent<InputField>();
         Run("UIListener.Get(GO, 'D').onChange = record");
         // Gives the new components their first frame before the value changes; the other value
         // cases do the same.
         Step();
         input->set_text("hello");
       },
       "hello,D"},
      {"input field edit ended -> onSubmit(text, data)",
       [&] {
         auto* input = Target("Input")->AddComponent<InputField>();
         // Filled without a change notification and before the handle is attached, so the one
         // recorded call comes from ending the edit.
         input->SetTextWithoutNotify("done");
         Run("UIListener.Get(GO, 'D').onSubmit = record");
         Step();
         input->ActivateInputField();
         input->DeactivateInputField();
       },
       "done,D"},
      {"slider -> onChange(value, data)",
       [&] {
         auto* slider = Target("Slider")->AddComponent<Slider>();
         Run("UIListener.Get(GO, 'D').onChange = record");
         Step();
         // 0.5 is exact in binary and prints as it stands. A float such as 0.1, widened to a Lua
         // number, would print extra digits.
         slider->set_value(0.5f);
       },
       "0.5,D"},
      {"toggle -> onChange(boolean, data)",
       [&] {
         auto* toggle = Target("Toggle")->AddComponent<Toggle>();
         Run("UIListener.Get(GO, 'D').onChange = record");
         Step();
         toggle->set_isOn(true);
       },
       "true,D"},
      {"scroll view -> onChange(normalised position, data)",
       [&] {
         SceneObject* go = Target("Scroll");
         auto* scroll = go->AddComponent<ScrollRect>();
         auto* content = SceneObject::Create("Content", go->transform(), true)->rect();
         content->set_anchorMin({0, 1});
         content->set_anchorMax({1, 1});
         content->set_pivot({0, 1});
         // The content stretches across the top with no extra width and is 300 tall in a view of
         // 100. That leaves 200 units to scroll vertically and none horizontally, which is why the
         // recorded x stays 0.
         content->set_sizeDelta({0, 300});
         scroll->set_content(content);
         Run("UIListener.Get(GO, 'D').onChange = record");
         Step();
         scroll->set_verticalNormalizedPosition(0.5f);
         Step();  // reported in LateUpdate
       },
       "(0,0.5),D"},
      {"dropdown -> onChange(index from 0, data)",
       [&] {
         auto* dropdown = Target("Dropdown")->AddComponent<Dropdown>();
         dropdown->AddOptions(std::vector<std::string>{"a", "b", "c"});
         Run("UIListener.Get(GO, 'D').onChange = record");
         Step();
         // Selects "c", the third option: the script receives the zero-based 2, not a Lua-style 3.
         dropdown->set_value(2);
       },
       "2,D"},
      {"first frame -> onStart(data)",
       [&] {
         Target("Start");
         Run("LuaListener.Get(GO, 'D').onStart = record");
         // No input is raised here; the frame itself is the event.
         Step();
       },
       "D"},
      {"destroyed -> onDestroy(data)",
       [&] {
         SceneObject* go = Target("Destroyed");
         Run("LuaListener.Get(GO, 'D').onDestroy = record");
         Step();
         // Destroys only the listener, at once and without another frame. The object stays on the
         // canvas until the loop's own clean-up.
         eng().DestroyImmediate(go->GetComponent<host::LuaListener>());
       },
       "D"},
      {"click -> onClick(object, data, record)",
       [&] {
         Target("Click");
         Run("LuaListener.Get(GO, 'D').onClick = record");
         Click({50, 50});
       },
       "go,D,event"},
      {"begin drag -> onBeginDrag(object, record)",
       [&] {
         Target("Drag");
         Run("DragListener.Get(GO).onBeginDrag = record");
         Down({50, 50});
         // The 30 pixel move is enough to start the drag. Only the begin handle is set, so the
         // drag and its end add no calls.
         Move({80, 50});
         Up({80, 50});
       },
       "go,event"},
      {"drag -> onDrag(object, record, local position)",
       [&] {
         Target("Drag");
         Run("DragListener.Get(GO).onDrag = record");
         Down({50, 50});
         // The recorded position is relative to the parent, whose centre is at (360, 640): 90 -
         // 360 = -270 and 60 - 640 = -580.
         Move({90, 60});  // past the threshold: begin drag, then the drag
         Up({90, 60});
       },
       "go,event,(-270,-580)"},  // the canvas is centred on the 720 x 1280 screen
      {"end drag -> onEndDrag(object, record)",
       [&] {
         Target("Drag");
         Run("DragListener.Get(GO).onEndDrag = record");
         Down({50, 50});
         Move({80, 50});
         Up({80, 50});
       },
       "go,event"},
      {"drop onto the object -> onDrop(object, record)",
       [&] {
         SceneObject* dragged = Target("Dragged");
         // The dragged image needs a listener of its own, even without handles, so that the event
         // system has something to drag and the release counts as a drop.
         host::DragListener::Get(dragged);
         // Moves GO to the drop zone, so the recorded "go" is the object dropped on and not the
         // one being dragged.
         Target("DropZone", 200);
         Run("DragListener.Get(GO).onDrop = record");
         Down({50, 50});
         Move({150, 50});
         Move({250, 50});
         Up({250, 50});
       },
       "go,event"},
      {"pointer down -> PointerDown(object, record, data)",
       [&] {
         Target("Press");
         Run("PointerListener.Get(GO, 'D').PointerDown = record");
         Down({50, 50});
         // The release has no handle here; it leaves the pointer up for the next case.
         Up({50, 50});
       },
       "go,event,D"},
      {"pointer up -> PointerUp(object, record, data)",
       [&] {
         Target("Press");
         Run("PointerListener.Get(GO, 'D').PointerUp = record");
         Down({50, 50});
         Up({50, 50});
       },
       "go,event,D"},
      {"click -> host onClick(object)",
       [&] {
         SceneObject* go = Target("HostClick");
         // This handle is a C++ function, out of the script recorder's reach. Its outcome is
         // copied into the same globals below so that the shared checks apply.
         host::EventListener::Get(go)->onClick = [&hostGot, go](SceneObject* o) {
           hostGot = o == go ? "go" : "other";
         };
         Click({50, 50});
         Run("got = '" + hostGot + "'; calls = 1");
       },
       "go"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The globals outlive a case, so without this reset a handle that was never called could pass
    // on the result of the case before.
    Run("got = nil; calls = 0");
    c.run();
    EXPECT_EQ(Eval<std::string>("tostring(got)"), c.expected);
    EXPECT_EQ(Eval<int>("calls"), 1);
    // The next case puts its object in the same place, where a leftover image could take the
    // pointer input. This runs after the checks, so nothing that happens on destruction can affect
    // them.
    for (Transform* child : canvas->transform()->children()) eng().DestroyImmediate(child->sceneObject());
  }
  EXPECT_EQ(Errors(), "");
}

// First drags a knob inside a panel with real input, then sends the event directly to an object
// that has no parent.
TEST_F(ListenerContractTest, ADragPositionIsLocalToTheParentAndKeptWhenItCannotBeMade) {
  SceneObject* panel = MakeRect(canvas->transform(), "Panel", 300, 300, 200, 200);
  SceneObject* go = MakeImage(panel->transform(), "Knob", 0, 0, 50, 50)->sceneObject();
  auto* drag = host::DragListener::Get(go);
  SetGlobal("GO", go);
  Run("DragListener.Get(GO).onDrag = record");
  Down({310, 310});
  Move({340, 310});
  Vector2 expected;
  // The expected point comes from the engine's own conversion against the panel, with no camera.
  // The test therefore settles which rectangle is the reference, not the arithmetic of the
  // conversion.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel->rect(), {340, 310}, nullptr, expected));
  EXPECT_EQ(drag->parent.Get(), panel->rect());  // cached on first use
  EXPECT_EQ(drag->pos, expected);
  Up({340, 310});

  // Without a reference rectangle the conversion fails and the last position stays.
  auto* loose = SceneObject::Create("Loose");
  auto* orphan = host::DragListener::Get(loose);
  // A recognisable position: if the failed conversion overwrote or cleared it, both the field and
  // the script's argument would differ.
  orphan->pos = {7, 8};
  SetGlobal("GO", loose);
  Run("DragListener.Get(GO).onDrag = record");
  PointerEventData record(events);
  record.position = {500, 500};
  // The recorder compares with EVENT, so the global has to follow the hand-made record for it to
  // print as "event".
  SetGlobal("EVENT", &record);
  // The object is on no canvas where the pointer could find it, so the drag is delivered straight
  // to its handler.
  ExecuteEvents::Execute(loose, record, ExecuteEvents::dragHandler);
  EXPECT_EQ(orphan->pos, (Vector2{7, 8}));
  EXPECT_EQ(Eval<std::string>("got"), "go,event,(7,8)");
}

TEST_F(ListenerContractTest, AnEventWithoutAHandleAndAFailingHandleLeaveTheListenerWorking) {
  SceneObject* go = Target("Button");
  auto* listener = host::LuaListener::Get(go);
  Click({50, 50});  // no handle: nothing happens
  EXPECT_EQ(Errors(), "");
  // Counts before raising the error, so n shows that the second click still reached the handle
  // after the first one failed.
  Run("n = 0; LuaListener.Get(GO).onClick = function() n = n + 1; error('boom') end");
  Click({50, 50});
  Click({50, 50});
  EXPECT_EQ(Eval<int>("n"), 2);
  EXPECT_EQ(log.Count("boom"), 2);
  // A failing handle is kept, not dropped.
  EXPECT_TRUE(listener->onClick);
}

// Calls the listener methods from Lua with no pointer input. REC is the same record as EVENT, so
// it prints as "event". Each result is saved before the next call, because the recorder overwrites
// got.
TEST_F(ListenerContractTest, ScriptsRaiseTheEventEntryPointsThemselves) {
  SceneObject* go = Target("Simulated");
  SetGlobal("REC", events->pointerEventData());
  Run(R"(
    local l = LuaListener.Get(GO, 'D'); l.onClick = record; l:OnPointerClick(REC)
    clicked = got
    local d = DragListener.Get(GO); d.onBeginDrag = record; d:OnBeginDrag(REC)
    began = got
    local p = PointerListener.Get(GO, 5); p.PointerUp = record; p:OnPointerUp(REC)
    released = got
  )");
  EXPECT_EQ(Eval<std::string>("clicked"), "go,D,event");
  EXPECT_EQ(Eval<std::string>("began"), "go,event");
  EXPECT_EQ(Eval<std::string>("released"), "go,event,5");
  (void)go;
}

}  // namespace
