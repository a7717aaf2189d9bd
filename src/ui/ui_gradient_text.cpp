#include "ui/ui_gradient_text.h"

#include "engine/core/component_registry.h"

namespace engine {
// 32-bit colours as [r, g, b, a] bytes.
template <>
struct FieldCodec<Color32> {
  static void Read(const Json& j, Color32& v, LoadContext&) {
    v = {j.at(0).get<uint8_t>(), j.at(1).get<uint8_t>(), j.at(2).get<uint8_t>(),
         j.size() > 3 ? j.at(3).get<uint8_t>() : uint8_t{255}};
  }
  static Json Write(const Color32& v, const SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
}  // namespace engine

namespace host {

HOST_REGISTER_COMPONENT(UIGradientText, "UIGradientText",
                        .Field("topColor", &UIGradientText::topColor)
                            .Field("bottomColor", &UIGradientText::bottomColor));

void UIGradientText::ModifyMesh(std::vector<engine::UIVertex>& stream) {
  if (!IsActiveAndEnabled()) return;
  mVertexList.assign(stream.begin(), stream.end());
  ApplyGradient(mVertexList);
  stream.clear();
  stream.insert(stream.end(), mVertexList.begin(), mVertexList.end());
}

void UIGradientText::ApplyGradient(std::vector<engine::UIVertex>& vertexList) const {
  for (size_t i = 0; i < vertexList.size(); i += 6) {
    ChangeColor(vertexList, i, topColor);
    ChangeColor(vertexList, i + 1, topColor);
    ChangeColor(vertexList, i + 2, bottomColor);
    ChangeColor(vertexList, i + 3, bottomColor);
    ChangeColor(vertexList, i + 4, bottomColor);
    ChangeColor(vertexList, i + 5, topColor);
  }
}

void UIGradientText::ChangeColor(std::vector<engine::UIVertex>& verList, size_t index, engine::Color32 color) {
  if (index >= verList.size()) return;
  engine::UIVertex vertex = verList[index];
  vertex.color = color;
  verList[index] = vertex;
}

}  // namespace host
