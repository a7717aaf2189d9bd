/*
 * Forwards each timeline edit to the sequence record, if it still exists, and returns the handle
 * so that calls chain; a refused edit, such as one with an expired tween handle, shows up only as
 * the record's logged warning.
 */
#include "engine/services/tween/sequence.h"

namespace engine {

Sequence& Sequence::Append(const Tween& tween) {
  if (auto s = mSequence.lock()) s->Append(tween.core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto s = mSequence.lock()) s->Join(tween.core());
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (auto s = mSequence.lock()) s->Insert(at, tween.core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = mSequence.lock()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto s = mSequence.lock()) s->AppendCallback(std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto s = mSequence.lock()) s->InsertCallback(at, std::move(fn));
  return *this;
}

}  // namespace engine
