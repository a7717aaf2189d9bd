// One named animation of an armature: its length in seconds and how many times it plays
// by default (0 = loops forever).
#pragma once

#include <string>

namespace engine {

struct AnimationData {
  std::string name;
  double duration = 0;
  int playTimes = 1;
};

}  // namespace engine
