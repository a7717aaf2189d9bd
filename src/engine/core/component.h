// Components and behaviours: the one lifecycle every component follows.
//
//   AddComponent  -> Awake (once, when the object is first active) -> OnEnable
//   first frame   -> Start (once, before the first Update)
//   every frame   -> Update, LateUpdate (while active and enabled)
//   disable       -> OnDisable          destroy -> OnDisable (if enabled) -> OnDestroy
//
// An exception escaping any of these steps is logged as an error and ends that step only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace engine {

class SceneObject;
class Transform;
class Routine;
class Engine;

class Component : public Object {
 public:
  ~Component() override;
  const char* TypeName() const override { return "Component"; }

  SceneObject* sceneObject() const { return mOwner; }
  Transform* transform() const;
  // True for behaviours that are enabled on an object active in the hierarchy.
  virtual bool IsActiveAndEnabled() const;

 protected:
  Component() = default;
  // Lifecycle hooks; components that need none leave them.
  virtual void Awake() {}
  virtual void OnDestroy() {}
  bool awoken() const { return mAwoken; }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* mOwner = nullptr;
  bool mAwoken = false;
};

using RoutineId = uint64_t;
using InvokeId = uint64_t;

class Behaviour : public Component {
 public:
  ~Behaviour() override;
  const char* TypeName() const override { return "Behaviour"; }

  bool enabled() const { return mEnabled; }
  void set_enabled(bool enabled);
  bool IsActiveAndEnabled() const override { return mActiveAndEnabled; }

  // Starts a routine owned by this behaviour; it runs at once up to its first wait.
  // It stops when this behaviour is destroyed or its object deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls fn after delay seconds and then every rate seconds (scaled time); rate <= 0 calls once.
  InvokeId InvokeRepeating(std::function<void()> fn, float delay, float rate);
  InvokeId Invoke(std::function<void()> fn, float delay) { return InvokeRepeating(std::move(fn), delay, 0); }
  void CancelInvoke(InvokeId id);
  void CancelInvoke();

 protected:
  Behaviour() = default;
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // Behaviours that do not override these are dropped from the per-frame lists the
  // first time the empty base runs (so an override must not call the base).
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class SceneObject;
  friend class Engine;
  bool mEnabled = true;
  bool mActiveAndEnabled = false;
  bool mStarted = false;
  bool mStartQueued = false;
  int32_t mUpdateSlot = -1;
  int32_t mLateSlot = -1;
  bool mSkipUpdate = false;
  bool mSkipLateUpdate = false;
};

}  // namespace engine
