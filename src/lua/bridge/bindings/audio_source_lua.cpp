// Binding of the engine's audio source: its clip, play state and play settings.
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

// Runs at the leaf stage because the base named here, Behaviour, is bound one stage earlier.
HOST_LUA_BINDING(EngineAudioSource, luab::kBindEngineLeaf) {
  using engine::AudioSource;
  // The play state has getters only, so scripts change it through Play, Pause, UnPause and Stop.
  // PlayOneShot is registered twice: the lambda takes a clip alone, while the member pointer takes
  // the full parameter list. The lambda is a separate overload because a pointer to a member
  // function carries no default arguments.
  luab::Class<AudioSource, engine::Behaviour>(L, "AudioSource")
      .Property("clip", &AudioSource::clip, &AudioSource::set_clip)
      .Property("loop", &AudioSource::loop, &AudioSource::set_loop)
      .Property("volume", &AudioSource::volume, &AudioSource::set_volume)
      .Property("pitch", &AudioSource::pitch, &AudioSource::set_pitch)
      .Property("mute", &AudioSource::mute, &AudioSource::set_mute)
      .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::set_playOnAwake)
      .Property("time", &AudioSource::time, &AudioSource::set_time)
      .Property("isPlaying", &AudioSource::isPlaying)
      .Property("isPaused", &AudioSource::isPaused)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop)
      .Method("PlayOneShot", [](AudioSource& s, engine::AudioClip* clip) { s.PlayOneShot(clip); })
      .Method("PlayOneShot", &AudioSource::PlayOneShot);
}
