/*
 * Copies the active virtual camera's computed state to the Camera on the same scene object,
 * passing that camera's aspect in first.
 */
#include "engine/services/camera_rig/camera_brain.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/services/camera_rig/virtual_camera.h"
#include "engine/world/camera.h"

namespace engine {

Camera* CameraBrain::outputCamera() const { return sceneObject()->GetComponent<Camera>(); }

VirtualCamera* CameraBrain::activeVirtualCamera() const { return VirtualCamera::Active(); }

void CameraBrain::ManualUpdate() {
  Camera* camera = outputCamera();
  VirtualCamera* vcam = VirtualCamera::Active();
  // Without a camera or an active virtual camera nothing is written, so the last position and size
  // stay.
  if (!camera || !vcam) return;
  Vector3 pos = vcam->UpdateState(camera->aspect());
  camera->transform()->set_position(pos);
  camera->set_orthographicSize(vcam->lensOrthographicSize());
}

HOST_REGISTER_COMPONENT(CameraBrain, "CameraBrain", );

}  // namespace engine
