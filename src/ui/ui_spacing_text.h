// Spreads the characters of each line of a UI text apart by a fixed letter spacing, keeping
// the text's horizontal alignment: left-aligned lines grow to the right, right-aligned ones
// to the left and centred ones both ways. It edits the text's mesh on every rebuild.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/ui_vertex.h"

namespace host {

class UISpacingText final : public engine::BaseMeshEffect {
 public:
  enum class HorizontalAligmentType { Left = 0, Center = 1, Right = 2 };

  // One line of the text as a run of triangle-stream vertices, six per character.
  class Line {
   public:
    Line(int32_t startVertexIndex, int32_t length)
        : _startVertexIndex(startVertexIndex),
          _endVertexIndex(startVertexIndex + length * 6 - 1),
          _vertexCount(length * 6) {}
    int32_t StartVertexIndex() const { return _startVertexIndex; }
    int32_t EndVertexIndex() const { return _endVertexIndex; }
    int32_t VertexCount() const { return _vertexCount; }

   private:
    int32_t _startVertexIndex;
    int32_t _endVertexIndex;  // inclusive
    int32_t _vertexCount;
  };

  const char* TypeName() const override { return "UISpacingText"; }

  // Extra distance between neighbouring characters, in the text's local units.
  float Spacing = 1.0f;

  void ModifyMesh(std::vector<engine::UIVertex>& stream) override;
};

}  // namespace host
