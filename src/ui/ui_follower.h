// UIFollower: keeps its object over another: each frame, when `follow` is set, its world
// x and y become those of follow's world position plus offset (its own z stays).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace host {

class UIFollower : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIFollower"; }

  engine::Ref<engine::Transform> follow;
  engine::Vector3 offset;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Transform> mTrans;
};

}  // namespace host
