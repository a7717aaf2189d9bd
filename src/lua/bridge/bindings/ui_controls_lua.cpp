// Bindings of the UI controls: selectables (buttons, sliders, toggles, input fields,
// dropdowns), toggle groups and scroll views, with their events as script handles.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/dropdown_item.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/bindings/enum_table.h"
#include "lua/bridge/bindings/event_handle.h"
#include "lua/bridge/lua_class.h"

namespace {

using engine::Behaviour;
using engine::Dropdown;
using OptionData = engine::Dropdown::OptionData;

// A list of dropdown options from a script: each entry a text or an OptionData.
struct OptionList {
  std::vector<OptionData> options;
};

}  // namespace

template <>
struct luab::Stack<OptionList> {
  static OptionList Read(lua_State* L, int idx) {
    idx = AbsIndex(L, idx);
    if (!lua_istable(L, idx)) throw ArgError(idx, "table of options", TypeNameAt(L, idx));
    OptionList list;
    const int n = static_cast<int>(lua_objlen(L, idx));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, i);
      if (lua_type(L, -1) == LUA_TSTRING) {
        list.options.emplace_back(lua_tostring(L, -1));
      } else if (detail::Box* box = detail::ToBox(L, -1); box && detail::CastBox<OptionData>(*box)) {
        list.options.push_back(*detail::CastBox<OptionData>(*box));
      } else {
        std::string got = TypeNameAt(L, -1);
        lua_pop(L, 1);
        throw ArgError(idx, "element " + std::to_string(i) + ": text or OptionData expected, got " + got);
      }
      lua_pop(L, 1);
    }
    return list;
  }
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx); }
};

// The handle classes of the controls' event signatures; bound before any control.
HOST_LUA_BINDING(EngineUiEventHandles, luab::kBindEngineBase) {
  luab::BindEventHandle<>(L, "UiEvent");
  luab::BindEventHandle<float>(L, "UiEventFloat");
  luab::BindEventHandle<bool>(L, "UiEventBool");
  luab::BindEventHandle<int>(L, "UiEventInt");
  luab::BindEventHandle<const std::string&>(L, "UiEventString");
  luab::BindEventHandle<engine::Vector2>(L, "UiEventVector2");

  luab::Class<OptionData>(L, "OptionData")
      .Static("New", [](std::string text) { return std::make_shared<OptionData>(std::move(text)); })
      .Static("New", [](std::string text, engine::Sprite* image) {
        return std::make_shared<OptionData>(std::move(text), image);
      })
      .Field("text", &OptionData::text)
      .Field("image", &OptionData::image);
  luab::Class<engine::ScrollRect::Bounds2>(L, "ScrollRectBounds")
      .Field("min", &engine::ScrollRect::Bounds2::min)
      .Field("max", &engine::ScrollRect::Bounds2::max)
      .Property("size", &engine::ScrollRect::Bounds2::size)
      .Property("center", &engine::ScrollRect::Bounds2::center);
}

HOST_LUA_BINDING(EngineUiControlBases, luab::kBindEngineLeaf) {
  using engine::ScrollRect;
  using engine::Selectable;
  using engine::ToggleGroup;

  luab::Class<Selectable, Behaviour>(L, "Selectable")
      .Property("interactable", &Selectable::interactable, &Selectable::set_interactable)
      .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::set_targetGraphic)
      .Property("isPointerInside", &Selectable::isPointerInside)
      .Property("isPointerDown", &Selectable::isPointerDown)
      .Property("hasSelection", &Selectable::hasSelection)
      .Method("IsInteractable", &Selectable::IsInteractable)
      .Method("IsActive", &Selectable::IsActive)
      .Method("Select", &Selectable::Select);

  luab::Class<ToggleGroup, Behaviour>(L, "ToggleGroup")
      .Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::set_allowSwitchOff)
      .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
      .Method("ActiveToggles", &ToggleGroup::ActiveToggles)
      .Method("SetAllTogglesOff", [](ToggleGroup& g) { g.SetAllTogglesOff(); })
      .Method("SetAllTogglesOff", [](ToggleGroup& g, bool sendCallback) { g.SetAllTogglesOff(sendCallback); })
      .Method("EnsureValidState", &ToggleGroup::EnsureValidState);

  luab::Class<ScrollRect, Behaviour>(L, "ScrollRect")
      .Property("content", &ScrollRect::content, &ScrollRect::set_content)
      .Property("viewport", &ScrollRect::viewport, &ScrollRect::set_viewport)
      .Property("viewRect", &ScrollRect::viewRect)
      .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::set_horizontal)
      .Property("vertical", &ScrollRect::vertical, &ScrollRect::set_vertical)
      .Property("movementType", &ScrollRect::movementType, &ScrollRect::set_movementType)
      .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::set_elasticity)
      .Property("inertia", &ScrollRect::inertia, &ScrollRect::set_inertia)
      .Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::set_decelerationRate)
      .Property("velocity", &ScrollRect::velocity, &ScrollRect::set_velocity)
      .Property("dragging", &ScrollRect::dragging)
      .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::set_normalizedPosition)
      .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                &ScrollRect::set_horizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                &ScrollRect::set_verticalNormalizedPosition)
      .Property("viewBounds", [](ScrollRect& s) { return s.viewBounds(); })
      .Property("contentBounds", [](ScrollRect& s) { return s.contentBounds(); })
      .Property("onValueChanged", luab::EventGetter(&ScrollRect::onValueChanged))
      .Method("StopMovement", &ScrollRect::StopMovement)
      .Method("SetNormalizedPosition",
              [](ScrollRect& s, float value, int axis) { s.SetNormalizedPosition(value, axis); })
      .Method("UpdateBounds", &ScrollRect::UpdateBounds);
  luab::BindEnum<ScrollRect::MovementType>(L, "ScrollRect.MovementType",
                                           {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                            {"Elastic", ScrollRect::MovementType::Elastic},
                                            {"Clamped", ScrollRect::MovementType::Clamped}});

  using engine::DropdownItem;
  luab::Class<DropdownItem, Behaviour>(L, "DropdownItem")
      .Property("text", &DropdownItem::text, &DropdownItem::set_text)
      .Property("image", &DropdownItem::image, &DropdownItem::set_image)
      .Property("toggle", &DropdownItem::toggle, &DropdownItem::set_toggle)
      .Property("rectTransform", &DropdownItem::rectTransform);
}

