/*
 * Keeps an edited string that obeys a content type and a character limit. Text set from code goes
 * through Filter and typed text through ProcessTypedText, and both ask Accepts about each
 * character. A change is stored first, then shown by UpdateLabel, then reported. Typing needs the
 * focus, which a click or selection gives and which deselecting, disabling or Return takes away.
 */
#include "engine/ui/input_field.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace engine {

// Nested in InputField so that it may name the private members, whose member pointers the
// registration below needs.
struct InputField::Fields {
  static constexpr auto textComponent = &InputField::mTextComponent;
  static constexpr auto placeholder = &InputField::mPlaceholder;
};

HOST_REGISTER_COMPONENT(InputField, "InputField",
                        .Field<bool>("interactable", Selectable::Fields::interactable)
                            .Field<Ref<Graphic>>("targetGraphic", Selectable::Fields::targetGraphic)
                            .Field("textComponent", InputField::Fields::textComponent)
                            .Field("placeholder", InputField::Fields::placeholder)
                            .Property("contentType", &InputField::contentType, &InputField::set_contentType)
                            .Property("lineType", &InputField::lineType, &InputField::set_lineType)
                            .Property("characterLimit", &InputField::characterLimit, &InputField::set_characterLimit)
                            .Property("readOnly", &InputField::readOnly, &InputField::set_readOnly)
                            .Property("text", &InputField::text, &InputField::set_text));

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Letters beyond ASCII count as letters for names and alphanumerics.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || c >= 0xC0; }
}  // namespace

Text* InputField::textComponent() const { return mTextComponent.Get(); }
void InputField::set_textComponent(Text* text) {
  mTextComponent = Ref<Text>(text);
  UpdateLabel();
}
Graphic* InputField::placeholder() const { return mPlaceholder.Get(); }
void InputField::set_placeholder(Graphic* graphic) {
  mPlaceholder = Ref<Graphic>(graphic);
  UpdateLabel();
}

void InputField::set_characterLimit(int limit) {
  mCharacterLimit = limit < 0 ? 0 : limit;
  // Filters the present text again, so a lower limit cuts it at once and reports the change.
  SetText(mText, true);
}

void InputField::set_contentType(ContentType type) {
  mContentType = type;
  // These types force a single line; the others keep the line type already set.
  if (type == ContentType::IntegerNumber || type == ContentType::DecimalNumber || type == ContentType::Pin ||
      type == ContentType::Name || type == ContentType::EmailAddress || type == ContentType::Alphanumeric)
    mLineType = LineType::SingleLine;
  SetText(mText, true);
}

bool InputField::Accepts(const std::string& current, char32_t c) const {
  if (c == 0) return false;
  if (c == U'\n' && !multiLine()) return false;
  switch (mContentType) {
    case ContentType::IntegerNumber:
    case ContentType::Pin:
      // A minus fits only at the start, judged by what was accepted so far: filtering "a-5" for an
      // integer drops the a, then takes the minus and gives -5.
      return IsDigit(c) || (c == U'-' && current.empty() && mContentType == ContentType::IntegerNumber);
    case ContentType::DecimalNumber:
      if (IsDigit(c)) return true;
      if (c == U'-') return current.empty();
      // One separator in total, point or comma: "1.5,2" becomes 1.52.
      if (c == U'.' || c == U',') return current.find_first_of(".,") == std::string::npos;
      return false;
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsLetter(c);
    case ContentType::Name:
      return IsLetter(c) || c == U' ' || c == U'\'' || c == U'-';
    case ContentType::EmailAddress:
      if (IsDigit(c) || IsAsciiLetter(c)) return true;
      if (c == U'@') return current.find('@') == std::string::npos;
      return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) != std::u32string_view::npos;
    default:
      return true;
  }
}

std::string InputField::Filter(std::string_view text) const {
  std::string out;
  size_t count = 0;
  for (char32_t c : utf8::Decode(text)) {
    // Counts accepted characters, not bytes or rejected input: with limit 2, an integer field
    // turns "a1b2c3" into 12.
    if (mCharacterLimit > 0 && count >= static_cast<size_t>(mCharacterLimit)) break;
    if (!Accepts(out, c)) continue;
    utf8::Append(out, c);
    ++count;
  }
  return out;
}

void InputField::SetText(const std::string& text, bool sendCallback) {
  // The argument may be mText itself, so the result is built in a separate string before mText is
  // replaced.
  std::string filtered = Filter(text);
  if (filtered == mText) {
    // The label is refreshed even for the same text, because a new content type may change the
    // masking.
    UpdateLabel();
    return;
  }
  mText = std::move(filtered);
  UpdateLabel();
  if (sendCallback) onValueChanged.Invoke(mText);
}

void InputField::UpdateLabel() {
  if (Text* label = mTextComponent.Get()) {
    // One star per character, not per byte, so a two-byte letter shows a single star.
    if (mContentType == ContentType::Password || mContentType == ContentType::Pin)
      label->set_text(std::string(utf8::Length(mText), '*'));
    else
      label->set_text(mText);
  }
  if (Graphic* ph = mPlaceholder.Get()) ph->set_enabled(mText.empty());
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  mFocused = true;
}

void InputField::DeactivateInputField() {
  if (!mFocused) return;
  // Cleared before the event, so a listener that ends the edit again meets the early return and
  // onEndEdit is not sent twice.
  mFocused = false;
  onEndEdit.Invoke(mText);
}

void InputField::ProcessTypedText(std::string_view typed) {
  if (!mFocused || mReadOnly) return;
  for (char32_t c : utf8::Decode(typed)) {
    if (!mFocused) return;  // a listener may end the edit
    if (c == 8) {
      // Decoded to whole characters so that a multi-byte one is removed in one step.
      std::u32string chars = utf8::Decode(mText);
      if (chars.empty()) continue;
      chars.pop_back();
      mText = utf8::Encode(chars);
      UpdateLabel();
      onValueChanged.Invoke(mText);
      continue;
    }
    if (c == U'\r') c = U'\n';
    // MultiLineSubmit ends the edit here just like SingleLine, and the rest of the typed text is
    // dropped.
    if (c == U'\n' && mLineType != LineType::MultiLineNewline) {
      DeactivateInputField();
      return;
    }
    // Skips rather than stops, so a later backspace still works: with limit 3 and "abc", typing d,
    // backspace, x gives abx.
    if (mCharacterLimit > 0 && utf8::Length(mText) >= static_cast<size_t>(mCharacterLimit)) continue;
    if (!Accepts(mText, c)) continue;
    utf8::Append(mText, c);
    UpdateLabel();
    onValueChanged.Invoke(mText);
  }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() { UpdateLabel(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  // Covers Return arriving as a key press instead of typed text; if typed text already ended the
  // edit, mFocused is false and nothing is reported again.
  if (mFocused && !multiLine() && Engine::Get().input().GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

}  // namespace engine
