/*
 * Steps one copied animation through time and reports what happened as a list of event names. Play
 * picks between a fresh start through Begin, a resume and a replay; AdvanceTime then adds scaled
 * time, counts finished plays and appends events for the caller to send. Begin, Stop and a resume
 * raise mGeneration, which lets the caller notice that events it still holds belong to older
 * playback.
 */
#include "engine/services/armature/armature_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/armature/armature_event.h"

namespace engine {

namespace {
// Times this close to a play's end count as reaching it (sums of float frame times).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool ArmatureAnimation::HasAnimation(const std::string& name) const {
  return mData && mData->GetAnimation(name) != nullptr;
}

void ArmatureAnimation::Begin(const AnimationData& animation, int playTimes) {
  // On a replay Play passes mAnimation itself, so this can be a self-assignment and the parameter
  // stays valid below.
  mAnimation = animation;
  mHasState = true;
  mPlaying = true;
  mCompleted = false;
  mStarted = false;
  mPlayTimes = playTimes < 0 ? animation.playTimes : playTimes;
  mPlaysDone = 0;
  mTime = 0;
  ++mGeneration;
  Engine* engine = Engine::TryGet();
  mPlayFrame = engine ? engine->time().frameCount : -1;
}

bool ArmatureAnimation::Play(const std::string& name, int playTimes) {
  if (!name.empty()) {
    const AnimationData* animation = mData ? mData->GetAnimation(name) : nullptr;
    if (!animation) {
      Log::Warning("Armature animation '" + name + "' not found" +
                   (mData ? " in '" + mData->name() + "'" : std::string(" (no armature data)")));
      return false;
    }
    Begin(*animation, playTimes);
    return true;
  }
  if (!mHasState) {
    const AnimationData* animation = mData ? mData->defaultAnimation() : nullptr;
    if (!animation) {
      Log::Warning("Armature has no animation to play");
      return false;
    }
    Begin(*animation, playTimes);
    return true;
  }
  // Time, finished plays and the count in force stay as they were, so playTimes is ignored here.
  // An animation still running falls through and restarts.
  if (!mPlaying && !mCompleted) {
    mPlaying = true;  // resume where it was stopped
    ++mGeneration;
    return true;
  }
  Begin(mAnimation, playTimes);
  return true;
}

void ArmatureAnimation::Stop(const std::string& name) {
  if (!mHasState || (!name.empty() && name != mAnimation.name)) return;
  mPlaying = false;
  ++mGeneration;
}

void ArmatureAnimation::AdvanceTime(double dt, std::vector<const char*>& events) {
  if (!isPlaying()) return;
  if (!mStarted) {
    mStarted = true;
    events.push_back(ArmatureEvent::kStart);
  }
  mTime += dt * timeScale;
  const double duration = mAnimation.duration;
  if (duration <= 0) {
    // A still pose: a finite count ends at once; looping forever never ends.
    if (mPlayTimes == 0) return;
    mPlaysDone = mPlayTimes;
    mTime = 0;
    mCompleted = true;
    events.push_back(ArmatureEvent::kLoopComplete);
    events.push_back(ArmatureEvent::kComplete);
    return;
  }
  if (mTime < duration - kTimeEpsilon) return;
  // Several plays may end in one step but give one loopComplete: with duration 0.5 and mTime 1.2,
  // plays is 2 and 0.2 seconds carry over. The minimum of 1 covers rounding just below the end.
  const double plays = std::max(1.0, std::floor((mTime + kTimeEpsilon) / duration));
  const int64_t total = static_cast<int64_t>(mPlaysDone) + static_cast<int64_t>(plays);
  if (mPlayTimes > 0 && total >= mPlayTimes) {
    mPlaysDone = mPlayTimes;
    mTime = duration;
    mCompleted = true;
    events.push_back(ArmatureEvent::kLoopComplete);
    events.push_back(ArmatureEvent::kComplete);
    return;
  }
  mPlaysDone = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
  // An end accepted slightly early leaves a tiny negative remainder, which becomes 0.
  mTime = std::max(0.0, mTime - plays * duration);
  events.push_back(ArmatureEvent::kLoopComplete);
}

}  // namespace engine
