/*
 * Checks that UI components can be built from a JSON description and then cloned without losing
 * their fields. One tree uses many of the component types, with references between objects and
 * some values outside their limits. The test first makes sure that each type name is registered,
 * then builds the tree, compares it field by field, runs a frame, clones the tree and compares the
 * clone with the same function. Using one function for both means that a field lost in loading or
 * in copying fails the same check.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// References are paths from the root, such as "Scroll/Content", and may name an object described
// further down, as the ScrollRect does. Some values are out of range on purpose: a fill amount of
// 3, a slider value of 3.4 with whole numbers, and six characters where three are allowed.
// Dropdown options come both as a plain string and as an object with a text.
const char* kTree = R"({
  "name": "Root", "rect": {"sizeDelta": [100, 100]},
  "components": [
    {"type": "Canvas", "sortingOrder": 7, "overrideSorting": true},
    {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5},
    {"type": "GraphicRaycaster"},
    {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}
  ],
  "children": [
    {"name": "Scroll", "rect": {},
     "components": [{"type": "ScrollRect", "content": "Scroll/Content", "horizontal": false, "movementType": 2},
                    {"type": "RectMask2D"}],
     "children": [{"name": "Content", "rect": {}, "components": [{"type": "Image", "fillAmount": 3, "imageType": 3}]}]},
    {"name": "Label", "rect": {},
     "components": [{"type": "Text", "text": "hello", "fontSize": 30, "alignment": 4, "color": [1, 0, 0, 1]}]},
    {"name": "Slider", "rect": {},
     "components": [{"type": "Slider", "minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 3.4,
                     "fillRect": "Slider/Fill"}],
     "children": [{"name": "Fill", "rect": {}}]},
    {"name": "Group", "rect": {}, "components": [{"type": "ToggleGroup", "allowSwitchOff": true}],
     "children": [{"name": "T", "rect": {}, "components": [{"type": "Toggle", "isOn": true, "group": "Group"}]}]},
    {"name": "Input", "rect": {},
     "components": [{"type": "InputField", "characterLimit": 3, "text": "abcdef", "textComponent": "Label"}]},
    {"name": "Drop", "rect": {},
     "components": [{"type": "Dropdown", "options": ["a", {"text": "b"}], "value": 1, "captionText": "Label"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem", "pixelDragThreshold": 4}]}
  ]
})";

class UiRegistryTest : public testing_support::EngineTest {};

// Takes the root so that it fits the loaded tree and the clone alike. It returns void because the
// ASSERT macros need that, and a failed ASSERT leaves this function only, not the calling test.
void ExpectFields(SceneObject* root) {
  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder(), 7);
  EXPECT_TRUE(canvas->overrideSorting());
  auto* scaler = root->GetComponent<CanvasScaler>();
  EXPECT_EQ(scaler->uiScaleMode(), CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution(), (Vector2{720, 1280}));
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.5f);
  EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha(), 0.5f);
  EXPECT_FALSE(root->GetComponent<CanvasGroup>()->blocksRaycasts());

  auto* scroll = root->transform()->Find("Scroll")->sceneObject()->GetComponent<ScrollRect>();
  // The expected object is looked up under the given root, so a clone whose reference still
  // pointed into the source tree would fail here.
  EXPECT_EQ(scroll->content(), root->transform()->Find("Scroll/Content"));
  EXPECT_FALSE(scroll->horizontal());
  EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
  auto* image = root->transform()->Find("Scroll/Content")->sceneObject()->GetComponent<Image>();
  // The 3 in the description is clamped to the upper limit of 1.
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  EXPECT_EQ(image->type(), Image::Type::Filled);

  auto* text = root->transform()->Find("Label")->sceneObject()->GetComponent<Text>();
  EXPECT_EQ(text->fontSize(), 30);
  EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->color(), Color(1, 0, 0, 1));

  auto* slider = root->transform()->Find("Slider")->sceneObject()->GetComponent<Slider>();
  // 3.4 is rounded to 3, which lies inside the slider's range of 1 to 5.
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_EQ(slider->fillRect(), root->transform()->Find("Slider/Fill"));

  auto* toggle = root->transform()->Find("Group/T")->sceneObject()->GetComponent<Toggle>();
  EXPECT_TRUE(toggle->isOn());
  ASSERT_NE(toggle->group(), nullptr);
  // A clone must have its own group: if its toggle had joined the source's group, that group would
  // hold two toggles.
  EXPECT_EQ(toggle->group()->toggles().size(), 1u);

  auto* input = root->transform()->Find("Input")->sceneObject()->GetComponent<InputField>();
  // The limit of 3 cuts "abcdef" down, even though the limit and the text come from the same
  // description.
  EXPECT_EQ(input->text(), "abc");
  // Both the input field and the dropdown use Label as their text, so its string changes over time
  // and is not compared in this function.
  EXPECT_EQ(input->textComponent(), text);

  auto* drop = root->transform()->Find("Drop")->sceneObject()->GetComponent<Dropdown>();
  ASSERT_EQ(drop->options().size(), 2u);
  EXPECT_EQ(drop->options()[1].text, "b");
  // Index 1 is valid only with both options in place; an empty dropdown would hold its value at 0.
  EXPECT_EQ(drop->value(), 1);
  EXPECT_EQ(root->transform()->Find("EventSystem")->sceneObject()->GetComponent<EventSystem>()->pixelDragThreshold(),
            4);
}

TEST_F(UiRegistryTest, TemplatesCarryTheFieldsOfEveryUiComponent) {
  // The name is added to the failure message, so an unregistered type can be told from the others.
  for (const char* name : {"Canvas", "CanvasScaler", "CanvasGroup", "Image", "RawImage", "Text", "Button", "Toggle",
                           "Slider", "InputField", "ScrollRect", "Dropdown", "Mask", "RectMask2D", "GraphicRaycaster",
                           "EventSystem", "ToggleGroup", "DropdownItem"})
    EXPECT_NE(ComponentRegistry::Instance().Find(name), nullptr) << name;

  SceneObject* root = BuildObjectTree(Json::parse(kTree), nullptr);
  ASSERT_NE(root, nullptr);
  ExpectFields(root);
  // The dropdown shows its value once started.
  Step();
  // The caption has replaced the "hello" from the description, because option 1 is "b".
  EXPECT_EQ(root->transform()->Find("Label")->sceneObject()->GetComponent<Text>()->text(), "b");

  // The source has already run a frame, so this copies live components rather than freshly loaded
  // ones. The clone is compared at once, without a frame of its own.
  SceneObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  ExpectFields(copy);
}

}  // namespace
