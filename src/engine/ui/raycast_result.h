// One hit of a pointer ray: the object, the raycaster that found it and the keys that order
// hits (top-most first).
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace engine {

class GraphicRaycaster;

struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<GraphicRaycaster> module;
  Vector2 screenPosition;
  int sortingOrder = 0;  // effective order of the hit's canvas
  bool overlay = true;   // overlay canvases draw above camera canvases
  int index = 0;         // position in the list of hits, top-most 0

  bool isValid() const { return gameObject.Get() != nullptr; }
  void Clear() { *this = RaycastResult(); }
};

}  // namespace engine
