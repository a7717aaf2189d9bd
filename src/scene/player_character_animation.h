// Another player's character on the map: walks a list of points one after the other at
// one speed and calls onFinish once the last point is reached.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "scene/character_animation.h"

namespace host {

class PlayerCharacterAnimation : public CharacterAnimation {
 public:
  const char* TypeName() const override { return "PlayerCharacterAnimation"; }

  // Walks to points[0], then to each following point; nothing for an empty list.
  void MovePath(std::vector<engine::Vector3> points, float speed);

  const std::vector<engine::Vector3>& path() const { return mPath; }
  int index() const { return mIndex; }

 protected:
  void FinishMove() override;

 private:
  std::vector<engine::Vector3> mPath;
  int mIndex = 0;
  float mSpeed = 0;
};

}  // namespace host
