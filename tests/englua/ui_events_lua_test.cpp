/*
 * Presses, moves and releases a pointer over a button with a child image, then lets Lua read and
 * change the engine's pointer record. The constructor builds the scene, each test starts with a
 * press, and the checks sit in the script's asserts or in C++ reads of the same record.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "englua_fixture.h"

using namespace engine;

namespace {

class UiEventsLuaTest : public englua_test::EngineLuaTest {
 protected:
  UiEventsLuaTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(canvas->transform(), "Pad", 0, 0, 300, 300);
    // Pad alone gets a Button, so a press on its child Knob hits Knob but goes to Pad.
    image->sceneObject()->AddComponent<Button>();
    MakeImage(image->transform(), "Knob", 10, 10, 50, 50);
  }
};

TEST_F(UiEventsLuaTest, ScriptsReadThePointerRecordWhilePressedAndAfterAClick) {
  Down({20, 30});
  // The move from x 20 to 45 gives a delta of 25 and stays inside Knob, which spans 10 to 60, so
  // the release still counts as a click.
  Move({45, 30});
  Run(R"(
    local e = EventSystem.current.pointerEventData
    assert(e.position.x == 45 and e.position.y == 30)
    assert(e.delta.x == 25 and e.delta.y == 0)
    assert(e.pressPosition.x == 20 and e.pressPosition.y == 30)
    assert(e.button == PointerEventData.InputButton.Left)
    assert(e:IsPointerMoving())
    assert(e.pointerPress.name == "Pad", "the press went to the button")
    assert(e.rawPointerPress.name == "Knob", "the hit was the knob")
    assert(e.pointerCurrentRaycast.gameObject.name == "Knob")
    assert(e.pointerCurrentRaycast.isValid)
    assert(e.pointerEnter.name == "Knob")
    assert(#e.hovered >= 2)
    assert(e.eventSystem == EventSystem.current)
    assert(EventSystem.current:IsPointerOverUI())
  )");
  Up({45, 30});
  Run(R"(
    local e = EventSystem.current.pointerEventData
    assert(e.clickCount == 1, tostring(e.clickCount))
    assert(e.pointerPress == nil)
    assert(e.lastPress.name == "Pad")
  )");
}

TEST_F(UiEventsLuaTest, RaycastAllListsTheHitsTopMostFirst) {
  Down({20, 30});
  // Lua lists count from 1 while the index field counts from 0, so hits[1] carries index 0.
  Run(R"(
    local hits = EventSystem.current:RaycastAll(EventSystem.current.pointerEventData)
    assert(#hits == 2, #hits)
    assert(hits[1].gameObject.name == "Knob" and hits[2].gameObject.name == "Pad")
    assert(hits[1].index == 0 and hits[2].index == 1)
  )");
}

TEST_F(UiEventsLuaTest, ScriptsWriteRecordFieldsToSimulateEvents) {
  Down({20, 30});
  Run(R"(
    local e = EventSystem.current.pointerEventData
    e.position = {x = 1, y = 2}
    e.clickCount = 4
    e.pointerPress = nil
    e:Use()
  )");
  // Reading the record from C++ proves that the script wrote to the engine's own object, with nil
  // arriving as a null pointer.
  PointerEventData* e = events->pointerEventData();
  EXPECT_EQ(e->position, (Vector2{1, 2}));
  EXPECT_EQ(e->clickCount, 4);
  EXPECT_EQ(e->pointerPress(), nullptr);
  EXPECT_TRUE(e->used());
}

}  // namespace
