/*
 * Tests the ready-made UI controls, such as images, sliders, buttons, toggles and input fields,
 * each built under one canvas. Values set from code are checked for clamping, rounding and change
 * reports, while Down, Move, Up and Click send pointer input at screen points, which here equal
 * canvas positions. Several listeners append what they are told to a vector, so tests can check
 * the order of reports and also that nothing was reported. Meshes are rebuilt by a frame, so Step
 * comes before one is read.
 */
#include <gtest/gtest.h>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class ControlsTest : public ui_test::UiTest {
 protected:
  ControlsTest() { canvas = MakeCanvas("Canvas"); }
  Canvas* canvas;
};

TEST_F(ControlsTest, ImageFillAmountIsClampedAndCutsTheQuad) {
  Image* image = MakeImage(canvas->transform(), "Fill", 0, 0, 200, 50);
  // The last pair leaves 0.25 in the image, which the quarter quad below relies on.
  for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
    image->set_fillAmount(in);
    EXPECT_FLOAT_EQ(image->fillAmount(), out);
  }
  image->set_type(Image::Type::Filled);
  image->set_fillMethod(Image::FillMethod::Horizontal);
  Step();
  ASSERT_EQ(image->mesh().size(), 6u);
  EXPECT_FLOAT_EQ(image->mesh()[1].position.x, 50);  // a quarter of 200
  image->set_fillOrigin(1);
  Step();
  // Filling from the right, the quarter starts at 200 - 50.
  EXPECT_FLOAT_EQ(image->mesh()[0].position.x, 150);
  image->set_fillAmount(0);
  Step();
  EXPECT_TRUE(image->mesh().empty());
}

TEST_F(ControlsTest, SetNativeSizeUsesTheSpriteOrTextureSize) {
  Texture texture(64, 32);
  // The sprite covers only part of the texture, so the expected 40 x 20 shows which of the two
  // sizes is used.
  Sprite sprite(Ref<Texture>(&texture), Rect(0, 0, 40, 20));
  Image* image = MakeImage(canvas->transform(), "Image", 0, 0, 10, 10);
  // With the anchors apart, sizeDelta is added to the span between them and is no plain size;
  // SetNativeSize has to bring them together again.
  image->rectTransform()->set_anchorMax({1, 1});
  image->SetNativeSize();  // no sprite: nothing
  EXPECT_EQ(image->rectTransform()->sizeDelta(), (Vector2{10, 10}));
  image->set_sprite(&sprite);
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->sizeDelta(), (Vector2{40, 20}));
  EXPECT_EQ(image->rectTransform()->anchorMax(), image->rectTransform()->anchorMin());

  auto* raw = MakeRect(canvas->transform(), "Raw", 0, 0, 10, 10)->AddComponent<RawImage>();
  raw->set_texture(&texture);
  raw->set_uvRect({0, 0, 0.25f, 1});
  raw->SetNativeSize();
  // The uv rectangle counts: a quarter of 64 texels by the full 32.
  EXPECT_EQ(raw->rectTransform()->sizeDelta(), (Vector2{16, 32}));
  Step();
  EXPECT_FLOAT_EQ(raw->mesh()[1].uv0.x, 0.25f);
}

TEST_F(ControlsTest, SliderClampsRoundsAndReportsChangesOnly) {
  auto* slider = MakeRect(canvas->transform(), "Slider", 0, 0, 200, 20)->AddComponent<Slider>();
  std::vector<float> reported;
  slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
  slider->set_minValue(0);
  slider->set_maxValue(10);
  slider->set_wholeNumbers(true);
  slider->set_value(2.6f);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  slider->set_value(3.2f);  // rounds to the same value: no report
  slider->set_value(42);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
  // 0.44 of the range 0 to 10 is 4.4, rounded to 4.
  slider->set_normalizedValue(0.44f);
  EXPECT_FLOAT_EQ(slider->value(), 4);
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(reported, (std::vector<float>{3, 10, 4}));
  // The silently set 7 lies above the new maximum, so the value is pulled down to 5.
  slider->set_maxValue(5);  // the value follows the new range, reported
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_EQ(reported.back(), 5);
}

