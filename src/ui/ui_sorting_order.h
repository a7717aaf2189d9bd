// Draws an object just above the canvas it sits in: on its first frame its own canvas
// overrides sorting with the order of the nearest canvas above it plus orderInParent, or,
// without a canvas of its own, the renderers of the object and its active children take
// that order.
#pragma once

#include "engine/core/component.h"

namespace host {

class UISortingOrder final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UISortingOrder"; }

  int orderInParent = 1;

  // Also the editor's reset.
  void Reset() { Apply(); }

 protected:
  void Start() override { Apply(); }

 private:
  void Apply();
};

}  // namespace host
