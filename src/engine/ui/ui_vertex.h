// One vertex of a UI mesh: position in the graphic's local space, colour and texture
// coordinates.
#pragma once

#include "engine/assets/texture.h"
#include "engine/core/math.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Color32 color{255, 255, 255, 255};
  Vector2 uv0;
  constexpr bool operator==(const UIVertex&) const = default;
};

}  // namespace engine
