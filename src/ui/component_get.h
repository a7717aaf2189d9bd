// The lookup behind the widgets' static Get family: the component T of the object that a
// target names (the object itself, its transform or any of its components), added first
// when the object has none. Null for a null target.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace host {

template <class T>
T* GetOrAddComponent(engine::SceneObject* go) {
  if (!go) return nullptr;
  if (T* existing = go->GetComponent<T>()) return existing;
  return go->AddComponent<T>();
}

template <class T>
T* GetOrAddComponent(engine::Component* target) {
  return target ? GetOrAddComponent<T>(target->sceneObject()) : nullptr;
}

}  // namespace host
