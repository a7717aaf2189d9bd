/*
 * Plays background music as a chain of timed clips on one source, and sounds on players taken from
 * an idle queue. PlayMusicSet splits the set, PlayMusicFrom starts one clip through Play, and the
 * callback at the clip's end calls PlayMusicFrom for the next entry. Stopping the routine and
 * raising mMusicGeneration together break that chain. One-shot sounds use the same Play, with a
 * callback that returns the player to the queue. SetUp creates the music source and reads the
 * stored switches once, so methods that depend on either call it first.
 */
#include "managers/audio_manager.h"

#include "app/app_facade.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "managers/asset_manager.h"
#include "managers/util.h"

namespace host {

namespace {

// "Audio/Sound/UI_dianji.mp3" -> "UI_dianji".
std::string FileNameWithoutExtension(const std::string& path) {
  // The folder is cut off first, so a dot in a folder name is not taken for the extension. Only
  // the last dot counts: "a.b.mp3" gives "a.b".
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty set gives one empty entry, so
// the result is never empty.
std::vector<std::string> Split(const std::string& set, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = set.find(separator, start);
    out.push_back(set.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

}  // namespace

void AudioManager::Start() { SetUp(); }

// Runs on the first frame, or earlier when a script plays something before it.
void AudioManager::SetUp() {
  if (mSetUp) return;
  mSetUp = true;
  audio = sceneObject()->AddComponent<engine::AudioSource>();
  engine::Prefs& prefs = engine::Engine::Get().prefs();
  // With nothing stored the switch is on; a stored value other than 1 means off.
  menable = prefs.GetInt(MUSIC_SET, 1) == 1;
  senable = prefs.GetInt(SOUND_SET, 1) == 1;
}

engine::AudioSource* AudioManager::musicSource() {
  SetUp();
  return audio.Get();
}

// ---------------------------------------------------------------- clips

void AudioManager::Add(const std::string& key, engine::AudioClip* clip) {
  if (!clip) return;
  auto it = dict.find(key);
  if (it != dict.end() && it->second) return;
  dict[key] = clip;  // absent, or its clip was unloaded
}

engine::AudioClip* AudioManager::Get(const std::string& key) const {
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : it->second.Get();
}

engine::AudioClip* AudioManager::Load(const std::string& path) {
  if (engine::AudioClip* cached = Get(path)) return cached;
  engine::AudioClip* clip = nullptr;
  // A loader that was set replaces the asset manager entirely: when it returns null, the asset
  // manager is not asked.
  if (mClipLoader) {
    clip = mClipLoader(path);
  } else if (AssetManager* assets = facade ? facade->GetManager<AssetManager>() : nullptr) {
    clip = assets->LoadAudioClip(path);
  }
  // Add ignores a null clip, so a failed load leaves no entry behind.
  Add(FileNameWithoutExtension(path), clip);
  return clip;
}

// ---------------------------------------------------------------- players

engine::AudioSource* AudioManager::CreatePlayer() {
  engine::SceneObject* player = engine::SceneObject::Create("AudioPlayer", transform());
  return player->AddComponent<engine::AudioSource>();
}

// Takes the player that has been idle longest. It still has the volume of its last use, so callers
// set that anew; DelPlayer has already cleared the loop flag.
engine::AudioSource* AudioManager::GetPlayer() {
  while (!queue.empty()) {
    engine::Ref<engine::AudioSource> idle = queue.front();
    queue.pop_front();
    if (idle) return idle.Get();  // a player destroyed from outside is forgotten
  }
  return CreatePlayer();
}

// Hand a player back once per use: the queue does not look for duplicates, and a player queued
// twice would be given to two sounds.
void AudioManager::DelPlayer(engine::AudioSource* player) {
  if (!player) return;
  if (player->isPlaying()) player->Stop();
  player->set_loop(false);
  queue.emplace_back(player);
}

engine::RoutineId AudioManager::Play(engine::AudioSource* player, engine::AudioClip* clip,
                                     std::function<void()> onComplete) {
  return StartRoutine(PlayRoutine(player, clip, std::move(onComplete)));
}

engine::Routine AudioManager::PlayRoutine(engine::Ref<engine::AudioSource> player, engine::Ref<engine::AudioClip> clip,
                                          std::function<void()> onComplete) {
  if (clip && player) {
    player->set_clip(clip.Get());
    player->Play();
    // The end is timed, not read from the player: 3 seconds at pitch 1.5 wait 2 seconds. The pitch
    // is read once, before the wait, so a later change does not move the end.
    co_await engine::WaitSeconds{clip->length() / player->pitch()};
  }
  // Also runs when nothing was played, which is how PlaySound gets its player back after a failed
  // load.
  if (onComplete) onComplete();
}

// ---------------------------------------------------------------- music

void AudioManager::PlayMusicSet(const std::string& chosen) {
  SetUp();
  const std::string set = chosen;  // may be mBackup or mMusic itself
  mBackup = mMusic;
  mMusic = set;
  // Both names are updated before this check, so a set chosen while music is off is remembered and
  // set_MEnable(true) can start it.
  if (!menable) return;
  if (mMusicRoutine) StopRoutine(mMusicRoutine);
  mMusicRoutine = 0;
  // A callback of the old set holds the old number and does nothing if it still runs. mEntries
  // changes only after this step, so a callback that passes the check has a valid count.
  ++mMusicGeneration;
  if (set.empty()) {
    mEntries.clear();
    return;  // no set chosen yet
  }
  mEntries = Split(set, '|');
  PlayMusicFrom(0);
}

void AudioManager::PlayMusicFrom(size_t index) {
  // Entries that do not load are passed over here rather than by one routine each, so a
  // set without a playable clip ends after one pass instead of recursing without end.
  const size_t count = mEntries.size();
  for (size_t tries = 0; tries < count; ++tries) {
    // Wraps around: with 3 entries and index 2, the order tried is 2, 0, 1.
    size_t at = (index + tries) % count;
    engine::AudioClip* clip = Load(mEntries[at]);
    if (!clip) continue;
    const uint64_t generation = mMusicGeneration;
    mMusicRoutine = Play(audio.Get(), clip, [this, generation, at, count] {
      if (generation == mMusicGeneration) PlayMusicFrom((at + 1) % count);
    });
    return;
  }
  mMusicRoutine = 0;
  Util::Log("No clip of the music set could be loaded: " + mMusic);
}

void AudioManager::PauseMusic() {
  SetUp();
  // The wait for the clip's end must stop too, or the next entry would start while the music is
  // paused.
  if (mMusicRoutine) StopRoutine(mMusicRoutine);
  mMusicRoutine = 0;
  ++mMusicGeneration;
  if (audio) audio->Pause();
}

void AudioManager::StopMusic() {
  SetUp();
  if (mMusicRoutine) StopRoutine(mMusicRoutine);
  mMusicRoutine = 0;
  ++mMusicGeneration;
  if (audio) audio->Stop();
}

// After "A" and then "B", this plays "A" and makes "B" the backup. Without an earlier set it does
// nothing.
void AudioManager::BackMusic() {
  if (!mBackup.empty()) PlayMusicSet(mBackup);
}

bool AudioManager::MEnable() {
  SetUp();
  return menable;
}

void AudioManager::set_MEnable(bool value) {
  SetUp();
  menable = value;
  engine::Engine::Get().prefs().SetInt(MUSIC_SET, value ? 1 : 0);
  if (value)
    PlayMusicSet(mMusic);
  else
    StopMusic();
}

// ---------------------------------------------------------------- sounds

void AudioManager::PlaySound(const std::string& path, float volume) {
  if (!isInit) return;
  SetUp();
  if (!senable) return;
  engine::AudioSource* player = GetPlayer();
  player->set_volume(volume);
  // The player may be destroyed during the wait, so the callback holds a Ref and not the raw
  // pointer.
  engine::Ref<engine::AudioSource> ref(player);
  Play(player, Load(path), [this, ref] { DelPlayer(ref.Get()); });
}

void AudioManager::PlayLoopSound(const std::string& key, const std::string& path) {
  SetUp();
  engine::AudioSource* player = loopPlayer(key);
  if (!player) {
    player = GetPlayer();
    player->set_loop(true);
    // A loop started while sound is off plays at volume 0, and set_SEnable(true) later raises it
    // to 1.
    player->set_volume(senable ? 1.0f : 0.0f);
    loops[key] = player;
  }
  engine::AudioClip* clip = Load(path);
  // A failed load also ends a loop already running under this key, since DelPlayer stops its
  // player.
  if (!clip) {
    loops.erase(key);
    DelPlayer(player);
    return;
  }
  Play(player, clip, nullptr);
}

void AudioManager::StopLoopSound(const std::string& key) {
  auto it = loops.find(key);
  if (it == loops.end()) return;
  DelPlayer(it->second.Get());
  loops.erase(it);
}

engine::AudioSource* AudioManager::loopPlayer(const std::string& key) const {
  auto it = loops.find(key);
  return it == loops.end() ? nullptr : it->second.Get();
}

bool AudioManager::SEnable() {
  SetUp();
  return senable;
}

void AudioManager::set_SEnable(bool value) {
  SetUp();
  // Only keyed loops are adjusted; one-shot sounds already playing keep their volume.
  if (value != senable)
    for (auto& [key, player] : loops)
      if (player) player->set_volume(value ? 1.0f : 0.0f);
  senable = value;
  engine::Engine::Get().prefs().SetInt(SOUND_SET, value ? 1 : 0);
}

}  // namespace host
