// Description of a pool of scene objects (a plain record).
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace host {

struct PoolInfo {
  std::string poolName;
  engine::Ref<engine::SceneObject> mould;
  int poolSize = 0;
  bool fixedSize = false;
};

}  // namespace host
