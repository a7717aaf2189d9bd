// Corrects an object for screens of another shape than the 9 : 16 portrait reference: on
// its first frame, with a = width / height of the layer manager's screen size, the local
// scale becomes 0.5625 / a on x and y. Wider screens shrink the object, narrower ones
// enlarge it.
#pragma once

#include "engine/core/component.h"

namespace host {

class UIScreenAdjustor final : public engine::Behaviour {
 public:
  static constexpr float kReferenceAspect = 0.5625f;

  const char* TypeName() const override { return "UIScreenAdjustor"; }

 protected:
  void Start() override;
};

}  // namespace host
