// Makes the character on its object trail a leader: each frame it heads for the spot
// `distance` behind the leader (opposite the leader's facing) at `speed`, turning toward
// it, and stands still once within 0.1 of that spot. Scaled frame time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "scene/character_animation.h"

namespace host {

class CharacterFollower : public engine::Behaviour {
 public:
  // Closer than this to its spot, the follower stands still.
  static constexpr float kArriveDistance = 0.1f;

  const char* TypeName() const override { return "CharacterFollower"; }

  engine::Ref<CharacterAnimation> leader;
  float distance = 1;
  float speed = 5;

  // Where the follower heads for behind leader.
  engine::Vector3 SpotBehind(const CharacterAnimation& target) const;
  bool isMoving() const { return mIsMoving; }
  engine::Vector3 moveTarget() const { return mMoveTarget; }
  float moveTime() const { return mMoveTime; }

  struct Fields;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Transform> mTrans;
  engine::Ref<CharacterAnimation> mAnim;
  engine::Vector3 mMoveSpeed;
  engine::Vector3 mMoveTarget;
  float mMoveTime = 0;
  bool mIsMoving = false;
};

}  // namespace host
