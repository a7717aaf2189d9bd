/*
 * Keeps a behaviour's enabled flag in step with its object's active state and passes routines,
 * timed calls and list changes to the Engine singleton. The hooks run through Engine::Guard, after
 * the new state is stored.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return mOwner ? mOwner->transform() : nullptr; }

bool Component::IsActiveAndEnabled() const { return mOwner && mOwner->activeInHierarchy(); }


Behaviour::~Behaviour() = default;

void Behaviour::set_enabled(bool enabled) {
  if (mEnabled == enabled) return;
  mEnabled = enabled;
  SceneObject* owner = sceneObject();
  // Before Awake, without an owner or once destruction is requested, only the flag changes and no
  // hook runs.
  if (!owner || !awoken() || IsDestroyRequested()) return;
  bool active = mEnabled && owner->activeInHierarchy();
  // On an inactive object, enabling leaves the effective state false, so OnEnable does not run
  // here.
  if (active == mActiveAndEnabled) return;
  mActiveAndEnabled = active;
  Engine::Get().OnBehaviourActiveChanged(this, active);
  if (active) {
    Engine::Guard(this, "OnEnable", [this] { OnEnable(); });
    // Start is queued only until it has run, so enabling again later does not repeat it.
    if (!mStarted) Engine::Get().QueueStart(this);
  } else {
    Engine::Guard(this, "OnDisable", [this] { OnDisable(); });
  }
}

void Behaviour::Update() {
  // The flag is set before the engine is told, so it is already visible when the engine handles
  // the change.
  mSkipUpdate = true;
  Engine::Get().OnBehaviourActiveChanged(this, mActiveAndEnabled);
}

void Behaviour::LateUpdate() {
  mSkipLateUpdate = true;
  Engine::Get().OnBehaviourActiveChanged(this, mActiveAndEnabled);
}

RoutineId Behaviour::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { Engine::Get().StopRoutine(id); }
void Behaviour::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

InvokeId Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
  return Engine::Get().AddInvoke(this, std::move(fn), delay, rate);
}
void Behaviour::CancelInvoke(InvokeId id) { Engine::Get().CancelInvoke(id); }
void Behaviour::CancelInvoke() { Engine::Get().CancelInvokesOf(this); }

}  // namespace engine
