// An event of an armature's playback, handed to its listeners.
//   "start"         the animation took its first step after Play
//   "loopComplete"  a play of the animation ended (once per frame, also for the last play)
//   "complete"      the play count is used up and the animation stopped (after "loopComplete")
#pragma once

#include <string>

namespace engine {

class ArmatureComponent;

struct ArmatureEvent {
  static constexpr const char* kStart = "start";
  static constexpr const char* kLoopComplete = "loopComplete";
  static constexpr const char* kComplete = "complete";

  std::string type;
  std::string animationName;
  ArmatureComponent* armature = nullptr;
};

}  // namespace engine