HOST_LUA_BINDING(EngineUiControls, luab::kBindEngineDeep) {
  using engine::Button;
  using engine::InputField;
  using engine::Selectable;
  using engine::Slider;
  using engine::Toggle;

  luab::Class<Button, Selectable>(L, "Button").Property("onClick", luab::EventGetter(&Button::onClick));

  luab::Class<Slider, Selectable>(L, "Slider")
      .Property("minValue", &Slider::minValue, &Slider::set_minValue)
      .Property("maxValue", &Slider::maxValue, &Slider::set_maxValue)
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::set_wholeNumbers)
      .Property("value", &Slider::value, &Slider::set_value)
      .Property("normalizedValue", &Slider::normalizedValue, &Slider::set_normalizedValue)
      .Property("direction", &Slider::direction, &Slider::set_direction)
      .Property("fillRect", &Slider::fillRect, &Slider::set_fillRect)
      .Property("handleRect", &Slider::handleRect, &Slider::set_handleRect)
      .Property("onValueChanged", luab::EventGetter(&Slider::onValueChanged))
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
  luab::BindEnum<Slider::Direction>(L, "Slider.Direction",
                                    {{"LeftToRight", Slider::Direction::LeftToRight},
                                     {"RightToLeft", Slider::Direction::RightToLeft},
                                     {"BottomToTop", Slider::Direction::BottomToTop},
                                     {"TopToBottom", Slider::Direction::TopToBottom}});

  luab::Class<Toggle, Selectable>(L, "Toggle")
      .Property("isOn", &Toggle::isOn, &Toggle::set_isOn)
      .Property("group", &Toggle::group, &Toggle::set_group)
      .Property("onValueChanged", luab::EventGetter(&Toggle::onValueChanged))
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);

  luab::Class<InputField, Selectable>(L, "InputField")
      .Property("text", &InputField::text, &InputField::set_text)
      .Property("characterLimit", &InputField::characterLimit, &InputField::set_characterLimit)
      .Property("contentType", &InputField::contentType, &InputField::set_contentType)
      .Property("lineType", &InputField::lineType, &InputField::set_lineType)
      .Property("multiLine", &InputField::multiLine)
      .Property("readOnly", &InputField::readOnly, &InputField::set_readOnly)
      .Property("textComponent", &InputField::textComponent, &InputField::set_textComponent)
      .Property("placeholder", &InputField::placeholder, &InputField::set_placeholder)
      .Property("isFocused", &InputField::isFocused)
      .Property("onValueChanged", luab::EventGetter(&InputField::onValueChanged))
      .Property("onEndEdit", luab::EventGetter(&InputField::onEndEdit))
      .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField)
      .Method("ProcessTypedText", &InputField::ProcessTypedText);
  using ContentType = InputField::ContentType;
  luab::BindEnum<ContentType>(L, "InputField.ContentType",
                              {{"Standard", ContentType::Standard},
                               {"Autocorrected", ContentType::Autocorrected},
                               {"IntegerNumber", ContentType::IntegerNumber},
                               {"DecimalNumber", ContentType::DecimalNumber},
                               {"Alphanumeric", ContentType::Alphanumeric},
                               {"Name", ContentType::Name},
                               {"EmailAddress", ContentType::EmailAddress},
                               {"Password", ContentType::Password},
                               {"Pin", ContentType::Pin},
                               {"Custom", ContentType::Custom}});
  luab::BindEnum<InputField::LineType>(L, "InputField.LineType",
                                       {{"SingleLine", InputField::LineType::SingleLine},
                                        {"MultiLineSubmit", InputField::LineType::MultiLineSubmit},
                                        {"MultiLineNewline", InputField::LineType::MultiLineNewline}});

  luab::Class<Dropdown, Selectable>(L, "Dropdown")
      .Property("templateRect", &Dropdown::templateRect, &Dropdown::set_templateRect)
      .Property("captionText", &Dropdown::captionText, &Dropdown::set_captionText)
      .Property("captionImage", &Dropdown::captionImage, &Dropdown::set_captionImage)
      .Property("itemText", &Dropdown::itemText, &Dropdown::set_itemText)
      .Property("itemImage", &Dropdown::itemImage, &Dropdown::set_itemImage)
      .Property("options", [](Dropdown& d) { return d.options(); },
                [](Dropdown& d, OptionList list) { d.set_options(std::move(list.options)); })
      .Property("value", &Dropdown::value, &Dropdown::set_value)
      .Property("onValueChanged", luab::EventGetter(&Dropdown::onValueChanged))
      .Method("AddOptions", [](Dropdown& d, OptionList list) { d.AddOptions(list.options); })
      .Method("ClearOptions", &Dropdown::ClearOptions)
      .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
      .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
      .Method("Show", &Dropdown::Show)
      .Method("Hide", &Dropdown::Hide)
      .Method("IsExpanded", &Dropdown::IsExpanded);
}
