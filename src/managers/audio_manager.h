// The audio manager: background music as a repeating playlist on one source, one-shot
// sounds on a pool of reusable players, keyed looping sounds, and the player's music and
// sound switches kept in the stored preferences "MUSIC" and "SOUND".
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/manager.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/routine.h"

namespace host {

class AudioManager : public Manager {
 public:
  static constexpr const char* kTypeName = "AudioManager";
  const char* TypeName() const override { return kTypeName; }

  static constexpr const char* CLICK_SOUND = "Audio/Sound/UI_dianji.mp3";
  static constexpr const char* MUSIC_SET = "MUSIC";
  static constexpr const char* SOUND_SET = "SOUND";

  // Music. A set is clip paths joined by "|"; it plays entry after entry and starts over
  // after the last. Entries whose clip does not load are passed over; a whole pass without
  // a playable clip ends the set.
  void PlayMusic(const std::string& path) { PlayMusicSet(path); }
  void PlayMusicSet(const std::string& set);
  // Stops the set and pauses the music source; playing a set again starts from its first entry.
  void PauseMusic();
  void StopMusic();
  // Plays the set that was current before this one (two calls switch back and forth).
  void BackMusic();

  // Sounds. PlaySound does nothing before Initialize or while sound is switched off.
  void PlaySound(const std::string& path, float volume);
  // Loops keep playing (silently while sound is off) until stopped.
  void PlayLoopSound(const std::string& key, const std::string& path);
  void StopLoopSound(const std::string& key);

  bool MEnable();
  void set_MEnable(bool value);
  bool SEnable();
  void set_SEnable(bool value);

  // Clips: cached by file name without folder and extension.
  void Add(const std::string& key, engine::AudioClip* clip);
  engine::AudioClip* Get(const std::string& key) const;
  // The cache under `path` exactly, else the clip loader, caching under the file name.
  engine::AudioClip* Load(const std::string& path);
  // Where clips come from; by default the asset manager's clip loader.
  using ClipLoader = std::function<engine::AudioClip*(const std::string& path)>;
  void SetClipLoader(ClipLoader loader) { mClipLoader = std::move(loader); }

  // Players: one-shot players come from an idle queue that only grows.
  engine::AudioSource* CreatePlayer();
  engine::AudioSource* GetPlayer();
  void DelPlayer(engine::AudioSource* player);
  // Sets the clip on the player, plays it, waits its length / the player's pitch and then
  // calls onComplete; with no clip, calls onComplete at once.
  engine::RoutineId Play(engine::AudioSource* player, engine::AudioClip* clip, std::function<void()> onComplete);

  // State.
  engine::AudioSource* musicSource();
  const std::string& music() const { return mMusic; }
  const std::string& backup() const { return mBackup; }
  engine::RoutineId musicRoutine() const { return mMusicRoutine; }
  engine::AudioSource* loopPlayer(const std::string& key) const;
  std::size_t idlePlayers() const { return queue.size(); }

 protected:
  void Start() override;

 private:
  void SetUp();
  void PlayMusicFrom(std::size_t index);
  engine::Routine PlayRoutine(engine::Ref<engine::AudioSource> player, engine::Ref<engine::AudioClip> clip,
                              std::function<void()> onComplete);

  engine::Ref<engine::AudioSource> audio;
  std::map<std::string, engine::Ref<engine::AudioClip>> dict;
  std::map<std::string, engine::Ref<engine::AudioSource>> loops;
  std::deque<engine::Ref<engine::AudioSource>> queue;
  engine::RoutineId mMusicRoutine = 0;
  bool menable = true;
  bool senable = true;
  std::string mMusic;
  std::string mBackup;

  bool mSetUp = false;
  std::vector<std::string> mEntries;  // the current set, split
  uint64_t mMusicGeneration = 0;
  ClipLoader mClipLoader;
};

}  // namespace host
