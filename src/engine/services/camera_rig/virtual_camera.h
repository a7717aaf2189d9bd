// A virtual camera: where the real camera should be and how much it should see. It
// follows a transform (its x and y; the virtual camera keeps its own z), then lets the
// Confiner2D components on its object move it, and has a lens orthographic size. A
// CameraBrain on the main camera applies the active virtual camera every frame.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Transform;

class VirtualCamera : public Behaviour {
 public:
  static constexpr const char* kTag = "VirtualCamera";

  const char* TypeName() const override { return "VirtualCamera"; }

  Ref<Transform> follow() const { return mFollow; }
  void set_follow(Ref<Transform> target) { mFollow = std::move(target); }
  float lensOrthographicSize() const { return mLensOrthographicSize; }
  void set_lensOrthographicSize(float size) { mLensOrthographicSize = size; }
  int priority() const { return mPriority; }
  void set_priority(int priority) { mPriority = priority; }

  // Moves this object to where the camera should be now, for a view of the given aspect
  // (width / height), and returns that position.
  Vector3 UpdateState(float aspect);

  // The enabled virtual camera of highest priority, the last enabled among equals.
  static VirtualCamera* Active();

  // The member behind `follow`, for the component registry: a reference into the object
  // tree is resolved after the whole tree is built, so it is stored through the member.
  static Ref<Transform> VirtualCamera::*followMember() { return &VirtualCamera::mFollow; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Transform> mFollow;
  float mLensOrthographicSize = 5;
  int mPriority = 10;
  uint64_t mEnableStamp = 0;
};

}  // namespace engine
