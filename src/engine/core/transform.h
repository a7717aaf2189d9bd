// Placement in the object tree: parent, ordered children, local position, scale and
// rotation about z (the engine is 2D). World values are composed through the parents.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class UiRect;

class Transform : public Component {
 public:
  const char* TypeName() const override { return "Transform"; }

  Transform* parent() const { return mParent; }
  // Reparents; with worldPositionStays the world position is kept, else the local placement.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(mChildren.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return mChildren; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;

  // Child at a "/"-separated path of names relative to this transform; null when absent.
  Transform* Find(std::string_view path) const;

  virtual Vector3 localPosition() const { return mLocalPosition; }
  virtual void set_localPosition(Vector3 p) { mLocalPosition = p; }
  Vector3 localScale() const { return mLocalScale; }
  void set_localScale(Vector3 s) { mLocalScale = s; }
  // Rotation about z in degrees.
  float localRotation() const { return mLocalRotation; }
  void set_localRotation(float degrees) { mLocalRotation = degrees; }

  Vector3 position() const;
  void set_position(Vector3 world);
  Vector3 lossyScale() const;
  float rotation() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  bool IsRect() const { return mIsRect; }
  UiRect* AsRect();

 protected:
  explicit Transform(bool isRect = false) : mIsRect(isRect) {}

 private:
  friend class SceneObject;
  friend class Engine;
  Transform* mParent = nullptr;
  std::vector<Transform*> mChildren;
  Vector3 mLocalPosition;
  Vector3 mLocalScale = Vector3::one();
  float mLocalRotation = 0;
  bool mIsRect;
};

}  // namespace engine
