/*
 * Shifts the vertices of a text mesh sideways, line by line. ModifyMesh splits the string at line
 * feeds, gives each line a run of stream vertices, works out a shift per character from the
 * alignment, and hands each moved corner to SetMeshVertex, which writes it back to the stream.
 * This relies on the mesh holding six vertices per character, in string order.
 */
#include "ui/ui_spacing_text.h"

#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace host {

HOST_REGISTER_COMPONENT(UISpacingText, "UISpacingText", .Field("Spacing", &UISpacingText::Spacing));

namespace {

using Alignment = UISpacingText::HorizontalAligmentType;

// Keeps only the horizontal part of the anchor; anchors not listed count as left.
Alignment AlignmentOf(engine::TextAnchor anchor) {
  switch (anchor) {
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::LowerCenter: return Alignment::Center;
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight: return Alignment::Right;
    default: return Alignment::Left;
  }
}

// Writes a vertex of the indexed mesh (four per quad) into the triangle stream, where
// corner 0 also stands at stream position 5 and corner 2 at position 3.
void SetMeshVertex(std::vector<engine::UIVertex>& stream, int32_t meshIndex, const engine::UIVertex& vertex) {
  // Stream positions per corner, -1 meaning no second one. Mesh index 6 is corner 2 of quad 1, so
  // it lands at 6 + 2 and 6 + 3.
  static constexpr int kPositions[4][2] = {{0, 5}, {1, -1}, {2, 3}, {4, -1}};
  const size_t base = static_cast<size_t>(meshIndex / 4) * 6;
  for (int p : kPositions[meshIndex % 4])
    if (p >= 0 && base + static_cast<size_t>(p) < stream.size()) stream[base + static_cast<size_t>(p)] = vertex;
}

}  // namespace

void UISpacingText::ModifyMesh(std::vector<engine::UIVertex>& stream) {
  if (!IsActiveAndEnabled() || stream.empty()) return;
  const engine::Text* text = sceneObject()->GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Error("Missing Text component");
    return;
  }
  const Alignment alignment = AlignmentOf(text->alignment());
  std::vector<engine::UIVertex> vertexList(stream);

  // Every line but the last counts its line feed as a character.
  std::vector<int32_t> lengths;
  std::string_view rest = text->text();
  while (true) {
    // Without a further feed, substr takes the whole rest as the last line.
    size_t feed = rest.find('\n');
    lengths.push_back(static_cast<int32_t>(engine::utf8::Length(rest.substr(0, feed))));
    if (feed == std::string_view::npos) break;
    rest.remove_prefix(feed + 1);
  }
  const size_t n = lengths.size();
  std::vector<Line> lines;
  lines.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    // "ab\ncd" gives vertices 0 to 17 (feed included) and 18 to 29. After a trailing feed the last
    // line has length 0 and ends before it starts, so its loop does not run.
    const int32_t start = k == 0 ? 0 : lines[k - 1].EndVertexIndex() + 1;
    const bool last = k == n - 1;
    lines.emplace_back(start, lengths[k] + (last && n > 1 ? 0 : 1));
  }

  const int32_t count = static_cast<int32_t>(vertexList.size());
  for (size_t k = 0; k < n; ++k) {
    const int32_t s = lines[k].StartVertexIndex();
    const int32_t e = lines[k].EndVertexIndex();
    // The last line has no feed in its run, so 6 is added to make L / 6 its character count as
    // well: 17 / 6 = 2 for both lines of "ab\ncd".
    const int32_t L = e - s + (k == n - 1 ? 6 : 0);
    for (int32_t v = s; v <= e; ++v) {
      // The ranges come from the string and may reach past the mesh.
      if (v < 0 || v >= count) continue;
      float d = 0;
      switch (alignment) {
        case Alignment::Left: d = Spacing * static_cast<float>((v - s) / 6); break;
        case Alignment::Center: {
          // Two characters move by -0.5 and 0.5 spacings, three by -1, 0 and 1.
          const float h = (L / 6) % 2 != 0 ? 0.0f : 0.5f;
          d = Spacing * (h + static_cast<float>((v - s) / 6 - L / 12));
          break;
        }
        // The division truncates toward zero: with L = 17, the first character gives -2 + 1 = -1
        // and the second -1 + 1 = 0, so the last one stays put.
        case Alignment::Right: d = Spacing * static_cast<float>((v - s - L) / 6 + 1); break;
      }
      engine::UIVertex vertex = vertexList[static_cast<size_t>(v)];
      vertex.position.x += d;
      vertexList[static_cast<size_t>(v)] = vertex;
      const int32_t corner = v % 6;
      // Corners 3 and 5 repeat 2 and 0, and SetMeshVertex fills them along with those.
      if (corner < 3)
        SetMeshVertex(stream, (v / 6) * 4 + corner, vertex);
      else if (corner == 4)
        SetMeshVertex(stream, (v / 6) * 4 + 3, vertex);
    }
  }
}

}  // namespace host
