/*
 * Builds a timeline of child tweens and plays it by handing each child its own local time. Every
 * way of adding a child or callback goes through Place, which is where the start time, the total
 * duration and the ownership mark are kept in step. Startup then sorts the children once, and
 * Render relies on that order on each frame.
 */
#include "engine/services/tween/sequence_core.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

bool SequenceCore::CanEdit() const {
  if (state() == State::Waiting) return true;
  Log::Warning("A sequence cannot change once it has started");
  return false;
}

bool SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& child) {
  if (!CanEdit()) return false;
  if (!child || child.get() == this || child->inSequence() || child->state() != State::Waiting) {
    Log::Warning("Tween not added to the sequence: it is missing, started or already in a sequence");
    return false;
  }
  at = std::max(0.0, at);
  // The mark makes the service stop driving the child and drop it from its list; from here the
  // sequence moves it.
  child->set_inSequence();
  mChildren.push_back({at, child});
  mLastStart = at;
  // A child at 1 s with delay 0.5 and duration 2 ends at 3.5 s; a shorter one inserted earlier
  // leaves the duration unchanged.
  set_duration(static_cast<float>(std::max<double>(duration(), at + child->span())));
  return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& child) { return Place(duration(), child); }

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& child) { return Place(mLastStart, child); }

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& child) { return Place(at, child); }

bool SequenceCore::AppendInterval(float seconds) {
  if (!CanEdit()) return false;
  // mLastStart stays put, so a Join after an interval still lines up with the last child, while
  // the next Append starts after the gap.
  set_duration(duration() + std::max(0.0f, seconds));
  return true;
}

bool SequenceCore::AppendCallback(std::function<void()> fn) { return InsertCallback(duration(), std::move(fn)); }

bool SequenceCore::InsertCallback(double at, std::function<void()> fn) {
  auto callback = std::make_shared<TweenCore>();
  callback->set_onComplete(std::move(fn));
  return Place(at, callback);
}

bool SequenceCore::TargetLost() const {
  if (TweenCore::TargetLost()) return true;
  for (const Child& c : mChildren)
    if (c.tween->TargetLost()) return true;
  return false;
}

void SequenceCore::Startup() {
  // No child can be added once the state has left Waiting, so this order holds for the whole run.
  std::stable_sort(mChildren.begin(), mChildren.end(), [](const Child& a, const Child& b) { return a.at < b.at; });
}

void SequenceCore::Render(double local) {
  for (size_t i = 0; i < mChildren.size(); ++i) {
    // The tolerance matches the one in Goto: a child at 1 s is started at local 0.9999995, where
    // Goto clamps its time to 0.
    if (local < mChildren[i].at - kTimeEpsilon) break;  // sorted: the rest start later
    const std::shared_ptr<TweenCore> child = mChildren[i].tween;
    // Children that have already completed ignore this call, so starting from the first child each
    // frame does not replay them.
    child->Goto(local - mChildren[i].at);
    if (!IsAlive()) return;  // a child's callback killed the sequence
    // Goto checked all targets before Render, so this catches one destroyed since, for example by
    // an earlier child's callback.
    if (child->TargetLost()) {
      Kill(false);
      return;
    }
  }
}

}  // namespace engine
