// Fits the main camera to pixel art on its first frame: one texel of art becomes ppuScale
// screen pixels high, with the orthographic size = screen height / (2 x pixelsPerUnit x
// ppuScale). The size is logged after "######:".
#pragma once

#include "engine/core/component.h"

namespace host {

class UIPixelPerfectCamera final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIPixelPerfectCamera"; }

  int ppuScale = 2;
  int pixelsPerUnit = 32;

 protected:
  void Start() override;
};

}  // namespace host
