// Base of the 2D colliders. While enabled on an active object a collider takes part in
// trigger detection (Physics2D): a pair of overlapping colliders on two objects, at least
// one of them a trigger, is reported to the ITriggerHandler2D behaviours of both objects.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/world/bounds.h"
#include "engine/world/collider_shape.h"

namespace engine {

class Collider2D : public Behaviour {
 public:
  const char* TypeName() const override { return "Collider2D"; }

  bool isTrigger() const { return mIsTrigger; }
  void set_isTrigger(bool trigger) { mIsTrigger = trigger; }
  // Shift of the shape in the object's local space.
  Vector2 offset() const { return mOffset; }
  void set_offset(Vector2 offset) { mOffset = offset; }

  // The shape's box in world space.
  virtual Bounds bounds() const = 0;
  // Replaces out with the shape in world space.
  virtual void GetWorldShape(ColliderShape& out) const = 0;
  // True when the world shape is exactly its bounds (an unrotated box).
  virtual bool isAxisAlignedBox() const { return false; }

  bool OverlapPoint(Vector2 world) const;
  // True when the two shapes share some area (touching edges do not count).
  bool Overlaps(const Collider2D& other) const;

 protected:
  Collider2D() = default;
  void OnEnable() final;
  void OnDisable() final;
  // Local point of the shape to world space through the object's transform.
  Vector2 ToWorld(Vector2 local) const;

 private:
  bool mIsTrigger = false;
  Vector2 mOffset;
};

}  // namespace engine
