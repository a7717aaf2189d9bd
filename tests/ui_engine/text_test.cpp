/*
 * Checks the vertex mesh that a text component builds: its layout, alignment, rich-text colours
 * and the effects that change it afterwards. A character makes two triangles, so the tests count
 * six vertices for each and address character n at index 6 * n. Changes only mark the text as
 * dirty, and the mesh is rebuilt when a frame is stepped, so each check follows a step. The effect
 * classes edit the vertex stream in ways that show whether and in which order they ran.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class TextTest : public ui_test::UiTest {
 protected:
  Text* MakeText(const std::string& s, float w = 200, float h = 100) {
    Canvas* c = MakeCanvas("Canvas");
    auto* o = MakeRect(c->transform(), "Text", 0, 0, w, h);
    auto* t = o->AddComponent<Text>();
    t->set_fontSize(20);
    t->set_text(s);
    return t;
  }
};

// Appends a marker quad, or clears the mesh.
class TestEffect : public BaseMeshEffect {
 public:
  bool clear = false;
  int calls = 0;
  void ModifyMesh(std::vector<UIVertex>& stream) override {
    ++calls;
    if (clear) {
      stream.clear();
      return;
    }
    // Six vertices make one quad, and the odd position and colour tell it apart from the text's
    // own.
    for (int i = 0; i < 6; ++i) stream.push_back(UIVertex{{-1, -1, 0}, {1, 2, 3, 4}, {}});
  }
};

// Moves every vertex right by the number of vertices it saw.
class ShiftEffect : public BaseMeshEffect {
 public:
  // The shift depends on the stream's size, so the result shows which effects ran earlier.
  void ModifyMesh(std::vector<UIVertex>& stream) override {
    float n = static_cast<float>(stream.size());
    for (auto& v : stream) v.position.x += n;
  }
};

TEST_F(TextTest, TwoCharactersBuildTwelveVerticesInTheUiStage) {
  Text* t = MakeText("ab");
  EXPECT_TRUE(t->mesh().empty());  // not built before the frame's UI stage
  Step();
  const auto& m = t->mesh();
  ASSERT_EQ(m.size(), 12u);
  // Upper-left aligned: 'a' spans x 0..10 (half the font size), 'b' 10..20; rows 100..80.
  EXPECT_EQ(m[0].position, (Vector3{0, 100, 0}));    // corner 0, upper left
  EXPECT_EQ(m[1].position, (Vector3{10, 100, 0}));   // corner 1, upper right
  EXPECT_EQ(m[2].position, (Vector3{10, 80, 0}));    // corner 2, lower right
  EXPECT_EQ(m[3].position, m[2].position);
  EXPECT_EQ(m[4].position, (Vector3{0, 80, 0}));     // corner 3, lower left
  EXPECT_EQ(m[5].position, m[0].position);
  EXPECT_EQ(m[6].position, (Vector3{10, 100, 0}));
  EXPECT_EQ(m[6].color, (Color32{255, 255, 255, 255}));
  int builds = t->rebuildCount();
  Step();
  // A frame without changes must not raise the count, while the new text after it must lead to a
  // larger mesh.
  EXPECT_EQ(t->rebuildCount(), builds);  // clean graphics are not rebuilt
  t->set_text("abc");
  Step();
  EXPECT_EQ(t->mesh().size(), 18u);
}

TEST_F(TextTest, EveryCharacterMakesAQuadIncludingLineFeedsButNotTags) {
  Text* t = MakeText("ab\ncd");
  Step();
  // Five characters with the line feed, so 5 * 6 = 30 vertices.
  ASSERT_EQ(t->mesh().size(), 30u);
  // The line feed's quad is empty; 'c' starts the second line, one font size lower.
  EXPECT_EQ(t->mesh()[12].position.x, t->mesh()[13].position.x);
  // Index 18 is the fourth character; its top is 100 - 20 = 80.
  EXPECT_EQ(t->mesh()[18].position, (Vector3{0, 80, 0}));
  t->set_text("<color=#FF000080>a</color><b>b</b>");
  Step();
  ASSERT_EQ(t->mesh().size(), 12u);
  // The last two hex digits are the alpha value: 80 is 128 in decimal.
  EXPECT_EQ(t->mesh()[0].color, (Color32{255, 0, 0, 128}));
  EXPECT_EQ(t->mesh()[6].color, (Color32{255, 255, 255, 255}));
  t->set_supportRichText(false);
  Step();
  // With rich text off the tags are ordinary characters, and the whole string has 34 of them.
  EXPECT_EQ(t->mesh().size(), 6u * 34);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
  struct Case {
    TextAnchor anchor;
    Vector3 firstCorner;
  };
  // Rectangle 200 x 100, text "ab" 20 wide, 20 high.
  const Case cases[] = {{TextAnchor::UpperLeft, {0, 100, 0}},   {TextAnchor::UpperCenter, {90, 100, 0}},
                        {TextAnchor::UpperRight, {180, 100, 0}}, {TextAnchor::MiddleCenter, {90, 60, 0}},
                        {TextAnchor::LowerLeft, {0, 20, 0}},     {TextAnchor::LowerRight, {180, 20, 0}}};
  Text* t = MakeText("ab");
  for (const Case& c : cases) {
    t->set_alignment(c.anchor);
    Step();
    ASSERT_EQ(t->mesh().size(), 12u);
    EXPECT_EQ(t->mesh()[0].position, c.firstCorner) << static_cast<int>(c.anchor);
  }
  EXPECT_FLOAT_EQ(t->preferredWidth(), 20);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 20);
}

TEST_F(TextTest, MeshEffectsRunInOrderAndCanAppendOrClear) {
  Text* t = MakeText("ab");
  auto* effect = t->sceneObject()->AddComponent<TestEffect>();
  auto* shift = t->sceneObject()->AddComponent<ShiftEffect>();
  Step();
  // Twelve vertices of text and six from the effect, which was added first and so runs before the
  // shift.
  ASSERT_EQ(t->mesh().size(), 18u);
  EXPECT_EQ(t->mesh()[12].color, (Color32{1, 2, 3, 4}));
  EXPECT_EQ(t->mesh()[12].position.x, -1 + 18.0f);  // the shift saw the appended quad
  EXPECT_EQ(t->mesh()[0].position.x, 18.0f);

  effect->clear = true;
  // The clear flag is a plain field the text knows nothing about, so without this call the old
  // mesh would stay.
  t->SetVerticesDirty();
  Step();
  EXPECT_TRUE(t->mesh().empty());

  // Disabling an effect rebuilds the mesh without it.
  int calls = effect->calls;
  effect->set_enabled(false);
  shift->set_enabled(false);
  Step();
  // The count stands still, so the rebuild left the disabled effect out instead of running it
  // without result.
  EXPECT_EQ(effect->calls, calls);
  EXPECT_EQ(t->mesh().size(), 12u);
  EXPECT_EQ(t->mesh()[0].position.x, 0);
}

TEST_F(TextTest, ThrowingEffectIsLoggedAndTheRebuildFinishes) {
  struct Bad : BaseMeshEffect {
    void ModifyMesh(std::vector<UIVertex>&) override { throw std::runtime_error("effect failed"); }
  };
  Text* t = MakeText("ab");
  t->sceneObject()->AddComponent<Bad>();
  Step();
  EXPECT_EQ(t->mesh().size(), 12u);
  // The failure does not leave the text dirty, so it is not rebuilt and logged again for that
  // reason each frame.
  EXPECT_FALSE(t->dirty());
  EXPECT_EQ(log.Count("effect failed"), 1);
}

TEST_F(TextTest, InactiveTextWaitsForItsRebuild) {
  Text* t = MakeText("ab");
  t->sceneObject()->SetActive(false);
  Step();
  EXPECT_TRUE(t->mesh().empty());
  // The text is not set again: the pending rebuild outlasts the inactive frame and is done once
  // the object is active.
  t->sceneObject()->SetActive(true);
  Step();
  EXPECT_EQ(t->mesh().size(), 12u);
}

}  // namespace
