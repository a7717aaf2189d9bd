// Playback of an armature's animations: one animation at a time, its play count, the time
// into the current play, and the events each step produces. Owned by an ArmatureComponent,
// which steps it with the engine's scaled frame time.
//
// Play(name, playTimes):
//   - a name plays that animation from its start;
//   - an empty name resumes the last animation when it was stopped before its end, replays
//     the last animation when it had ended, and starts the default animation when none
//     was played yet;
//   - playTimes -1 takes the animation's own count, 0 loops forever, N plays N times.
// Stop() pauses (Play() with no name resumes). The state keeps its own copy of the
// animation, so disposing the data under a playing armature cannot pull it away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/armature/animation_data.h"
#include "engine/services/armature/armature_data.h"

namespace engine {

class ArmatureAnimation {
 public:
  // False, with a warning, when there is no such animation (or no data).
  bool Play(const std::string& name = "", int playTimes = -1);
  // Pauses the animation of that name; the empty name pauses whatever plays.
  void Stop(const std::string& name = "");

  bool isPlaying() const { return mHasState && mPlaying && !mCompleted; }
  bool isCompleted() const { return mHasState && mCompleted; }
  const std::string& lastAnimationName() const { return mAnimation.name; }
  // Seconds into the current play, and plays finished.
  double currentTime() const { return mTime; }
  int currentPlayTimes() const { return mPlaysDone; }
  // The play count in force (0 = forever).
  int playTimes() const { return mPlayTimes; }
  bool HasAnimation(const std::string& name) const;

  float timeScale = 1;

  // Plumbing for ArmatureComponent.
  void SetData(std::shared_ptr<ArmatureData> data) { mData = std::move(data); }
  const std::shared_ptr<ArmatureData>& data() const { return mData; }
  // Moves playback on by dt seconds and appends the event types it produced, in order.
  void AdvanceTime(double dt, std::vector<const char*>& events);
  // Changes on every Play and Stop, so a listener's Play can cut off the old events.
  uint64_t generation() const { return mGeneration; }
  // The engine frame of the last Play; playback moves from the next frame on.
  int64_t playFrame() const { return mPlayFrame; }

 private:
  void Begin(const AnimationData& animation, int playTimes);

  std::shared_ptr<ArmatureData> mData;
  AnimationData mAnimation;
  bool mHasState = false;
  bool mPlaying = false;
  bool mCompleted = false;
  bool mStarted = false;
  int mPlayTimes = 1;
  int mPlaysDone = 0;
  double mTime = 0;
  uint64_t mGeneration = 0;
  int64_t mPlayFrame = -1;
};

}  // namespace engine
