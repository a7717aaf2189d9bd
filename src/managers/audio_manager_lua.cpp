// Script access to the audio manager: music sets, one-shot and looping sounds, and the
// music and sound switches.
#include <string>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "managers/audio_manager.h"

HOST_LUA_BINDING(AudioManager, luab::kBindHost) {
  using host::AudioManager;
  luab::Class<AudioManager, host::Manager>(L, "AudioManager")
      .Constant("CLICK_SOUND", AudioManager::CLICK_SOUND)
      // Readable on the manager too: scripts write soundMgr.CLICK_SOUND as often as the class form.
      .Property("CLICK_SOUND", [](AudioManager&) { return AudioManager::CLICK_SOUND; })
      .Method("PlayMusic", &AudioManager::PlayMusic)
      .Method("PlayMusicSet", &AudioManager::PlayMusicSet)
      .Method("PauseMusic", &AudioManager::PauseMusic)
      .Method("StopMusic", &AudioManager::StopMusic)
      .Method("BackMusic", &AudioManager::BackMusic)
      .Method("PlaySound", &AudioManager::PlaySound)
      .Method("PlaySound", [](AudioManager& m, const std::string& path) { m.PlaySound(path, 1.0f); })
      .Method("PlayLoopSound", &AudioManager::PlayLoopSound)
      .Method("StopLoopSound", &AudioManager::StopLoopSound)
      .Property("MEnable", &AudioManager::MEnable, &AudioManager::set_MEnable)
      .Property("SEnable", &AudioManager::SEnable, &AudioManager::set_SEnable);
}
