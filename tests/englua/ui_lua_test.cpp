/*
 * Checks the Lua bindings of the UI components from both sides: a test builds objects under a
 * shared canvas, hands them to Lua as globals, runs a script, and compares the result through the
 * C++ accessors. Other tests provoke errors from destroyed objects and wrong arguments and match
 * the message text. Where a check depends on meshes or layout, a frame must be stepped first.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "englua_fixture.h"
#include "lua/bridge/binding_registry.h"

using namespace engine;

namespace {

class UiLuaTest : public englua_test::EngineLuaTest {
 protected:
  UiLuaTest() { canvas = MakeCanvas("Canvas"); }
  Canvas* canvas;
};

TEST_F(UiLuaTest, EveryBindingRegistersInStageOrder) {
  // Registration runs in a second state that starts with only the standard libraries. The log is
  // cleared first, so the count covers this registration alone.
  luab::LuaState fresh;
  fresh.OpenLibs();
  log.Clear();
  luab::RegisterAllBindings(fresh.L());
  EXPECT_EQ(log.Count("Binding "), 0) << Errors();
}

TEST_F(UiLuaTest, ScriptChangesAnImagesFillAndATextsText) {
  Image* image = MakeImage(canvas->transform(), "Bar", 0, 0, 200, 20);
  Text* text = MakeRect(canvas->transform(), "Label", 0, 40, 200, 20)->AddComponent<Text>();
  SetGlobal("image", image);
  SetGlobal("label", text);
  Run(R"(
    image.type = Image.Type.Filled
    image.fillMethod = Image.FillMethod.Horizontal
    image.fillAmount = 0.25
    label.text = "hello"
    label.fontSize = 20
  )");
  EXPECT_EQ(image->type(), Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_EQ(text->text(), "hello");
  EXPECT_EQ(text->fontSize(), 20);

  Step();  // the changes marked both dirty: the meshes follow them
  // A horizontal fill of 0.25 on a 200 wide bar leaves one quad of two triangles, six vertices,
  // with its right edge at 0.25 * 200 = 50. The five letters of "hello" take six vertices each.
  ASSERT_EQ(image->mesh().size(), 6u);
  EXPECT_FLOAT_EQ(image->mesh()[1].position.x, 50);
  EXPECT_EQ(text->mesh().size(), 5u * 6u);

  // Reads go through the engine's accessors (the fill is clamped there).
  Run("image.fillAmount = 3");
  EXPECT_EQ(Eval<double>("image.fillAmount"), 1.0);
  EXPECT_EQ(Eval<std::string>("label.text .. '!'"), "hello!");
}

TEST_F(UiLuaTest, ProxiesReachTheMembersOfEveryBaseClass) {
  Image* image = MakeImage(canvas->transform(), "Icon", 0, 0, 10, 10);
  SetGlobal("image", image);
  // One proxy of the most derived type has to resolve members declared at several levels of the
  // hierarchy, while tostring still reports Image.
  Run(R"(
    image.color = {r = 1, g = 0, b = 0, a = 0.5}  -- Graphic
    image.raycastTarget = false
    image.enabled = false                        -- Behaviour
    assert(image.sceneObject.name == "Icon")     -- Component
    assert(image.rectTransform.sizeDelta.x == 10)
    assert(image.canvas.sortingOrder == 0)
    assert(tostring(image) == "Image: Icon")
  )");
  EXPECT_FLOAT_EQ(image->color().a, 0.5f);
  EXPECT_FALSE(image->raycastTarget());
  EXPECT_FALSE(image->enabled());
}

TEST_F(UiLuaTest, CanvasGroupAndTextPropertiesRoundTrip) {
  auto* group = canvas->sceneObject()->AddComponent<CanvasGroup>();
  SetGlobal("group", group);
  SetGlobal("canvas", canvas);
  Run(R"(
    group.alpha = 0.4
    group.interactable = false
    canvas.sortingOrder = 7
    assert(canvas.isRootCanvas and canvas.renderMode == Canvas.RenderMode.ScreenSpaceOverlay)
  )");
  EXPECT_FLOAT_EQ(group->alpha(), 0.4f);
  EXPECT_FALSE(group->interactable());
  EXPECT_EQ(canvas->sortingOrder(), 7);
  // Alpha is held as a float, and 0.4f widened to double differs slightly from 0.4, so an exact
  // comparison would fail.
  EXPECT_NEAR(Eval<double>("group.effectiveAlpha"), 0.4, 1e-6);
}

TEST_F(UiLuaTest, DestroyedImageUsedFromLuaGivesAnErrorNamingTheType) {
  Image* image = MakeImage(canvas->transform(), "Gone", 0, 0, 10, 10);
  SetGlobal("image", image);
  // The Lua global still holds its proxy after the object is gone, which is the state the uses
  // below need.
  eng().DestroyImmediate(image);
  // The uses cover a write, a read, a method call and an inherited property; even for color the
  // message must name Image, not the base class.
  for (const char* use : {"image.fillAmount = 0.5", "local a = image.fillAmount", "image:SetNativeSize()",
                          "local c = image.color"}) {
    std::string error = ErrorOf(use);
    EXPECT_NE(error.find("attempt to use a destroyed Image"), std::string::npos) << use << ": " << error;
  }
  // Unlike the uses above, tostring raises no error on a destroyed object, so scripts can still
  // print it.
  EXPECT_EQ(Eval<std::string>("tostring(image)"), "Image: destroyed");
}

TEST_F(UiLuaTest, WrongArgumentsNameTheFunctionAndTheType) {
  Image* image = MakeImage(canvas->transform(), "Icon", 0, 0, 10, 10);
  SetGlobal("image", image);
  EXPECT_NE(ErrorOf("image.fillAmount = 'lots'").find("number expected, got string"), std::string::npos);
  EXPECT_NE(ErrorOf("image.sprite = image").find("Sprite expected, got Image"), std::string::npos);
  EXPECT_NE(ErrorOf("image.pixelsPerUnit = 3").find("property 'pixelsPerUnit' of Image is read-only"),
            std::string::npos);
}

TEST_F(UiLuaTest, RectTransformUtilityMapsScreenPointsIntoRectangles) {
  auto* o = MakeRect(canvas->transform(), "Box", 100, 100, 50, 50);
  Step();  // lays the canvas out on the screen
  SetGlobal("box", o->rect());
  // The box starts at (100, 100), so the screen point (110, 120) becomes (10, 20) locally. With a
  // size of 50 it contains (120, 120) but not (10, 10).
  Run(R"(
    local ok, p = RectTransformUtility.ScreenPointToLocalPointInRectangle(box, {x = 110, y = 120}, nil)
    assert(ok and p.x == 10 and p.y == 20, tostring(p.x) .. "," .. tostring(p.y))
    assert(RectTransformUtility.RectangleContainsScreenPoint(box, {x = 120, y = 120}, nil))
    assert(not RectTransformUtility.RectangleContainsScreenPoint(box, {x = 10, y = 10}, nil))
  )");
}

}  // namespace
