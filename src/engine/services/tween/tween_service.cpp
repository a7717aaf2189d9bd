/*
 * Creates tweens, keeps the running ones in one list and advances them once per frame from an
 * AfterUpdate hook on the engine. Add stamps a new record with the current clocks, Update turns
 * the time since then into a Goto call, and finished records leave the list after the pass.
 * Records taken over by a sequence leave it too, since the sequence drives them. The factory
 * methods return weak handles, so the list is what keeps a top-level tween alive.
 */
#include "engine/services/tween/tween_service.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/ui_rect.h"

namespace engine {

TweenService& TweenService::Instance() {
  static TweenService service;
  return service;
}

void TweenService::DropStale() {
  // The hook (and with it the token) is dropped when its engine goes; what was made under
  // that engine has nothing left to drive it.
  if (mHookToken.expired()) mActive.clear();
}

void TweenService::EnsureHook(Engine& engine) {
  if (!mHookToken.expired()) return;
  // Records left from an earlier engine must go before the new token is stored; afterwards they
  // would no longer count as stale and would be driven by a clock they were not stamped with.
  DropStale();
  // The hook's lambda holds the only lasting strong reference, so mHookToken expires exactly when
  // the hook is destroyed.
  auto token = std::make_shared<int>(0);
  mHookToken = token;
  engine.AddStageHook(FrameStage::AfterUpdate, [token] { TweenService::Instance().Update(); });
}

std::shared_ptr<TweenCore> TweenService::Add(std::shared_ptr<TweenCore> core) {
  Engine* engine = Engine::TryGet();
  if (!engine) {
    Log::Warning("Tween not started: no engine is running");
    // The record is not listed here, so once the caller's own reference goes, the handle made from
    // it is inactive.
    return core;
  }
  EnsureHook(*engine);
  // Both clocks are stamped because SetUnscaledTime may switch the time kind after the tween has
  // been added.
  core->StampStart(engine->time().time, engine->time().unscaledTime);
  mActive.push_back(core);
  return core;
}

void TweenService::Update() {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  const double scaledNow = engine->time().time;
  const double unscaledNow = engine->time().unscaledTime;
  // Tweens made by callbacks land past `count` and wait for the next frame.
  const size_t count = mActive.size();
  for (size_t i = 0; i < count; ++i) {
    // A callback may add tweens and reallocate mActive, so the loop uses an index and holds its
    // own reference to the record.
    const std::shared_ptr<TweenCore> core = mActive[i];
    if (!core->IsAlive() || core->inSequence()) continue;
    const double t = core->Elapsed(scaledNow, unscaledNow);
    // A tween made at this same clock reading has t = 0 and stays Waiting, so it can still be
    // configured or put in a sequence.
    if (t > 0) core->Goto(t);
  }
  // Erasing only after the loop keeps the indices valid while callbacks run.
  std::erase_if(mActive, [](const std::shared_ptr<TweenCore>& c) { return !c->IsAlive() || c->inSequence(); });
}

Tween TweenService::Fade(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                         float endAlpha, float duration) {
  return To<float>(target, std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

Tween TweenService::AnchorPos(UiRect* rect, Vector2 endValue, float duration) {
  // The lambdas test the Ref on each call, so with a null or destroyed rect the getter returns
  // zero and the setter does nothing.
  Ref<UiRect> ref(rect);
  return To<Vector2>(
      rect, [ref] { return ref ? ref->anchoredPosition() : Vector2{}; },
      [ref](Vector2 v) {
        if (ref) ref->set_anchoredPosition(v);
      },
      endValue, duration);
}

Tween TweenService::AnchorPosX(UiRect* rect, float endX, float duration) {
  Ref<UiRect> ref(rect);
  return To<float>(
      rect, [ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
      [ref](float x) {
        // The current y is written back, so an AnchorPosY tween can run on the same rect at the
        // same time.
        if (ref) ref->set_anchoredPosition({x, ref->anchoredPosition().y});
      },
      endX, duration);
}

Tween TweenService::AnchorPosY(UiRect* rect, float endY, float duration) {
  Ref<UiRect> ref(rect);
  return To<float>(
      rect, [ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
      [ref](float y) {
        if (ref) ref->set_anchoredPosition({ref->anchoredPosition().x, y});
      },
      endY, duration);
}

Tween TweenService::LocalMove(Transform* transform, Vector3 endValue, float duration) {
  Ref<Transform> ref(transform);
  return To<Vector3>(
      transform, [ref] { return ref ? ref->localPosition() : Vector3{}; },
      [ref](Vector3 v) {
        if (ref) ref->set_localPosition(v);
      },
      endValue, duration);
}

Tween TweenService::DelayedCall(float delay, std::function<void()> fn) {
  // With duration 0 the first Goto past the delay also completes it: for delay 2, t = 2.01 gives
  // local 0.01, which is already the end.
  auto core = std::make_shared<TweenCore>();
  core->set_delay(delay);
  core->set_onComplete(std::move(fn));
  return Tween(Instance().Add(core));
}

Sequence TweenService::NewSequence() {
  auto core = std::make_shared<SequenceCore>();
  // The sequence is live at once with duration 0. Add its children before the first Update that
  // sees time pass, because that one starts it, and an empty sequence completes there.
  Instance().Add(core);
  return Sequence(core);
}

int TweenService::Kill(const Object* target, bool complete) {
  // Records without a target, such as delayed calls, hold null and would otherwise match.
  if (!target) return 0;
  Instance().DropStale();
  // Snapshot: a completion may make or kill tweens.
  const std::vector<std::shared_ptr<TweenCore>> active = Instance().mActive;
  int killed = 0;
  for (const auto& core : active)
    if (core->IsAlive() && !core->inSequence() && core->target() == target) {
      core->Kill(complete);
      ++killed;
    }
  return killed;
}

void TweenService::KillAll(bool complete) {
  Instance().DropStale();
  // Tweens made by completions during this loop are not in the copy and keep running.
  const std::vector<std::shared_ptr<TweenCore>> active = Instance().mActive;
  for (const auto& core : active)
    if (!core->inSequence()) core->Kill(complete);
}

int TweenService::ActiveCount() {
  Instance().DropStale();
  const auto& active = Instance().mActive;
  return static_cast<int>(std::count_if(active.begin(), active.end(), [](const auto& c) {
    // Finished or taken-over records stay listed until the next Update erases them, so they are
    // filtered out here.
    return c->IsAlive() && !c->inSequence();
  }));
}

}  // namespace engine
