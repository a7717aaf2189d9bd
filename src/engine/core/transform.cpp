/*
 * Keeps the parent and child links of the object tree and composes world placement from local
 * values by walking up the parents on each call. Nothing is cached, so a change to an ancestor
 * shows at once in its descendants. A child is listed in its parent's mChildren exactly while
 * mParent points there, and SetParent changes both sides together. Positions are read and written
 * through the virtual localPosition pair, which lets UiRect derive them from its anchors.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"

namespace engine {

namespace {
// Positive angles turn counterclockwise with y up: (1, 0) by 90 degrees gives (0, 1). z passes
// through unchanged.
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

UiRect* Transform::AsRect() { return mIsRect ? static_cast<UiRect*>(this) : nullptr; }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return mChildren[static_cast<size_t>(index)];
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == mParent || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // The world values must be read before the links change, because they are composed through the
  // old parent.
  Vector3 world = position();
  Vector3 worldScale = lossyScale();
  float worldRot = rotation();
  if (mParent) std::erase(mParent->mChildren, this);
  mParent = parent;
  if (parent) parent->mChildren.push_back(this);
  if (worldPositionStays) {
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
    // A zero parent scale cannot be divided out, so the world scale is then taken as the local
    // scale. Otherwise a world scale of 6 under a parent scale of 2 becomes a local 3.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    mLocalScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    mLocalRotation = worldRot - (parent ? parent->rotation() : 0);
    // Needs mParent to be the new parent already, since the world point is converted through it.
    // For a UiRect this ends up as a new anchored position.
    set_position(world);
  }
  // The new parent may differ in active state, so the subtree is re-evaluated after the links and
  // placement are final. A root counts as having an active parent.
  if (auto* owner = sceneObject()) {
    bool parentActive = !parent || parent->sceneObject()->activeInHierarchy();
    owner->PropagateActive(parentActive);
  }
}

int Transform::GetSiblingIndex() const {
  if (!mParent) return 0;
  auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
  return static_cast<int>(it - mParent->mChildren.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!mParent) return;
  auto& list = mParent->mChildren;
  std::erase(list, this);
  // The index counts positions after the removal: in [A, B, C], moving A to 2 gives [B, C, A].
  // SetAsLastSibling passes the old count, 3, which is clamped to 2.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(mParent ? mParent->childCount() : 0); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->mParent) t = t->mParent;
  return t;
}

// A transform counts as a child of itself, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->mParent)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" and "/a/b" both mean "a/b", and an empty path returns
    // this transform. Among siblings of the same name the first in order wins, without
    // backtracking to the others.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : current->mChildren) {
      if (child->sceneObject()->name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotation, then translation; InverseTransformPoint undoes these in reverse order,
  // starting from the outermost parent.
  Vector3 p = Rotate(Scale(local, mLocalScale), mLocalRotation) + localPosition();
  return mParent ? mParent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = mParent ? mParent->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition(), -mLocalRotation);
  // An axis with zero scale has no inverse, so its local coordinate becomes 0 instead of infinity
  // or NaN.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0 : a / b; };
  return {safeDiv(p.x, mLocalScale.x), safeDiv(p.y, mLocalScale.y), safeDiv(p.z, mLocalScale.z)};
}

Vector3 Transform::position() const { return mParent ? mParent->TransformPoint(localPosition()) : localPosition(); }

void Transform::set_position(Vector3 world) {
  set_localPosition(mParent ? mParent->InverseTransformPoint(world) : world);
}

Vector3 Transform::lossyScale() const {
  return mParent ? Scale(mParent->lossyScale(), mLocalScale) : mLocalScale;
}

// Angles are summed without wrapping: 350 under a parent at 20 gives 370.
float Transform::rotation() const { return mLocalRotation + (mParent ? mParent->rotation() : 0); }

}  // namespace engine
