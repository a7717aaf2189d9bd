// A handle to a tween made by the tween service. It holds the tween weakly: once the
// tween has completed or been killed every call is harmless and IsActive() is false.
// Settings return the handle so they chain:
//
//   TweenService::Fade(group, getAlpha, setAlpha, 0.0f, 0.5f).SetDelay(2).OnComplete(done);
//
// Set the delay, ease and time kind before the tween starts (and before adding it to a
// sequence, which takes its span as it is then).
#pragma once

#include <functional>
#include <memory>

#include "engine/services/tween/ease.h"
#include "engine/services/tween/tween_core.h"

namespace engine {

class Tween {
 public:
  Tween() = default;
  explicit Tween(const std::shared_ptr<TweenCore>& core) : mCore(core) {}

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Driven by unscaled (real) time instead of scaled time; inside a sequence the
  // sequence's time kind counts.
  Tween& SetUnscaledTime(bool unscaled = true);
  Tween& OnComplete(std::function<void()> fn);

  // Stops it; with complete, it jumps to its end and its completion fires first.
  void Kill(bool complete = false);
  // Waiting for its delay or playing; false once it has completed or been killed.
  bool IsActive() const;
  float duration() const;

  std::shared_ptr<TweenCore> core() const { return mCore.lock(); }

 private:
  std::weak_ptr<TweenCore> mCore;
};

}  // namespace engine
