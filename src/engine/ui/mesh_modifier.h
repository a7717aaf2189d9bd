// Mesh effects: a component on a graphic's object that edits the graphic's mesh each time
// it is rebuilt. The mesh is a triangle stream, six vertices per quad (corners 0, 1, 2, then
// 2, 3, 0; for glyphs corner 0 is the upper left and the corners run clockwise). Effects run
// in component order and may read, write, clear and append vertices.
#pragma once

#include <vector>

#include "engine/ui/ui_vertex.h"

namespace engine {

class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(std::vector<UIVertex>& stream) = 0;
};

}  // namespace engine
