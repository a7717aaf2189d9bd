// A graphic showing a string. Its mesh has one quad (six stream vertices) for every
// character of the shown text, line feeds and spaces included, in string order; rich-text
// tags (<b>, <i>, <size=N>, <color=#RRGGBB[AA] or name>) shape the characters and make no
// quads. There are no font files: each character advances by half its font size and its
// quad is that wide and one font size high; a line feed's quad is empty, at the end of its
// line. Lines are lineSpacing font sizes apart and placed in the rectangle by the alignment.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
 public:
  // Advance of one character, in font sizes.
  static constexpr float kAdvance = 0.5f;

  const char* TypeName() const override { return "Text"; }

  const std::string& text() const { return mText; }
  void set_text(const std::string& text);
  int fontSize() const { return mFontSize; }
  void set_fontSize(int size);
  FontStyle fontStyle() const { return mFontStyle; }
  void set_fontStyle(FontStyle style);
  TextAnchor alignment() const { return mAlignment; }
  void set_alignment(TextAnchor anchor);
  float lineSpacing() const { return mLineSpacing; }
  void set_lineSpacing(float spacing);
  bool supportRichText() const { return mSupportRichText; }
  void set_supportRichText(bool on);

  // Size of the laid-out text, in canvas units.
  float preferredWidth() const;
  float preferredHeight() const;


 protected:
  void OnPopulateMesh(std::vector<UIVertex>& stream) override;

 private:
  std::string mText;
  int mFontSize = 14;
  FontStyle mFontStyle = FontStyle::Normal;
  TextAnchor mAlignment = TextAnchor::UpperLeft;
  float mLineSpacing = 1;
  bool mSupportRichText = true;
};

}  // namespace engine
