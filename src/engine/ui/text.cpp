/*
 * Turns a string and its style settings into coloured quads. The text is decoded to code points,
 * Shaper takes out the tags and gives each remaining character a size and colour, and SplitLines
 * groups the characters into lines with their widths. OnPopulateMesh then places those lines in
 * the rectangle, while the preferred-size getters run the same steps, so measuring and drawing
 * agree on where lines break. The setters do no layout themselves; they only mark the vertices
 * dirty.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/utf8.h"

namespace engine {

HOST_REGISTER_COMPONENT(Text, "Text",
                        .Property<Color>("color", &Text::color, &Text::set_color)
                            .Property<bool>("raycastTarget", &Text::raycastTarget, &Text::set_raycastTarget)
                            .Property<Ref<Material>>("material", &Text::materialRef, &Text::set_materialRef)
                            .Property("text", &Text::text, &Text::set_text)
                            .Property("fontSize", &Text::fontSize, &Text::set_fontSize)
                            .Property("fontStyle", &Text::fontStyle, &Text::set_fontStyle)
                            .Property("alignment", &Text::alignment, &Text::set_alignment)
                            .Property("lineSpacing", &Text::lineSpacing, &Text::set_lineSpacing)
                            .Property("supportRichText", &Text::supportRichText, &Text::set_supportRichText));

namespace {

struct Glyph {
  char32_t ch;
  float size;
  Color32 color;
};

struct Line {
  size_t begin = 0, end = 0;  // glyph range, the line feed included
  float width = 0;
};

// Names match exactly and in lower case; anything unreadable gives nullopt, which makes ApplyTag
// leave the whole tag visible as text.
std::optional<Color32> ParseColor(std::string_view v) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 9)) {
    uint8_t ch[4] = {0, 0, 0, 255};
    // Each step reads the two digits after position i, past the '#'. "#FF8000" gives 255, 128, 0
    // at i = 0, 2, 4, and alpha keeps its preset 255 because only the nine-character form reaches
    // ch[3].
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      int hi = hex(v[i + 1]), lo = hex(v[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color32{ch[0], ch[1], ch[2], ch[3]};
  }
  static const std::pair<std::string_view, Color32> kNames[] = {
      {"black", {0, 0, 0, 255}},       {"white", {255, 255, 255, 255}}, {"red", {255, 0, 0, 255}},
      {"green", {0, 128, 0, 255}},     {"lime", {0, 255, 0, 255}},      {"blue", {0, 0, 255, 255}},
      {"yellow", {255, 255, 0, 255}},  {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
      {"grey", {128, 128, 128, 255}},  {"gray", {128, 128, 128, 255}}, {"orange", {255, 165, 0, 255}},
  };
  for (auto& [name, c] : kNames)
    if (v == name) return c;
  return std::nullopt;
}

// Use one instance per string: tags left open stay on the stacks and would carry over into a
// second Shape call.
class Shaper {
 public:
  Shaper(float size, Color32 color) : mBaseSize(size), mBaseColor(color) {}

  std::vector<Glyph> Shape(const std::u32string& text, bool rich) {
    std::vector<Glyph> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      // A '<' that starts no recognised tag is kept as a character and scanning goes on right
      // behind it. In "<<b>x" the first try reads "<b" and fails, so one '<' is shown; the second
      // reads "b" and is taken out.
      if (rich && text[i] == U'<') {
        size_t close = text.find(U'>', i + 1);
        if (close != std::u32string::npos && ApplyTag(utf8::Encode(std::u32string_view(text).substr(i + 1, close - i - 1)))) {
          // Stops on the '>' itself, since the loop's ++i moves past it.
          i = close;
          continue;
        }
      }
      out.push_back({text[i], mSizes.empty() ? mBaseSize : mSizes.back(),
                     mColors.empty() ? mBaseColor : mColors.back()});
    }
    return out;
  }

 private:
  // Applies a recognised tag; false leaves it as text.
  bool ApplyTag(const std::string& tag) {
    // Bold and italic tags are removed from the shown text but leave size and colour as they are.
    if (tag == "b" || tag == "i" || tag == "/b" || tag == "/i") return true;
    // Sizes and colours have separate stacks, so their tags may overlap without nesting. A closing
    // tag with nothing open is still swallowed.
    if (tag == "/size") {
      if (!mSizes.empty()) mSizes.pop_back();
      return true;
    }
    if (tag == "/color") {
      if (!mColors.empty()) mColors.pop_back();
      return true;
    }
    if (tag.rfind("size=", 0) == 0) {
      const char* begin = tag.c_str() + 5;
      char* end = nullptr;
      float v = std::strtof(begin, &end);
      // The number must fill the rest of the tag, so "size=20px" stays text. Writing the test as
      // !(v > 0) turns away NaN along with zero and negatives.
      if (end == begin || *end != '\0' || !(v > 0)) return false;
      mSizes.push_back(v);
      return true;
    }
    if (tag.rfind("color=", 0) == 0) {
      std::string_view v = std::string_view(tag).substr(6);
      // Needs two characters, so that a lone quote is not taken as both the opening and the
      // closing one.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      auto c = ParseColor(v);
      if (!c) return false;
      mColors.push_back(*c);
      return true;
    }
    return false;
  }

  float mBaseSize;
  Color32 mBaseColor;
  std::vector<float> mSizes;
  std::vector<Color32> mColors;
};

std::vector<Line> SplitLines(const std::vector<Glyph>& glyphs) {
  std::vector<Line> lines;
  if (glyphs.empty()) return lines;
  Line line;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i].ch == U'\n') {
      line.end = i + 1;
      lines.push_back(line);
      line = Line{i + 1, i + 1, 0};
    } else {
      line.width += glyphs[i].size * Text::kAdvance;
      line.end = i + 1;
    }
  }
  // A text ending in a line feed has an empty last line.
  lines.push_back(line);
  return lines;
}

// Both helpers read the anchor's number as row * 3 + column: 5 is column 2 (right) and row 1
// (middle). Reordering TextAnchor would break the placement.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

// As in the other setters, an equal value returns early, so assigning the same text every frame
// costs no rebuild.
void Text::set_text(const std::string& text) {
  if (mText == text) return;
  mText = text;
  SetVerticesDirty();
}

void Text::set_fontSize(int size) {
  if (mFontSize == size) return;
  mFontSize = size;
  SetVerticesDirty();
}

void Text::set_fontStyle(FontStyle style) {
  if (mFontStyle == style) return;
  mFontStyle = style;
  SetVerticesDirty();
}

void Text::set_alignment(TextAnchor anchor) {
  if (mAlignment == anchor) return;
  mAlignment = anchor;
  SetVerticesDirty();
}

void Text::set_lineSpacing(float spacing) {
  if (mLineSpacing == spacing) return;
  mLineSpacing = spacing;
  SetVerticesDirty();
}

void Text::set_supportRichText(bool on) {
  if (mSupportRichText == on) return;
  mSupportRichText = on;
  SetVerticesDirty();
}

// The widest line, with size tags counted. The colour does not affect the result; Shaper just
// needs one.
float Text::preferredWidth() const {
  Shaper shaper(static_cast<float>(mFontSize), ToColor32(color()));
  auto glyphs = shaper.Shape(utf8::Decode(mText), mSupportRichText);
  float w = 0;
  for (const Line& l : SplitLines(glyphs)) w = std::max(w, l.width);
  return w;
}

// Every line counts with the component's own font size, whatever size tags it holds, matching the
// line step in OnPopulateMesh. Two lines at size 14 and spacing 1 give 28.
float Text::preferredHeight() const {
  if (mText.empty()) return 0;
  Shaper shaper(static_cast<float>(mFontSize), ToColor32(color()));
  auto lines = SplitLines(shaper.Shape(utf8::Decode(mText), mSupportRichText));
  return static_cast<float>(lines.size()) * static_cast<float>(mFontSize) * mLineSpacing;
}

void Text::OnPopulateMesh(std::vector<UIVertex>& stream) {
  UiRect* rt = rectTransform();
  if (!rt || mText.empty()) return;
  const Rect r = rt->rect();
  Shaper shaper(static_cast<float>(mFontSize), ToColor32(color()));
  const std::vector<Glyph> glyphs = shaper.Shape(utf8::Decode(mText), mSupportRichText);
  const std::vector<Line> lines = SplitLines(glyphs);
  const float lineHeight = static_cast<float>(mFontSize) * mLineSpacing;
  const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
  // y grows upwards and lines are laid from the top down. With a rectangle from 0 to 100 and a
  // block 28 high, the first line starts at 100 for the upper row, 64 for the middle and 28 for
  // the lower.
  float top = r.yMax();
  if (Row(mAlignment) == 1) top = r.center().y + blockHeight * 0.5f;
  if (Row(mAlignment) == 2) top = r.yMin() + blockHeight;
  stream.reserve(glyphs.size() * 6);
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    float x = r.xMin();
    if (Column(mAlignment) == 1) x = r.center().x - line.width * 0.5f;
    if (Column(mAlignment) == 2) x = r.xMax() - line.width;
    const float lineTop = top - static_cast<float>(k) * lineHeight;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = glyphs[i];
      // A line feed still gets a quad, of zero width, so the quad index stays equal to the index
      // in the shown text.
      const float advance = g.ch == U'\n' ? 0 : g.size * kAdvance;
      // Quads hang from the line's top, so characters of different sizes on one line share their
      // upper edge.
      AddQuad(stream, Rect(x, lineTop - g.size, advance, g.size), g.color);
      x += advance;
    }
  }
}

}  // namespace engine
