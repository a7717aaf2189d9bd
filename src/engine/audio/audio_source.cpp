/*
 * Tracks the playback position of one clip and of overlapping one-shots. Play, Pause and Stop set
 * flags and times; the mixer, which the source joins in Awake and leaves in OnDestroy, calls
 * Advance to move the positions. One pause flag and one pitch hold for the clip and the one-shots
 * alike.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace engine {

HOST_REGISTER_COMPONENT(AudioSource, "AudioSource",
                        .Property("clip", &AudioSource::clipRef, &AudioSource::set_clipRef)
                        .Property("loop", &AudioSource::loop, &AudioSource::set_loop)
                        .Property("volume", &AudioSource::volume, &AudioSource::set_volume)
                        .Property("pitch", &AudioSource::pitch, &AudioSource::set_pitch)
                        .Property("mute", &AudioSource::mute, &AudioSource::set_mute)
                        .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::set_playOnAwake));

void AudioSource::Awake() { AudioMixer::Instance().Add(this); }

void AudioSource::Start() {
  if (mPlayOnAwake && !mPlaying) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { AudioMixer::Instance().Remove(this); }

void AudioSource::set_clip(AudioClip* clip) {
  // Stopping also cuts running one-shots and rewinds, so the old position is not carried into the
  // new clip.
  Stop();
  mClip = clip;
}

// std::clamp would let NaN through, so it is replaced first.
void AudioSource::set_volume(float volume) { mVolume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f); }

void AudioSource::set_pitch(float pitch) { mPitch = std::clamp(std::isnan(pitch) ? 1.0f : pitch, -3.0f, 3.0f); }

void AudioSource::set_time(float seconds) {
  AudioClip* c = clip();
  double length = c ? c->length() : 0.0;
  mTime = std::clamp(std::isnan(seconds) ? 0.0 : static_cast<double>(seconds), 0.0, length);
}

bool AudioSource::isPlaying() const { return !mPaused && (mPlaying || !mOneShots.empty()); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  mPaused = false;
  mTime = 0;
  mPlaying = clip() != nullptr;
}

void AudioSource::Pause() {
  // An idle source is left unpaused: PlayOneShot does not clear the flag, so a later one-shot
  // would be held back.
  if (mPlaying || !mOneShots.empty()) mPaused = true;
}

void AudioSource::UnPause() { mPaused = false; }

void AudioSource::Stop() {
  mPlaying = false;
  mPaused = false;
  mTime = 0;
  mOneShots.clear();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  mOneShots.push_back({Ref<AudioClip>(oneShot), 0.0, std::max(0.0f, volumeScale)});
}

std::vector<AudioSource::OneShotVoice> AudioSource::oneShots() const {
  std::vector<OneShotVoice> out;
  for (const auto& shot : mOneShots)
    if (AudioClip* c = shot.clip.Get()) out.push_back({c, audibleVolume() * shot.volumeScale});
  return out;
}

void AudioSource::Advance(double seconds) {
  if (mPaused || seconds <= 0) return;
  // Negative pitch can be set but counts as 0 here, so playback stands still; 0.5 s at pitch 2
  // moves 1 s.
  const double step = seconds * std::max(0.0f, mPitch);
  if (mPlaying) {
    AudioClip* c = clip();
    double length = c ? c->length() : 0.0;
    if (!c) {
      mPlaying = false;  // the clip was unloaded under it
      mTime = 0;
    } else if (mLoop) {
      // Wraps and keeps the overshoot: at 1.9 of 2 s, a step of 0.3 lands on 0.2. The length test
      // avoids a remainder by zero, which is NaN.
      mTime = length > 0 ? std::fmod(mTime + step, length) : 0.0;
    } else {
      mTime += step;
      if (mTime >= length) {
        mPlaying = false;
        mTime = 0;
      }
    }
  }
  for (auto& shot : mOneShots) shot.time += step;
  // The null test comes first, as an unloaded clip has no length to ask for.
  std::erase_if(mOneShots, [](const OneShot& s) { return !s.clip || s.time >= s.clip->length(); });
}

}  // namespace engine
