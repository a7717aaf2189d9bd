#include "ui/ui_follower.h"

#include "engine/core/component_registry.h"

HOST_REGISTER_COMPONENT(host::UIFollower, "UIFollower",
                        .Field("follow", &host::UIFollower::follow).Field("offset", &host::UIFollower::offset));

namespace host {

void UIFollower::Awake() { mTrans = engine::Ref<engine::Transform>(transform()); }

void UIFollower::Update() {
  engine::Transform* target = follow.Get();
  engine::Transform* own = mTrans.Get();
  if (!target || !own) return;
  const engine::Vector3 wanted = target->position() + offset;
  const engine::Vector3 at = own->position();
  if (at.x != wanted.x || at.y != wanted.y) own->set_position({wanted.x, wanted.y, at.z});
}

}  // namespace host
