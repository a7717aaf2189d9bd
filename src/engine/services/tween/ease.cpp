/*
 * Evaluates an easing curve in closed form and converts curve values to and from their names.
 * Progress at or beyond either end returns exactly 0 or 1 before any formula runs. One table
 * serves both name lookups, so a new curve needs an entry there as well as a case in the switch.
 */
#include "engine/services/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kBack = 1.70158f;          // overshoot of the Back curves
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = std::numbers::pi_v<float>;

struct EaseEntry {
  Ease ease;
  const char* name;
};
constexpr EaseEntry kNames[] = {
    {Ease::Linear, "Linear"},     {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},     {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},   {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InBack, "InBack"},   {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
};

}  // namespace

float EaseValue(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // At t = 0.75 the second half gives 1 - 0.5² / 2 = 0.875, mirroring the 0.125 of t = 0.25.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack:
      // The bracket is negative until t reaches kBack / (kBack + 1), about 0.63, which pulls the
      // value below 0: about -0.088 at t = 0.5.
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      }
      const float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
  }
  return t;
}

const char* EaseName(Ease ease) {
  for (const EaseEntry& e : kNames)
    if (e.ease == ease) return e.name;
  return "Linear";
}

// The match is exact and case-sensitive. An unknown name gives nullopt, whereas EaseName falls
// back to "Linear".
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const EaseEntry& e : kNames)
    if (name == e.name) return e.ease;
  return std::nullopt;
}

}  // namespace engine
