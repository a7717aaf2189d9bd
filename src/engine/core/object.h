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
#include <utility>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object dies and freed
// with the last handle. Objects and their handles belong to the main thread, so the count
// is a plain integer: copying a handle costs an increment, not a locked instruction.
struct Anchor {
  Object* target = nullptr;
  uint32_t uses = 1;  // the object's own share plus one per handle

  // Shares held: 1 means no handle names the object.
  long use_count() const { return static_cast<long>(uses); }
};

// Out of line: rare, and it keeps the compiler from guessing at frees it cannot rule out.
void FreeAnchor(Anchor* anchor);

inline void Retain(Anchor* anchor) {
  if (anchor) ++anchor->uses;
}
inline void Release(Anchor* anchor) {
  if (anchor && --anchor->uses == 0) FreeAnchor(anchor);
}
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

  const detail::Anchor& anchor() const { return *mAnchor; }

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
  detail::Anchor* mAnchor;
  template <class T>
  friend class Ref;
};

// Weak handle. Get() is null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : mAnchor(target ? static_cast<const Object*>(target)->mAnchor : nullptr) { detail::Retain(mAnchor); }
  Ref(const Ref& other) : mAnchor(other.mAnchor) { detail::Retain(mAnchor); }
  Ref(Ref&& other) noexcept : mAnchor(std::exchange(other.mAnchor, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : mAnchor(other.mAnchor) {
    detail::Retain(mAnchor);
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(Ref<U>&& other) noexcept : mAnchor(std::exchange(other.mAnchor, nullptr)) {}
  ~Ref() { detail::Release(mAnchor); }

  Ref& operator=(const Ref& other) {
    // Same target: nothing to count.
    if (mAnchor != other.mAnchor) {
      detail::Retain(other.mAnchor);
      detail::Release(std::exchange(mAnchor, other.mAnchor));
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) detail::Release(std::exchange(mAnchor, std::exchange(other.mAnchor, nullptr)));
    return *this;
  }

  T* Get() const { return mAnchor && mAnchor->target ? static_cast<T*>(mAnchor->target) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  // True when both name the same object, destroyed or not; touches no object.
  bool SameTarget(const Ref& o) const { return mAnchor == o.mAnchor; }

  // Checked downcast; null when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(Get())));
  }

  void Reset() { detail::Release(std::exchange(mAnchor, nullptr)); }

 private:
  template <class U>
  friend class Ref;
  detail::Anchor* mAnchor = nullptr;
};

}  // namespace engine
