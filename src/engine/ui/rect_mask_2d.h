// Clips the objects below it to its rectangle, without a graphic; hit tests treat it like
// a Mask.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask2D : public Behaviour {
 public:
  const char* TypeName() const override { return "RectMask2D"; }
};

}  // namespace engine
