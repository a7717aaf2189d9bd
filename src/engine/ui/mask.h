// Clips the objects below it to its rectangle; for hit tests, a point outside the mask's
// rectangle hits nothing below it. Nothing is drawn here, so the flag is all there is.
#pragma once

#include "engine/core/component.h"

namespace engine {

class Mask : public Behaviour {
 public:
  const char* TypeName() const override { return "Mask"; }
  bool showMaskGraphic() const { return mShowMaskGraphic; }
  void set_showMaskGraphic(bool on) { mShowMaskGraphic = on; }


 private:
  bool mShowMaskGraphic = true;
};

}  // namespace engine
