/*
 * Moves an object after a leader by aiming anew each frame at a spot derived from the leader's
 * position and facing. While the leader exists, Update refreshes target, velocity and time before
 * stepping; once it is gone, the last values carry the move to its end.
 */
#include "scene/character_follower.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace host {

struct CharacterFollower::Fields {
  static constexpr auto leader = &CharacterFollower::leader;
  static constexpr auto distance = &CharacterFollower::distance;
  static constexpr auto speed = &CharacterFollower::speed;
};

HOST_REGISTER_COMPONENT(CharacterFollower, "CharacterFollower",
                        .Field("leader", CharacterFollower::Fields::leader)
                            .Field("distance", CharacterFollower::Fields::distance)
                            .Field("speed", CharacterFollower::Fields::speed));

void CharacterFollower::Start() {
  mTrans = transform();
  mAnim = sceneObject()->GetComponent<CharacterAnimation>();
}

// A leader at (3, 2) facing Right with distance 1 gives (2, 2). With facing None the spot is the
// leader's own position.
engine::Vector3 CharacterFollower::SpotBehind(const CharacterAnimation& target) const {
  engine::Vector3 p = target.transform()->localPosition();
  switch (target.Direction()) {
    case Status::Down: p.y += distance; break;
    case Status::Left: p.x += distance; break;
    case Status::Right: p.x -= distance; break;
    case Status::Up: p.y -= distance; break;
    case Status::None: break;
  }
  return p;
}

void CharacterFollower::Update() {
  engine::Transform* self = mTrans.Get();
  if (!self) return;
  const float dt = engine::Engine::Get().time().deltaTime;
  if (CharacterAnimation* lead = leader.Get()) {
    const engine::Vector3 target = SpotBehind(*lead);
    const engine::Vector3 p = self->localPosition();
    const float dx = target.x - p.x;
    const float dy = target.y - p.y;
    const float gap = std::sqrt(dx * dx + dy * dy);
    // Returning here also keeps gap above zero for the division below.
    if (gap <= kArriveDistance) {
      mIsMoving = false;
      return;
    }
    const engine::Vector3 dir{dx / gap, dy / gap, 0};
    if (CharacterAnimation* own = mAnim.Get()) own->SetStatus(CharacterAnimation::CalculateStatus(dir));
    mMoveTarget = {target.x, target.y, 0};
    mMoveSpeed = dir * speed;
    // Renewed each frame while there is a leader: 1 / 5 gives 0.2 s, so a 0.016 s frame takes the
    // stepping branch and moves 0.08. A frame of 0.2 s or more lands on the target instead of
    // passing it.
    mMoveTime = distance / speed;
    mIsMoving = true;
  } else if (!mIsMoving) {
    return;
  }
  mMoveTime -= dt;
  if (mMoveTime > 0) {
    self->set_localPosition(self->localPosition() + mMoveSpeed * dt);
  } else {
    self->set_localPosition(mMoveTarget);
    mIsMoving = false;
  }
}

}  // namespace host
