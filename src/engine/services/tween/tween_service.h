// The tween service: makes tweens and moves them once per frame.
//
// Driving: the first tween made while an engine runs registers one frame hook at
// FrameStage::AfterUpdate (after the behaviours' Update), so no component is needed. The
// hook lives as long as that engine; when a new engine starts, tweens left from the old
// one are dropped and the hook is registered on the new engine.
//
// Timing: a tween's clock starts when it is made; each frame it is placed at the engine's
// time since then (scaled, or unscaled with SetUnscaledTime), so on a manual clock a fade
// over 0.5 s made before a 0.25 s frame shows its middle value after that frame and its
// end value exactly at 0.5 s. A tween made during a frame's Update is first moved on the
// next frame. The default ease is Linear.
//
// Callbacks may make, kill and complete tweens: tweens made in a callback start moving on
// the next frame, and a tween killed during the frame is not moved again. A tween whose
// target object is destroyed is killed silently (no completion).
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/services/tween/sequence.h"
#include "engine/services/tween/tween.h"
#include "engine/services/tween/value_tween_core.h"

namespace engine {

class Engine;
class Transform;
class UiRect;

class TweenService {
 public:
  static TweenService& Instance();

  // A tween of any value through a getter and a setter, bound to target (may be null).
  template <class T>
  static Tween To(Object* target, std::function<T()> getter, std::function<void(T)> setter, T endValue,
                  float duration) {
    auto core = std::make_shared<ValueTweenCore<T>>(std::move(getter), std::move(setter), std::move(endValue));
    core->set_target(target);
    core->set_duration(duration);
    return Tween(Instance().Add(core));
  }
  // An alpha fade through the target's own alpha accessors (canvas group, image, renderer).
  static Tween Fade(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                    float endAlpha, float duration);
  // Moves of a UI rectangle's anchored position (both axes, or one).
  static Tween AnchorPos(UiRect* rect, Vector2 endValue, float duration);
  static Tween AnchorPosX(UiRect* rect, float endX, float duration);
  static Tween AnchorPosY(UiRect* rect, float endY, float duration);
  static Tween LocalMove(Transform* transform, Vector3 endValue, float duration);
  // Calls fn once after delay seconds.
  static Tween DelayedCall(float delay, std::function<void()> fn);
  static Sequence NewSequence();

  // Kills the top-level tweens and sequences bound to target; returns how many.
  static int Kill(const Object* target, bool complete = false);
  static void KillAll(bool complete = false);
  // Tweens and sequences waiting or playing (children of sequences not counted).
  static int ActiveCount();

  // One frame: run by the frame hook.
  void Update();

 private:
  TweenService() = default;
  // Schedules a new tween (inert, with a warning, when no engine runs).
  std::shared_ptr<TweenCore> Add(std::shared_ptr<TweenCore> core);
  void EnsureHook(Engine& engine);
  void DropStale();

  std::vector<std::shared_ptr<TweenCore>> mActive;
  std::weak_ptr<void> mHookToken;
};

}  // namespace engine
