// Sits on the main camera and, in late update (after characters and followers have
// moved in update), gives the camera the active virtual camera's position and lens size.
#pragma once

#include "engine/core/component.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain : public Behaviour {
 public:
  const char* TypeName() const override { return "CameraBrain"; }

  Camera* outputCamera() const;
  VirtualCamera* activeVirtualCamera() const;
  // Applies the active virtual camera now.
  void ManualUpdate();

 protected:
  void LateUpdate() override { ManualUpdate(); }
};

}  // namespace engine
