// Paints every glyph of a UI text with a vertical two-colour gradient: the top edge in
// topColor, the bottom edge in bottomColor. The vertex colours are replaced, not mixed, so
// the text's own colour (alpha included) no longer shows.
#pragma once

#include <vector>

#include "engine/assets/texture.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/ui_vertex.h"

namespace host {

class UIGradientText final : public engine::BaseMeshEffect {
 public:
  const char* TypeName() const override { return "UIGradientText"; }

  engine::Color32 topColor{255, 255, 255, 255};
  engine::Color32 bottomColor{0, 0, 0, 255};

  void ModifyMesh(std::vector<engine::UIVertex>& stream) override;
  // Colours each group of six stream vertices: positions 0, 1 and 5 on top, 2, 3 and 4 below.
  void ApplyGradient(std::vector<engine::UIVertex>& vertexList) const;
  // Replaces the colour of the vertex at index; an index outside the list is ignored.
  static void ChangeColor(std::vector<engine::UIVertex>& verList, size_t index, engine::Color32 color);

 private:
  // The working stream, kept for every rebuild.
  std::vector<engine::UIVertex> mVertexList;
};

}  // namespace host
