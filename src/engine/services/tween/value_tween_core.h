// A tween of one value of type T (float, Vector2, Vector3, Color) through a getter and a
// setter: the start value is read when the delay has passed, the eased value is set every
// frame, and the end value is set exactly on the last frame.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/math.h"
#include "engine/services/tween/tween_core.h"

namespace engine {

namespace detail {
template <class T>
T LerpValue(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}
inline Color LerpValue(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace detail

template <class T>
class ValueTweenCore : public TweenCore {
 public:
  ValueTweenCore(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : mGetter(std::move(getter)), mSetter(std::move(setter)), mEnd(std::move(endValue)) {}

 protected:
  void Startup() override {
    if (mGetter) mStart = mGetter();
  }
  void Render(double local) override {
    if (!mSetter) return;
    if (local >= duration()) {
      mSetter(mEnd);
      return;
    }
    const float progress = static_cast<float>(local / duration());
    mSetter(detail::LerpValue(mStart, mEnd, EaseValue(ease(), progress)));
  }

 private:
  std::function<T()> mGetter;
  std::function<void(T)> mSetter;
  T mStart{};
  T mEnd;
};

}  // namespace engine
