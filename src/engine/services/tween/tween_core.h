// The record of one tween as the tween service runs it: a delay, then a duration over
// which Render moves a value; an optional target object whose destruction kills the tween
// silently; and a completion callback that fires once, when the end is reached.
//
// Time is handed in absolute: Goto(t) places the tween at t seconds after it was created
// (top-level tweens) or after its place in a sequence. The start value of a value tween is
// read when its delay has passed, so a fade that waits reads the alpha of that moment.
//
// The base record on its own, with duration 0, is a callback tween (sequences' callbacks,
// delayed calls). Callers never hold records; they hold Tween handles.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/services/tween/ease.h"

namespace engine {

class TweenCore {
 public:
  enum class State { Waiting, Playing, Completed, Killed };
  // Times this close count as reached, so durations given as decimal floats (0.1 s) end on
  // the frame that reaches them despite rounding in the clock's sums.
  static constexpr double kTimeEpsilon = 1e-6;

  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Moves the tween to t seconds on its own timeline (delay included). Does nothing once
  // completed or killed; kills the tween silently when its target is gone.
  void Goto(double t);
  // Stops the tween; with complete, jumps to the end first (its completion fires).
  void Kill(bool complete);

  State state() const { return mState; }
  bool IsAlive() const { return mState == State::Waiting || mState == State::Playing; }
  // True when a target was given and has been destroyed since (in a sequence: any child's).
  virtual bool TargetLost() const;
  Object* target() const { return mTarget.Get(); }
  void set_target(Object* target);

  float delay() const { return mDelay; }
  void set_delay(float seconds) { mDelay = seconds > 0 ? seconds : 0; }
  float duration() const { return mDuration; }
  void set_duration(float seconds) { mDuration = seconds > 0 ? seconds : 0; }
  double span() const { return static_cast<double>(mDelay) + mDuration; }
  Ease ease() const { return mEase; }
  void set_ease(Ease ease) { mEase = ease; }
  void set_onComplete(std::function<void()> fn) { mOnComplete = std::move(fn); }

  // Top-level clock: which engine time drives it and the reading of both at creation.
  bool unscaledTime() const { return mUnscaled; }
  void set_unscaledTime(bool unscaled) { mUnscaled = unscaled; }
  void StampStart(double scaledNow, double unscaledNow) {
    mScaledStart = scaledNow;
    mUnscaledStart = unscaledNow;
  }
  double Elapsed(double scaledNow, double unscaledNow) const {
    return mUnscaled ? unscaledNow - mUnscaledStart : scaledNow - mScaledStart;
  }
  // Set when a sequence takes the tween over; the service then lets go of it.
  bool inSequence() const { return mInSequence; }
  void set_inSequence() { mInSequence = true; }

 protected:
  // Called once, when the delay has passed, before the first Render.
  virtual void Startup() {}
  // Shows the tween at local seconds after its delay, 0 <= local <= duration.
  virtual void Render(double /*local*/) {}
  bool killed() const { return mState == State::Killed; }

 private:
  State mState = State::Waiting;
  Ref<Object> mTarget;
  bool mHasTarget = false;
  float mDelay = 0;
  float mDuration = 0;
  Ease mEase = Ease::Linear;
  bool mUnscaled = false;
  bool mInSequence = false;
  double mScaledStart = 0;
  double mUnscaledStart = 0;
  std::function<void()> mOnComplete;
};

}  // namespace engine
