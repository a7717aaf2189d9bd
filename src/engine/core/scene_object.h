// A node of the object tree: a name, a tag, an active flag, a transform (a UiRect for UI
// objects) and components in order of addition. Scene objects are owned by the engine;
// everyone else holds Ref<SceneObject>.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/ui_rect.h"

namespace engine {

class SceneObject final : public Object {
 public:
  // Creates an active object under parent (a root when null). With ui the transform is a UiRect.
  static SceneObject* Create(std::string name, Transform* parent = nullptr, bool ui = false);
  ~SceneObject() override;
  const char* TypeName() const override { return "SceneObject"; }

  Transform* transform() const { return mTransform; }
  // The UiRect of a UI object, null otherwise.
  UiRect* rect() const { return mTransform->AsRect(); }

  const std::string& tag() const { return mTag; }
  void set_tag(std::string tag) { mTag = std::move(tag); }
  int layer() const { return mLayer; }
  void set_layer(int layer) { mLayer = layer; }

  bool activeSelf() const { return mActiveSelf; }
  bool activeInHierarchy() const { return mActiveInHierarchy; }
  void SetActive(bool active);

  // Adds a component and runs its creation step (awake, then enable when active) before returning.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Adds a component made elsewhere (the component registry's factories).
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : mComponents)
      if (!c->IsDestroyRequested())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : mComponents)
      if (!c->IsDestroyRequested())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : mTransform->children())
      if (auto* t = child->sceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->mTransform->parent() ? o->mTransform->parent()->sceneObject() : nullptr)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

 private:
  friend class Engine;
  friend class Transform;
  SceneObject(std::string name, bool ui);
  void Attach(std::unique_ptr<Component> component);
  // Recomputes activeInHierarchy below this object and runs enable/disable steps.
  void PropagateActive(bool parentActive);
  void RemoveComponent(Component* component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : mTransform->children()) child->sceneObject()->CollectInChildren<T>(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> mComponents;
  Transform* mTransform = nullptr;
  std::string mTag;
  int mLayer = 0;
  bool mActiveSelf = true;
  bool mActiveInHierarchy = true;
  bool mKeepAcrossLoads = false;
  size_t mEngineSlot = 0;
};

}  // namespace engine
