/*
 * Finds the camera interface of a component by dynamic cast, giving null when the component is
 * null or does not implement it.
 */
#include "engine/ui/screen_camera.h"

#include "engine/core/component.h"

namespace engine {

const IScreenCamera* AsScreenCamera(const Component* camera) {
  return camera ? dynamic_cast<const IScreenCamera*>(camera) : nullptr;
}

}  // namespace engine
