#include "engine/services/tween/tween_core.h"

namespace engine {

void TweenCore::set_target(Object* target) {
  mTarget = Ref<Object>(target);
  mHasTarget = target != nullptr;
}

bool TweenCore::TargetLost() const { return mHasTarget && !mTarget; }

void TweenCore::Goto(double t) {
  if (!IsAlive()) return;
  if (TargetLost()) {
    mState = State::Killed;
    return;
  }
  double local = t - mDelay;
  if (local < -kTimeEpsilon) return;
  local = local > 0 ? local : 0;
  if (mState == State::Waiting) {
    mState = State::Playing;
    Startup();
    if (!IsAlive()) return;
  }
  const bool done = local >= mDuration - kTimeEpsilon;
  Render(done ? mDuration : local);
  if (!IsAlive() || !done) return;  // a callback inside Render may have killed it
  mState = State::Completed;
  // Released before the call: the captures go with the tween's end, and a callback that
  // sets a new completion on this finished tween changes nothing.
  const std::function<void()> fn = std::move(mOnComplete);
  mOnComplete = nullptr;
  if (fn) fn();
}

void TweenCore::Kill(bool complete) {
  if (!IsAlive()) return;
  if (complete) Goto(span());
  mState = State::Killed;
  mOnComplete = nullptr;
}

}  // namespace engine
