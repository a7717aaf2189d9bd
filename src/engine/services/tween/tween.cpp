/*
 * Passes each call on to the tween record, locking the weak pointer so that the record cannot
 * vanish halfway through.
 */
#include "engine/services/tween/tween.h"

namespace engine {

Tween& Tween::SetDelay(float seconds) {
  if (auto c = core()) c->set_delay(seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto c = core()) c->set_ease(ease);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto c = core()) c->set_unscaledTime(unscaled);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto c = core()) c->set_onComplete(std::move(fn));
  return *this;
}

void Tween::Kill(bool complete) {
  if (auto c = core()) c->Kill(complete);
}

bool Tween::IsActive() const {
  auto c = core();
  // A record can outlive its tween, for example in a sequence's child list, so the state is
  // checked as well as the pointer.
  return c && c->IsAlive();
}

float Tween::duration() const {
  auto c = core();
  return c ? c->duration() : 0.0f;
}

}  // namespace engine