TEST_F(ControlsTest, SliderFollowsThePointerAndMovesItsFill) {
  auto* o = MakeImage(canvas->transform(), "Slider", 100, 0, 200, 20)->sceneObject();
  auto* slider = o->AddComponent<Slider>();
  auto* area = SceneObject::Create("FillArea", o->transform(), true);
  // Stretched over the slider with no extra size, the area is 200 wide like the slider itself, so
  // positions along the two agree.
  area->rect()->set_anchorMin({0, 0});
  area->rect()->set_anchorMax({1, 1});
  area->rect()->set_sizeDelta({0, 0});
  auto* fill = SceneObject::Create("Fill", area->transform(), true);
  slider->set_fillRect(fill->rect());
  Down({150, 10});  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  EXPECT_FLOAT_EQ(fill->rect()->anchorMax().x, 0.25f);
  Move({152, 10});  // sliders drag without a threshold
  EXPECT_NEAR(slider->value(), 0.26f, 1e-5f);
  // 400 lies beyond the right end at 300, so the value stops at the maximum.
  Move({400, 10});
  EXPECT_FLOAT_EQ(slider->value(), 1);
  Up({400, 10});
  slider->set_direction(Slider::Direction::RightToLeft);
  Down({150, 10});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

TEST_F(ControlsTest, ButtonClicksOnlyWhenInteractable) {
  auto* o = MakeImage(canvas->transform(), "Button", 0, 0, 100, 100)->sceneObject();
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Click({50, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events->currentSelectedGameObject(), o);
  button->set_interactable(false);
  Click({50, 50});
  EXPECT_EQ(clicks, 1);
  // The button's own flag goes back on first, so the group alone is what blocks the last click.
  button->set_interactable(true);
  o->AddComponent<CanvasGroup>()->set_interactable(false);
  EXPECT_FALSE(button->IsInteractable());
  Click({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndAGroupKeepsOneOn) {
  auto* groupObject = MakeRect(canvas->transform(), "Group", 0, 0, 300, 100);
  auto* group = groupObject->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> reports;
  for (int i = 0; i < 3; ++i) {
    auto* t = MakeImage(groupObject->transform(), "T" + std::to_string(i), i * 100.0f, 0, 100, 100)
                  ->sceneObject()
                  ->AddComponent<Toggle>();
    t->set_group(group);
    // i is captured by value since each listener outlives its round of the loop; reports is shared
    // by the three.
    t->onValueChanged.AddListener([&reports, i](bool on) { reports.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  Step();  // the group's first frame turns the first toggle on
  EXPECT_TRUE(toggles[0]->isOn());
  reports.clear();
  Click({150, 50});
  // The old toggle reports off before the new one reports on.
  EXPECT_EQ(reports, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  reports.clear();
  Click({150, 50});  // the last one on stays on, with nothing reported
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_TRUE(reports.empty());
  group->set_allowSwitchOff(true);
  Click({150, 50});
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(reports, (std::vector<std::string>{"1-"}));

  auto* loose = MakeImage(canvas->transform(), "Loose", 0, 500, 100, 100)->sceneObject()->AddComponent<Toggle>();
  bool last = false;
  loose->onValueChanged.AddListener([&](bool on) { last = on; });
  Click({50, 550});
  EXPECT_TRUE(loose->isOn());
  EXPECT_TRUE(last);
}

class InputFieldTest : public ControlsTest {
 protected:
  // The label sits below the field's object and has to be handed to the field, which then writes
  // its text there. The listeners record each change and each finished edit.
  InputFieldTest() {
    auto* o = MakeImage(canvas->transform(), "Input", 0, 0, 300, 50)->sceneObject();
    field = o->AddComponent<InputField>();
    label = MakeRect(o->transform(), "Text", 0, 0, 300, 50)->AddComponent<Text>();
    field->set_textComponent(label);
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
  }
  InputField* field;
  Text* label;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndReportsEachCharacter) {
  field->ProcessTypedText("ignored");
  EXPECT_EQ(field->text(), "");
  Click({10, 10});
  ASSERT_TRUE(field->isFocused());
  field->ProcessTypedText("hé");
  // The backspace takes off é as one character though it is two bytes long, and the shortened text
  // is reported before the ! is added.
  field->ProcessTypedText("\b!");
  EXPECT_EQ(field->text(), "h!");
  EXPECT_EQ(label->text(), "h!");
  EXPECT_EQ(changes, (std::vector<std::string>{"h", "hé", "h", "h!"}));
  // The injected key is read during the next Step, which ends the edit.
  eng().input().InjectKeyDown(KeyCode::Return);
  Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"h!"}));
}

TEST_F(InputFieldTest, ContentTypeAndLimitFilterTypedAndSetText) {
  field->set_contentType(InputField::ContentType::IntegerNumber);
  field->set_characterLimit(4);
  field->ActivateInputField();
  // The a and the point are dropped without counting; -, 1, 2 and 3 then fill the limit of 4, so
  // the rest is lost.
  field->ProcessTypedText("-1a2.3-45");
  EXPECT_EQ(field->text(), "-123");
  field->set_text("98x76543");
  // The x uses up none of the limit: 9, 8, 7 and 6 remain.
  EXPECT_EQ(field->text(), "9876");
  field->set_contentType(InputField::ContentType::Password);
  field->set_text("pw");
  // Only the label is masked; the end report below still carries the plain text.
  EXPECT_EQ(label->text(), "**");
  field->ProcessTypedText("\n");  // ends a single-line edit
  EXPECT_EQ(ends, (std::vector<std::string>{"pw"}));
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  Click({10, 10});
  field->ProcessTypedText("abc");
  Click({600, 600});  // nothing there: the selection is dropped
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
}

}  // namespace
