// UIInfiniteScroller: moves its rectangle endlessly, left by speed.x and up by speed.y
// units a second (scaled time), jumping back by its own width or height (as on its first
// frame) once it has moved past one whole size.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ui_rect.h"

namespace host {

class UIInfiniteScroller : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIInfiniteScroller"; }

  void Play() { set_enabled(true); }
  void Stop() { set_enabled(false); }

  engine::Vector2 speed;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::UiRect> mRect;
  engine::Vector2 mSize;
};

}  // namespace host
