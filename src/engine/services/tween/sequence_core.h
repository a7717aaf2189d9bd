// The record of a sequence: child tweens placed on one timeline. Append puts a child at
// the current end, Join at the start of the child placed last, Insert at a given time;
// intervals lengthen the timeline and callbacks are zero-length children. A child's place
// covers its own delay and duration as they were when it was added.
//
// Children run in order of their start time (ties in order of addition), so children that
// tween the same value one after the other read each other's end values even when one
// long frame passes several of them. The sequence completes when its timeline ends, after
// its last child. When any child's target is destroyed the whole sequence is killed
// silently. Children can only be added before the sequence starts.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/services/tween/tween_core.h"

namespace engine {

class SequenceCore : public TweenCore {
 public:
  // False (and a warning) when the child is null, already started, in a sequence, or this
  // sequence has started.
  bool Append(const std::shared_ptr<TweenCore>& child);
  bool Join(const std::shared_ptr<TweenCore>& child);
  bool Insert(double at, const std::shared_ptr<TweenCore>& child);
  bool AppendInterval(float seconds);
  bool AppendCallback(std::function<void()> fn);
  bool InsertCallback(double at, std::function<void()> fn);

  bool TargetLost() const override;

 protected:
  void Startup() override;
  void Render(double local) override;

 private:
  struct Child {
    double at;
    std::shared_ptr<TweenCore> tween;
  };
  bool Place(double at, const std::shared_ptr<TweenCore>& child);
  bool CanEdit() const;

  std::vector<Child> mChildren;
  double mLastStart = 0;
};

}  // namespace engine
