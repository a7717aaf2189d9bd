// A sound player on a scene object. Nothing is heard on this machine: the headless mixer
// (AudioMixer) advances every playing source by the engine's unscaled frame time, so play
// positions, clip lengths and completions behave as on a device. A non-looping source
// stops when its play position reaches the clip's length, that is after length / pitch
// seconds; a looping one wraps around.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource final : public Behaviour {
 public:
  const char* TypeName() const override { return "AudioSource"; }

  AudioClip* clip() const { return mClip.Get(); }
  // Replacing the clip stops the source and puts its play position back to 0.
  void set_clip(AudioClip* clip);
  Ref<AudioClip> clipRef() const { return mClip; }
  void set_clipRef(Ref<AudioClip> clip) { set_clip(clip.Get()); }

  bool loop() const { return mLoop; }
  void set_loop(bool loop) { mLoop = loop; }
  // 0 to 1.
  float volume() const { return mVolume; }
  void set_volume(float volume);
  // Playback speed, -3 to 3. Playing backwards is not modelled: a pitch of 0 or less holds
  // the play position where it is.
  float pitch() const { return mPitch; }
  void set_pitch(float pitch);
  bool mute() const { return mMute; }
  void set_mute(bool mute) { mMute = mute; }
  // Plays the clip on the first frame.
  bool playOnAwake() const { return mPlayOnAwake; }
  void set_playOnAwake(bool play) { mPlayOnAwake = play; }

  // Play position in seconds of the clip, 0 to its length.
  float time() const { return static_cast<float>(mTime); }
  void set_time(float seconds);
  // True while the clip or a one-shot plays and the source is not paused.
  bool isPlaying() const;
  bool isPaused() const { return mPaused; }
  // What a listener would hear of it: 0 when muted.
  float audibleVolume() const { return mMute ? 0.0f : mVolume; }

  // Starts the clip from the beginning. A source that is not active and enabled does not
  // play (a warning says so); without a clip nothing happens.
  void Play();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot; the play position goes back to 0.
  void Stop();
  // Plays clip once over whatever plays, without touching `clip` or `time`.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  std::size_t oneShotCount() const { return mOneShots.size(); }

  // The clip itself plays (not only one-shots) and is not paused.
  bool clipPlaying() const { return mPlaying && !mPaused; }
  struct OneShotVoice {
    AudioClip* clip;
    float volume;  // audible volume times the one-shot's scale
  };
  std::vector<OneShotVoice> oneShots() const;

  // The mixer's step: advances playing voices by `seconds` of real time.
  void Advance(double seconds);

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    Ref<AudioClip> clip;
    double time = 0;
    float volumeScale = 1;
  };

  Ref<AudioClip> mClip;
  bool mLoop = false;
  float mVolume = 1;
  float mPitch = 1;
  bool mMute = false;
  bool mPlayOnAwake = false;
  double mTime = 0;
  bool mPlaying = false;
  bool mPaused = false;
  std::vector<OneShot> mOneShots;
};

}  // namespace engine
