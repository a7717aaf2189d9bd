/*
 * Compares text meshes built with and without the spacing effect to find how far each character's
 * quad was moved sideways. The effect works on the vertex stream during a rebuild, splitting it
 * into lines of six vertices per character, and the alignment decides which character of a line
 * stays in place. Disabled, or on an object without a Text, it must leave the mesh as it was.
 */
#include "ui/ui_spacing_text.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

using engine::TextAnchor;

class UISpacingTextTest : public testing_support::EngineTest {
 protected:
  engine::Text* MakeText(const std::string& s, TextAnchor anchor) {
    auto* o = engine::SceneObject::Create("Label", nullptr, true);
    o->rect()->set_sizeDelta({400, 200});
    auto* text = o->AddComponent<engine::Text>();
    text->set_text(s);
    text->set_alignment(anchor);
    return text;
  }
  // The horizontal offset of every quad against the mesh without the effect; every vertex
  // of a quad must share it.
  static std::vector<float> Offsets(engine::Text* text, UISpacingText* effect) {
    // Both meshes come from the same text with only the effect toggled. The effect is left enabled
    // afterwards.
    effect->set_enabled(false);
    text->Rebuild();
    // A copy is needed, as the second rebuild replaces the text's mesh.
    const std::vector<engine::UIVertex> plain = text->mesh();
    effect->set_enabled(true);
    text->Rebuild();
    const std::vector<engine::UIVertex>& spaced = text->mesh();
    EXPECT_EQ(spaced.size(), plain.size());
    std::vector<float> out;
    // Stops at the shorter mesh, so a size mismatch fails the check above without reading past the
    // end.
    for (size_t q = 0; q * 6 < plain.size() && q * 6 < spaced.size(); ++q) {
      // The quad's first vertex gives the offset, and the other five must match it; otherwise the
      // glyph would be stretched. y must not change at all.
      const float d = spaced[q * 6].position.x - plain[q * 6].position.x;
      for (size_t k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(spaced[q * 6 + k].position.x - plain[q * 6 + k].position.x, d) << "quad " << q;
        EXPECT_EQ(spaced[q * 6 + k].position.y, plain[q * 6 + k].position.y);
      }
      out.push_back(d);
    }
    return out;
  }
};

TEST_F(UISpacingTextTest, OffsetsFollowTheAlignment) {
  struct Case {
    const char* text;
    TextAnchor anchor;
    float spacing;
    std::vector<float> offsets;  // per quad, line feeds included
  };
  // From the left, character i moves by i x spacing. From the right, the last visible character
  // stays put: "ab" at 3 gives -3 and 0, and the line feed's own quad follows at 3. Centred, the
  // line "abc" before a line feed runs -1, 0, 1, with the line feed at 2.
  const Case cases[] = {
      {"abc", TextAnchor::UpperLeft, 2, {0, 2, 4}},
      {"abc", TextAnchor::LowerLeft, 1, {0, 1, 2}},
      {"ab\ncd", TextAnchor::MiddleRight, 3, {-3, 0, 3, -3, 0}},
      {"abc\nde", TextAnchor::UpperCenter, 1, {-1, 0, 1, 2, -0.5f, 0.5f}},
      {"abc", TextAnchor::MiddleCenter, 1, {-1.5f, -0.5f, 0.5f}},
      {"abc", TextAnchor::LowerCenter, 2, {-3, -1, 1}},
      {"a\nbc\nd", TextAnchor::UpperLeft, 1, {0, 1, 0, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Text* text = MakeText(c.text, c.anchor);
    auto* effect = text->sceneObject()->AddComponent<UISpacingText>();
    effect->Spacing = c.spacing;
    EXPECT_EQ(Offsets(text, effect), c.offsets);
  }
}

TEST_F(UISpacingTextTest, RebuildsInTheFrameAndAnInactiveEffectLeavesTheMesh) {
  engine::Text* text = MakeText("abc", TextAnchor::UpperLeft);
  Step();
  const std::vector<engine::UIVertex> plain = text->mesh();
  auto* effect = text->sceneObject()->AddComponent<UISpacingText>();
  effect->Spacing = 2;
  Step();
  // Vertex 12 is the first of the third quad, which moves by 2 x 2.
  EXPECT_FLOAT_EQ(text->mesh()[12].position.x - plain[12].position.x, 4);
  effect->set_enabled(false);
  Step();
  EXPECT_EQ(text->mesh(), plain);
  // Called directly while disabled, it does nothing either.
  std::vector<engine::UIVertex> stream = plain;
  effect->ModifyMesh(stream);
  EXPECT_EQ(stream, plain);
}

TEST_F(UISpacingTextTest, WithoutATextItLogsOnEveryRebuild) {
  auto* o = engine::SceneObject::Create("Picture", nullptr, true);
  auto* image = o->AddComponent<engine::Image>();
  o->AddComponent<UISpacingText>();
  image->Rebuild();
  const std::vector<engine::UIVertex> plain = image->mesh();
  image->Rebuild();
  // One message for each of the two rebuilds.
  EXPECT_EQ(log.Count("Missing Text component"), 2);
  EXPECT_EQ(image->mesh(), plain);
}

TEST_F(UISpacingTextTest, LinesCountedForCharactersWithoutQuadsAreSkipped) {
  // Rich-text tags make no quads, so the lines cover more stream than there is.
  engine::Text* text = MakeText("<b>ab</b>", TextAnchor::UpperLeft);
  auto* effect = text->sceneObject()->AddComponent<UISpacingText>();
  // The two quads there are get 0 and 1 by their place in the stream, not by the letters' places
  // after the tag. The 9 characters would span 54 vertices, but only 12 exist.
  EXPECT_EQ(Offsets(text, effect), (std::vector<float>{0, 1}));
}

TEST(UISpacingTextLine, SpansSixVerticesPerCharacter) {
  UISpacingText::Line line(18, 3);
  EXPECT_EQ(line.StartVertexIndex(), 18);
  EXPECT_EQ(line.VertexCount(), 18);
  // The end index is inclusive: 18 + 3 x 6 - 1 = 35.
  EXPECT_EQ(line.EndVertexIndex(), 35);
}

}  // namespace
}  // namespace host
