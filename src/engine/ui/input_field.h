// An editable line of text. Pressing the field selects and focuses it; typed text (there is
// no keyboard here, so the runner or a test injects it with ProcessTypedText) goes in at the
// end, filtered by the content type and cut at the character limit, and each accepted
// character reports the new text through onValueChanged. Losing focus, or Return on a
// single-line field, ends the edit and reports the text through onEndEdit.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType {
    Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
    Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9
  };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  const char* TypeName() const override { return "InputField"; }

  const std::string& text() const { return mText; }
  // Filtered and cut like typed text; a change is reported through onValueChanged.
  void set_text(const std::string& text) { SetText(text, true); }
  void SetTextWithoutNotify(const std::string& text) { SetText(text, false); }
  // In characters; 0 means no limit.
  int characterLimit() const { return mCharacterLimit; }
  void set_characterLimit(int limit);
  ContentType contentType() const { return mContentType; }
  void set_contentType(ContentType type);
  LineType lineType() const { return mLineType; }
  void set_lineType(LineType type) { mLineType = type; }
  bool multiLine() const { return mLineType != LineType::SingleLine; }
  bool readOnly() const { return mReadOnly; }
  void set_readOnly(bool on) { mReadOnly = on; }
  // The text that shows the value (masked for passwords and pins) and the placeholder,
  // shown while the value is empty.
  Text* textComponent() const;
  void set_textComponent(Text* text);
  Graphic* placeholder() const;
  void set_placeholder(Graphic* graphic);

  bool isFocused() const { return mFocused; }
  void ActivateInputField();
  // Ends the edit (reporting onEndEdit) when focused.
  void DeactivateInputField();

  // Typed characters (UTF-8) for a focused, editable field: backspace (8) removes the
  // last character; a line feed or carriage return ends a single-line edit and inserts a
  // line feed in a multi-line one.
  void ProcessTypedText(std::string_view typed);

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  struct Fields;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetText(const std::string& text, bool sendCallback);
  // True when c may go in after the text so far.
  bool Accepts(const std::string& current, char32_t c) const;
  std::string Filter(std::string_view text) const;
  void UpdateLabel();

  std::string mText;
  int mCharacterLimit = 0;
  ContentType mContentType = ContentType::Standard;
  LineType mLineType = LineType::SingleLine;
  bool mReadOnly = false;
  Ref<Text> mTextComponent;
  Ref<Graphic> mPlaceholder;
  bool mFocused = false;
};

}  // namespace engine
