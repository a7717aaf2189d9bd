// A handle to a sequence of tweens (see SequenceCore for the timeline rules):
//
//   Sequence s = TweenService::NewSequence();
//   s.Append(fadeOut).Append(fadeIn).AppendInterval(0.2f).AppendCallback(done);
#pragma once

#include <functional>
#include <memory>

#include "engine/services/tween/sequence_core.h"
#include "engine/services/tween/tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(const std::shared_ptr<SequenceCore>& core) : Tween(core), mSequence(core) {}

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  std::weak_ptr<SequenceCore> mSequence;
};

}  // namespace engine
