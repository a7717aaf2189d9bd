/*
 * Keeps one process-wide list of enabled cameras, from which Active picks, and computes a camera's
 * position on demand. OnEnable and OnDisable maintain the list. UpdateState writes its result back
 * to the transform, so without a follow target the next call starts from the position already
 * confined.
 */
#include "engine/services/camera_rig/virtual_camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/services/camera_rig/confiner_2d.h"

namespace engine {

namespace {
// Enabled virtual cameras; each leaves in its OnDisable, before it can be destroyed.
std::vector<VirtualCamera*>& enabledCameras() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}
uint64_t gNextStamp = 1;
}  // namespace

void VirtualCamera::OnEnable() {
  // Stamps grow with every enable, so disabling and re-enabling a camera puts it ahead of others
  // of equal priority.
  mEnableStamp = gNextStamp++;
  enabledCameras().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(enabledCameras(), this); }

VirtualCamera* VirtualCamera::Active() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* cam : enabledCameras()) {
    // A camera due for destruction stays listed until its OnDisable runs, so it is passed over
    // here.
    if (cam->IsDestroyRequested()) continue;
    if (!best || cam->mPriority > best->mPriority ||
        (cam->mPriority == best->mPriority && cam->mEnableStamp > best->mEnableStamp))
      best = cam;
  }
  return best;
}

Vector3 VirtualCamera::UpdateState(float aspect) {
  Transform* own = transform();
  Vector3 pos = own->position();
  if (Transform* target = mFollow.Get()) {
    Vector3 t = target->position();
    pos = {t.x, t.y, pos.z};
  }
  // Confiners run in turn, each on the previous one's result, so with several the last has the
  // final say.
  for (Confiner2D* confiner : sceneObject()->GetComponents<Confiner2D>())
    if (confiner->IsActiveAndEnabled()) pos = confiner->Confine(pos, mLensOrthographicSize, aspect);
  own->set_position(pos);
  return pos;
}

HOST_REGISTER_COMPONENT(VirtualCamera, "VirtualCamera",
                        .Field("follow", VirtualCamera::followMember())
                            .Property("lensOrthographicSize", &VirtualCamera::lensOrthographicSize,
                                      &VirtualCamera::set_lensOrthographicSize)
                            .Property("priority", &VirtualCamera::priority, &VirtualCamera::set_priority));

}  // namespace engine
