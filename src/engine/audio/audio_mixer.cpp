/*
 * Holds references to sources in one process-wide list and steps them from a hook on the running
 * engine. Add installs the hook when needed, Update moves the sources on, and Voices reports what
 * plays without changing it.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

AudioMixer& AudioMixer::Instance() {
  static AudioMixer mixer;
  return mixer;
}

void AudioMixer::EnsureHook() {
  Engine* engine = Engine::TryGet();
  if (!engine || !mHookToken.expired()) return;
  // The hook goes with its engine; sources of that engine went with it.
  mSources.clear();
  // The hook's lambda holds the token and the mixer just watches it, so once an engine drops its
  // hook the token expires and the next Add can hook the current engine.
  auto token = std::make_shared<int>(0);
  mHookToken = token;
  // Starting from the current time keeps the first step from counting time before the hook.
  mLastTime = engine->time().unscaledTime;
  engine->AddStageHook(FrameStage::Input, [token] { AudioMixer::Instance().Update(); });
}

void AudioMixer::Add(AudioSource* source) {
  EnsureHook();
  if (source) mSources.emplace_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
  std::erase_if(mSources, [source](const Ref<AudioSource>& r) { return !r || r.Get() == source; });
}

void AudioMixer::Update() {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  const double now = engine->time().unscaledTime;
  const double dt = now - mLastTime;
  mLastTime = now;
  std::erase_if(mSources, [](const Ref<AudioSource>& r) { return !r; });
  for (size_t i = 0; i < mSources.size(); ++i)
    if (AudioSource* source = mSources[i].Get()) source->Advance(dt);
}

std::vector<AudioMixer::Voice> AudioMixer::Voices() const {
  std::vector<Voice> out;
  for (const auto& ref : mSources) {
    AudioSource* source = ref.Get();
    // A source with a playing clip and two one-shots gives three voices; a paused one gives none.
    if (!source || source->isPaused()) continue;
    if (source->clipPlaying()) out.push_back({source, source->clip(), source->audibleVolume(), false});
    for (const auto& shot : source->oneShots()) out.push_back({source, shot.clip, shot.volume, true});
  }
  return out;
}

}  // namespace engine
