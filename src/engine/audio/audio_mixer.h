// The headless mixer: once per frame, at the start of the frame, it advances every
// playing audio source by the engine's unscaled time since the last frame (taken from the
// engine's clock in double precision, so clip ends line up with timed waits). No samples
// are rendered.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioMixer {
 public:
  static AudioMixer& Instance();

  // What plays this frame: a source's clip or one of its one-shots.
  struct Voice {
    AudioSource* source;
    AudioClip* clip;
    float volume;  // audible volume (0 when muted)
    bool oneShot;
  };
  std::vector<Voice> Voices() const;

  // Sources announce themselves on creation; the mixer drops destroyed ones.
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  void Update();

 private:
  AudioMixer() = default;
  void EnsureHook();

  std::vector<Ref<AudioSource>> mSources;
  std::weak_ptr<int> mHookToken;
  double mLastTime = 0;  // the engine's unscaled time at the last step
};

}  // namespace engine
