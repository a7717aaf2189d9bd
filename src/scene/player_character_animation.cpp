/*
 * Chains single moves into a path: each finished move starts the next, and the base FinishMove
 * runs after the last point.
 */
#include "scene/player_character_animation.h"

#include <utility>

#include "ui/inherited_component_fields.h"

namespace host {

HOST_REGISTER_INHERITED_COMPONENT(PlayerCharacterAnimation, "PlayerCharacterAnimation", "CharacterAnimation", );

void PlayerCharacterAnimation::MovePath(std::vector<engine::Vector3> points, float speed) {
  mPath = std::move(points);
  mIndex = 0;
  mSpeed = speed;
  if (!mPath.empty()) MoveTo(mPath[0], mSpeed);
}

void PlayerCharacterAnimation::FinishMove() {
  // With 3 points, the ends at index 0 and 1 continue and the one at 2 finishes.
  if (!mPath.empty() && mIndex < static_cast<int>(mPath.size()) - 1) {
    ++mIndex;
    MoveTo(mPath[static_cast<size_t>(mIndex)], mSpeed);
    return;
  }
  CharacterAnimation::FinishMove();
}

}  // namespace host
