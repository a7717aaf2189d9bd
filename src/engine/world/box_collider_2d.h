// A rectangle of `size` centred on the collider's offset, through the object's transform.
#pragma once

#include "engine/world/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  const char* TypeName() const override { return "BoxCollider2D"; }

  Vector2 size() const { return mSize; }
  void set_size(Vector2 size) { mSize = size; }

  Bounds bounds() const override;
  void GetWorldShape(ColliderShape& out) const override;
  bool isAxisAlignedBox() const override;

 private:
  void WorldCorners(Vector2 out[4]) const;
  Vector2 mSize{1, 1};
};

}  // namespace engine
