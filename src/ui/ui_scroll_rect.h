// UIScrollRect: the engine's scroll view with a script entry that sets the normalised
// position on one axis and measures the bounds again at once.
#pragma once

#include "engine/ui/scroll_rect.h"

namespace host {

class UIScrollRect : public engine::ScrollRect {
 public:
  const char* TypeName() const override { return "UIScrollRect"; }

  // axis 0 is horizontal, 1 vertical.
  void SetPosition(float value, int axis);
};

}  // namespace host
