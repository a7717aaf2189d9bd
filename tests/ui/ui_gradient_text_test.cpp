/*
 * Tests a text effect that recolours the generated glyph mesh with one colour along the top edges
 * and another along the bottom. The effect sits beside the text component and changes the vertex
 * stream while the text is rebuilt; the tests read the finished mesh or pass a stream in by hand.
 * Its colours are also saved and loaded through the component registry.
 */
#include "ui/ui_gradient_text.h"

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

constexpr engine::Color32 kTop{250, 200, 10, 255};
constexpr engine::Color32 kBottom{5, 20, 240, 255};

class UIGradientTextTest : public testing_support::EngineTest {
 protected:
  UIGradientTextTest() {
    auto* o = engine::SceneObject::Create("Label", nullptr, true);
    text = o->AddComponent<engine::Text>();
    text->set_text("ab\nc");
    effect = o->AddComponent<UIGradientText>();
    effect->topColor = kTop;
    effect->bottomColor = kBottom;
  }
  engine::Text* text;
  UIGradientText* effect;
};

TEST_F(UIGradientTextTest, TopEdgesTakeTheTopColourAndBottomEdgesTheBottomColour) {
  text->set_color({1, 1, 1, 0.5f});  // the text's own colour and alpha no longer show
  Step();
  const auto& mesh = text->mesh();
  // Four characters with six vertices each; the line break takes up a quad too.
  ASSERT_EQ(mesh.size(), 4u * 6);
  for (size_t i = 0; i < mesh.size(); ++i) {
    // Each quad is two triangles. Vertices 0, 1 and 5 lie on the upper edge and 2, 3 and 4 on the
    // lower.
    const bool top = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
    EXPECT_EQ(mesh[i].color, top ? kTop : kBottom) << i;
  }
  // With the engine's glyph quads that is the upper and the lower edge of each glyph.
  EXPECT_GT(mesh[0].position.y, mesh[2].position.y);
  EXPECT_EQ(mesh[0].position.y, mesh[1].position.y);
  EXPECT_EQ(mesh[2].position.y, mesh[4].position.y);
}

TEST_F(UIGradientTextTest, AnInactiveEffectLeavesTheMesh) {
  effect->set_enabled(false);
  // Rebuilding with the effect off yields a mesh in the text's own white, which the direct call
  // must then leave alone.
  text->Rebuild();
  std::vector<engine::UIVertex> stream = text->mesh();
  const std::vector<engine::UIVertex> plain = stream;
  effect->ModifyMesh(stream);
  EXPECT_EQ(stream, plain);
  EXPECT_EQ(stream[0].color, (engine::Color32{255, 255, 255, 255}));
}

TEST_F(UIGradientTextTest, ChangeColorReplacesOneVertexAndIgnoresIndexesOutside) {
  std::vector<engine::UIVertex> list(2);
  list[1].position = {3, 4, 0};
  UIGradientText::ChangeColor(list, 1, kBottom);
  // Index 7 is past the end of a list of two and has to be ignored without growing the list.
  UIGradientText::ChangeColor(list, 7, kBottom);
  EXPECT_EQ(list[0].color, (engine::Color32{255, 255, 255, 255}));
  EXPECT_EQ(list[1].color, kBottom);
  EXPECT_EQ(list[1].position, (engine::Vector3{3, 4, 0}));
}

TEST_F(UIGradientTextTest, ColoursAreSerialisedAsBytes) {
  const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("UIGradientText");
  ASSERT_NE(type, nullptr);
  engine::Json j;
  engine::SaveContext save(text->sceneObject());
  type->write(*effect, j, save);
  // Four whole numbers from 0 to 255, not fractions, in the order red, green, blue, alpha.
  EXPECT_EQ(j["topColor"], (engine::Json{250, 200, 10, 255}));
  auto* other = engine::SceneObject::Create("Other", nullptr, true)->AddComponent<UIGradientText>();
  engine::LoadContext load;
  // The input holds one of the two colours, so reading has to cope with a missing key.
  type->read(*other, engine::Json{{"bottomColor", {1, 2, 3, 4}}}, load);
  EXPECT_EQ(other->bottomColor, (engine::Color32{1, 2, 3, 4}));
}

}  // namespace
}  // namespace host
