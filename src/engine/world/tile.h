// What a tile-map cell holds: a tile's name and the sprite it shows (which may be none).
#pragma once

#include <string>

#include "engine/assets/sprite.h"

namespace engine {

struct Tile {
  std::string name;
  Ref<Sprite> sprite;
};

}  // namespace engine
