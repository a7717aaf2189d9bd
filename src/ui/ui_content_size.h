// UIContentSize: sizes targetRect to the sum of its listed child rectangles (those whose
// objects are active themselves) plus offsets. With elideFirst the height is at least
// firstHight; with elideWidth the width is set to the children's first.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ui_rect.h"

namespace host {

class UIContentSize : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIContentSize"; }

  void AddRect(engine::UiRect* rect);
  void Caculate();
  // Offsets back to 0 and targetRect back to the one of the first frame.
  void Resetting();

  // The sums as Caculate applies them.
  float Height() const;
  float Width() const;

  engine::Ref<engine::UiRect> startRect;
  engine::Ref<engine::UiRect> targetRect;
  std::vector<engine::Ref<engine::UiRect>> childRect;
  float heigthOffset = 0;
  float widthOffset = 0;
  bool elideWidth = false;
  float firstHight = 0;
  bool elideFirst = false;

 protected:
  void Start() override;
};

}  // namespace host
