// Keeps a virtual camera's view inside a 2D collider's box: the view (half height the
// lens size, half width that times the aspect) is moved back inside the box of the
// bounding shape in world space. Along an axis where the view is wider than the box it
// is centred on the box. Exact for an unrotated box collider; a polygon confines by its
// box.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider2D;

class Confiner2D : public Behaviour {
 public:
  const char* TypeName() const override { return "Confiner2D"; }

  Ref<Collider2D> boundingShape2D() const { return mBoundingShape2D; }
  void set_boundingShape2D(Ref<Collider2D> shape) { mBoundingShape2D = std::move(shape); }

  // The member behind `boundingShape2D`, for the component registry (a reference into the
  // object tree is resolved after the whole tree is built, so it is stored through the member).
  static Ref<Collider2D> Confiner2D::*boundingShape2DMember() { return &Confiner2D::mBoundingShape2D; }

  // The camera position moved so its view stays inside; unchanged without a shape.
  Vector3 Confine(Vector3 position, float orthographicSize, float aspect) const;

 private:
  Ref<Collider2D> mBoundingShape2D;
};

}  // namespace engine
