/*
 * Creates scene objects and drives the wake-up and sleep callbacks of their components. Create
 * hands each object to the engine, and the object owns its components, the transform first. Attach
 * wakes a component at once on an active object; otherwise PropagateActive does so when the object
 * first becomes active. Both go in the order Awake, OnEnable, queued start, and use per-component
 * flags so that a step is not repeated.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

namespace {
class PlainTransform final : public Transform {
 public:
  PlainTransform() : Transform(false) {}
};
}  // namespace

SceneObject::SceneObject(std::string name, bool ui) : Object(std::move(name)) {
  std::unique_ptr<Transform> t;
  if (ui)
    t = std::make_unique<UiRect>();
  else
    t = std::make_unique<PlainTransform>();
  t->mOwner = this;
  // The transform skips Attach, so its fields are set by hand; marked awake, it gets no Awake call
  // from PropagateActive.
  t->mAwoken = true;
  mTransform = t.get();
  mComponents.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent, bool ui) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), ui));
  SceneObject* raw = owned.get();
  Engine::Get().RegisterObject(std::move(owned));
  if (parent) {
    raw->mTransform->SetParent(parent, false);
  }
  return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->mOwner = this;
  mComponents.push_back(std::move(component));
  if (!mActiveInHierarchy) return;  // the creation step waits for the first activation
  c->mAwoken = true;
  Engine::Guard(c, "Awake", [c] { c->Awake(); });
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    // Awake may have disabled the component, deactivated the object or asked for destruction, so
    // each is tested again. mActiveAndEnabled is set before OnEnable so that nested calls do not
    // enable it twice.
    if (b->mEnabled && mActiveInHierarchy && !b->IsDestroyRequested() && !b->mActiveAndEnabled) {
      b->mActiveAndEnabled = true;
      Engine::Get().OnBehaviourActiveChanged(b, true);
      Engine::Guard(b, "OnEnable", [b] { b->OnEnable(); });
      if (!b->mStarted) Engine::Get().QueueStart(b);
    }
  }
}

void SceneObject::SetActive(bool active) {
  if (mActiveSelf == active) return;
  mActiveSelf = active;
  Transform* p = mTransform->parent();
  PropagateActive(!p || p->sceneObject()->activeInHierarchy());
}

void SceneObject::PropagateActive(bool parentActive) {
  bool now = parentActive && mActiveSelf;
  if (now == mActiveInHierarchy) return;
  mActiveInHierarchy = now;
  Engine& eng = Engine::Get();
  // Components added by a callback lie past count and are left to Attach, which sees the new
  // active state. The second bound covers removals, and indexing survives the vector growing.
  size_t count = mComponents.size();
  for (size_t i = 0; i < count && i < mComponents.size(); ++i) {
    Component* c = mComponents[i].get();
    if (c->IsDestroyRequested()) continue;
    if (now) {
      if (!mActiveInHierarchy) break;  // a callback deactivated us again
      if (!c->mAwoken) {
        c->mAwoken = true;
        Engine::Guard(c, "Awake", [c] { c->Awake(); });
      }
      auto* b = dynamic_cast<Behaviour*>(c);
      if (b && b->mEnabled && !b->mActiveAndEnabled && mActiveInHierarchy) {
        b->mActiveAndEnabled = true;
        eng.OnBehaviourActiveChanged(b, true);
        Engine::Guard(b, "OnEnable", [b] { b->OnEnable(); });
        if (!b->mStarted) eng.QueueStart(b);
      }
    } else {
      auto* b = dynamic_cast<Behaviour*>(c);
      if (b && b->mActiveAndEnabled) {
        b->mActiveAndEnabled = false;
        eng.OnBehaviourActiveChanged(b, false);
        eng.StopRoutinesOf(b);
        Engine::Guard(b, "OnDisable", [b] { b->OnDisable(); });
      }
    }
  }
  // Children may be reparented by callbacks; walk a snapshot and re-check each.
  auto children = mTransform->children();
  // Passes the member rather than now, because a callback may have changed it since.
  for (Transform* child : children)
    if (child->parent() == mTransform) child->sceneObject()->PropagateActive(mActiveInHierarchy);
}

void SceneObject::RemoveComponent(Component* component) {
  auto it = std::find_if(mComponents.begin(), mComponents.end(), [&](auto& p) { return p.get() == component; });
  // Erasing the entry also deletes the component, so the pointer is dead afterwards.
  if (it != mComponents.end()) mComponents.erase(it);
}

}  // namespace engine
