// Base of everything the engine hands out by handle: scene objects, components and assets.
//
// Ownership stays with the engine (scenes own scene objects, scene objects own their
// components, the asset store owns assets). Everyone else holds a Ref<T>, a weak handle
// that reads null once the target is destroyed, so no pointer outlives its object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object dies.
struct Anchor {
  Object* target = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return mInstanceId; }
  const std::string& name() const { return mName; }
  void set_name(std::string name) { mName = std::move(name); }

  // Short type name for messages ("SceneObject", "Image", ...).
  virtual const char* TypeName() const { return "Object"; }

  // True once destruction has been requested (deferred) or done.
  bool IsDestroyRequested() const { return mDestroyRequested; }

  const std::shared_ptr<detail::Anchor>& anchor() const { return mAnchor; }

 protected:
  void MarkDestroyRequested() { mDestroyRequested = true; }
  // Handles read null from this point on, even before the memory goes.
  void DetachHandles() { mAnchor->target = nullptr; }

 private:
  friend class Engine;
  friend class SceneObject;
  int mInstanceId;
  std::string mName;
  bool mDestroyRequested = false;
  std::shared_ptr<detail::Anchor> mAnchor;
};

// Weak handle. Get() is null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : mAnchor(target ? target->anchor() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : mAnchor(other.anchor()) {}

  T* Get() const { return mAnchor && mAnchor->target ? static_cast<T*>(mAnchor->target) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  // Checked downcast; null when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(Get())));
  }

  void Reset() { mAnchor.reset(); }
  const std::shared_ptr<detail::Anchor>& anchor() const { return mAnchor; }

 private:
  std::shared_ptr<detail::Anchor> mAnchor;
};

}  // namespace engine
