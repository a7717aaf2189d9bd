// Easing curves: map the linear progress t in [0, 1] of a tween to the eased progress.
// Every curve gives 0 at t = 0 and 1 at t = 1; the "Back" curves overshoot in between.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};

float EaseValue(Ease ease, float t);
// Names are the enumerator names ("OutSine"); for fields in scenes and for scripts.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
