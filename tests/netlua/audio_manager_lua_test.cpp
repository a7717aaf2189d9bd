/*
 * Runs Lua scripts against the audio manager and checks the outcome from C++ on the music source,
 * the mixer's voices and the stored settings. The fixture keeps the clips in a map, and the loader
 * it gives the manager looks them up there, so these tests load no sound files through it. A test
 * calls Add first, which sets both `m` and the Lua global `audio`, then alternates script calls
 * with frame steps. Time moves in steps of 0.125 s, which divide the three clip lengths evenly.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_facade.h"
#include "audio/audio_clips.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_state.h"
#include "managers/audio_manager.h"
#include "netlua/script_helpers.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

using netlua_test::ErrorLines;
using netlua_test::Global;
using netlua_test::PcallError;

// A Lua state with every binding, the audio manager as `audio` and the test clips' paths
// as A, B, C (1 s, 0.5 s, 0.25 s).
class AudioManagerLuaTest : public testing_support::EngineTest {
 protected:
  AudioManagerLuaTest() {
    // The list's element type comes from the first entry, which spells out std::pair; the braced
    // entries after it convert to that type.
    for (auto [name, seconds] : {std::pair{"a", 1.0}, {"b", 0.5}, {"c", 0.25}})
      clips[Path(name)] = audiotest::MakeClip(name, seconds);
    main = engine::SceneObject::Create("Main");
    AppFacade::Instance().Startup(main);
    lua.OpenLibs();
    luab::RegisterAllBindings(lua.L());
    Run("A, B, C = 'Audio/Music/a.wav', 'Audio/Music/b.wav', 'Audio/Music/c.wav'");
  }
  // Members are destroyed after this body, so the clips and the Lua state still exist while the
  // facade is reset.
  ~AudioManagerLuaTest() override { AppFacade::ResetForTesting(); }

  static std::string Path(const std::string& name) { return "Audio/Music/" + name + ".wav"; }

  // The loader goes in before Initialize and returns null for a path that is not in the map. It
  // hands out raw pointers, so `clips` stays the owner. Passing false leaves the manager
  // uninitialised but still visible to scripts.
  AudioManager* Add(bool initialize = true) {
    m = AppFacade::Instance().AddManager<AudioManager>();
    m->SetClipLoader([this](const std::string& path) -> engine::AudioClip* {
      auto it = clips.find(path);
      return it == clips.end() ? nullptr : it->second.get();
    });
    if (initialize) m->Initialize();
    Step(0.125);
    netlua_test::SetGlobal(lua, "audio", m);
    return m;
  }

  // A failed ASSERT leaves only this helper, so the calling test carries on after a script error.
  void Run(const std::string& code) { ASSERT_TRUE(lua.DoString(code)) << ErrorLines(log); }
  // Rounds to whole frames of 0.125 s: 0.5 s gives int(4.5) = 4 frames.
  void Seconds(double s) { StepFrames(static_cast<int>(s * 8 + 0.5), 0.125); }

  // The clip the music source plays, or "" when silent.
  std::string Music() {
    // Reads `m`, so Add must have run. A paused source also gives "", which is why the pause test
    // checks isPaused as well.
    engine::AudioSource* s = m->musicSource();
    return s && s->isPlaying() && s->clip() ? s->clip()->name() : "";
  }
  // (clip name, volume) of every voice the mixer plays, music included.
  std::vector<std::pair<std::string, float>> Voices() {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& v : engine::AudioMixer::Instance().Voices()) out.push_back({v.clip->name(), v.volume});
    return out;
  }

  std::map<std::string, std::unique_ptr<engine::AudioClip>> clips;
  engine::SceneObject* main;
  AudioManager* m = nullptr;
  luab::LuaState lua;
};

using VoiceList = std::vector<std::pair<std::string, float>>;

TEST_F(AudioManagerLuaTest, ScriptMusicSetRepeatsEntryAfterEntry) {
  Add();
  Run("audio:PlayMusicSet(A .. '|' .. B)");
  std::vector<std::string> heard;
  for (int frame = 0; frame < 8 * 4; ++frame) {  // 4 s: a, b, a, b, a
    // Records changes only, and a silent frame would add "" to the list, so the expected result
    // also rules out gaps. The clips start at 0, 1, 1.5, 2.5 and 3 s, and the last sample is taken
    // at 3.875 s.
    if (heard.empty() || heard.back() != Music()) heard.push_back(Music());
    Step(0.125);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
  Run("audio:PlayMusic(C)");
  EXPECT_EQ(Music(), "c");
  Seconds(0.5);
  EXPECT_EQ(Music(), "c") << "a set of one repeats too";
}

TEST_F(AudioManagerLuaTest, ScriptPausesStopsAndGoesBackToTheLastSet) {
  Add();
  // Going back swaps the current set with the previous one instead of walking down a history:
  // after A then B, the first call gives a and the second gives b again.
  Run("audio:PlayMusic(A); audio:PlayMusic(B); audio:BackMusic()");
  EXPECT_EQ(Music(), "a");
  Run("audio:BackMusic()");
  EXPECT_EQ(Music(), "b");
  Run("audio:PauseMusic()");
  EXPECT_EQ(Music(), "");
  EXPECT_TRUE(m->musicSource()->isPaused());
  Seconds(2);
  EXPECT_EQ(Music(), "") << "nothing resumes a pause";
  Run("audio:PlayMusic(A)");
  EXPECT_EQ(Music(), "a");
  Run("audio:StopMusic()");
  EXPECT_EQ(Music(), "");
  EXPECT_EQ(m->musicSource()->time(), 0.0f);
}

TEST_F(AudioManagerLuaTest, MusicSwitchIsStoredAndReplaysTheChosenSet) {
  Add();
  Run("audio.MEnable = false; music_on = audio.MEnable; audio:PlayMusic(A)");
  EXPECT_FALSE(Global<bool>(lua, "music_on"));
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng().prefs().GetInt("MUSIC", -1), 0);
  Seconds(0.5);
  EXPECT_EQ(Music(), "");
  Run("audio.MEnable = true; music_on = audio.MEnable");
  EXPECT_TRUE(Global<bool>(lua, "music_on"));
  EXPECT_EQ(eng().prefs().GetInt("MUSIC", -1), 1);
  // A was requested while music was off, so the choice has to be remembered for the switch to
  // start it.
  EXPECT_EQ(Music(), "a");
}

TEST_F(AudioManagerLuaTest, SoundSwitchSilencesSoundsAndLoops) {
  Add();
  Run("audio.SEnable = false; sound_on = audio.SEnable; audio:PlaySound(B, 1); audio:PlayLoopSound('rain', C)");
  EXPECT_FALSE(Global<bool>(lua, "sound_on"));
  EXPECT_EQ(eng().prefs().GetInt("SOUND", -1), 0);
  Step(0.125);
  EXPECT_EQ(Voices(), (VoiceList{{"c", 0.0f}})) << "no one-shot; the loop plays silently";
  Run("audio.SEnable = true");
  EXPECT_EQ(eng().prefs().GetInt("SOUND", -1), 1);
  // One second is four lengths of c, so only a looping voice can still be there.
  Seconds(1);
  EXPECT_EQ(Voices(), (VoiceList{{"c", 1.0f}})) << "the loop goes on, now audible";
  // Stopping a key that was never started must not raise an error, or Run would fail.
  Run("audio:StopLoopSound('rain'); audio:StopLoopSound('never started')");
  Step(0.125);
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(m->loopPlayer("rain"), nullptr);
}

TEST_F(AudioManagerLuaTest, OneShotSoundsPlayForTheirLengthOnReusedPlayers) {
  Add();
  Run("audio:PlaySound(B, 0.5)");
  Step(0.125);
  EXPECT_EQ(Voices(), (VoiceList{{"b", 0.5f}}));
  Seconds(0.5);
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(m->idlePlayers(), 1u) << "the player went back to the pool";
  Run("audio:PlaySound(C)");  // volume 1 when the script gives none
  Step(0.125);
  EXPECT_EQ(Voices(), (VoiceList{{"c", 1.0f}}));
  // Zero idle players shows that c took the pooled player instead of a new one.
  EXPECT_EQ(m->idlePlayers(), 0u);
  Run("audio:PlaySound('Audio/Sound/missing.wav', 1)");
  // No frame has passed and c is only halfway through its 0.25 s, so the one idle player belongs
  // to the failed request.
  EXPECT_EQ(m->idlePlayers(), 1u) << "a clip that does not load returns its player at once";
}

TEST_F(AudioManagerLuaTest, SoundsWaitForTheManagerToBeInitialised) {
  Add(/*initialize=*/false);
  Run("audio:PlaySound(B, 1)");
  Step(0.125);
  EXPECT_TRUE(Voices().empty());
  m->Initialize();
  Run("audio:PlaySound(B, 1)");
  Step(0.125);
  // Exactly one voice: the request made before Initialize was dropped, not queued.
  EXPECT_EQ(Voices(), (VoiceList{{"b", 1.0f}}));
}

TEST_F(AudioManagerLuaTest, ClickSoundIsReadableOnTheClassAndTheManager) {
  Add();
  Run("from_class, from_manager = AudioManager.CLICK_SOUND, audio.CLICK_SOUND");
  EXPECT_EQ(Global<std::string>(lua, "from_class"), "Audio/Sound/UI_dianji.mp3");
  EXPECT_EQ(Global<std::string>(lua, "from_manager"), "Audio/Sound/UI_dianji.mp3");
  EXPECT_NE(PcallError(lua, "audio.CLICK_SOUND = 'x'").find("read-only"), std::string::npos);
}

TEST_F(AudioManagerLuaTest, ScriptMisuseRaisesALuaError) {
  Add();
  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"audio:PlaySound()", "no overload of 'PlaySound'"},
      {"audio:PlaySound(B, 'loud')", "no overload of 'PlaySound'"},
      {"audio:PlayLoopSound('k')", "string expected"},
      {"AudioManager.PlayMusic(A)", "bad self"},
  };
  // Fragments are searched for inside the message, so the wording around them may change. The last
  // case uses a dot call, which puts the path string where self belongs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string error = PcallError(lua, c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(AudioManagerLuaTest, ScriptDrivesAnAudioSource) {
  // The source is driven directly without Add, so `m` stays null and Music() cannot be used here.
  auto* source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  netlua_test::SetGlobal(lua, "src", source);
  netlua_test::SetGlobal(lua, "clip_a", clips[Path("a")].get());
  Run(R"(
    assert(src.clip == nil and not src.isPlaying)
    src.clip = clip_a
    assert(src.clip.length == 1)
    src.pitch = 2
    src.volume = 0.5
    src:Play()
    assert(src.isPlaying)
  )");
  // At pitch 2, 0.25 s of frames moves the clip by 0.5 s; the same again after the pause reaches
  // its 1 s length and ends it.
  Seconds(0.25);
  Run(R"(
    assert(math.abs(src.time - 0.5) < 1e-4, "time runs at the pitch: " .. src.time)
    src:Pause()
    assert(src.isPaused and not src.isPlaying)
  )");
  Seconds(1);
  Run(R"(
    assert(math.abs(src.time - 0.5) < 1e-4, "a pause holds the time")
    src:UnPause()
  )");
  Seconds(0.25);
  Run("assert(not src.isPlaying and src.time == 0, 'the clip ended after length / pitch')");
  Run(R"(
    src.loop = true
    src.pitch = 1
    src.mute = true
    src:Play()
  )");
  // Longer than the 1 s clip, so only looping keeps it playing; mute silences it without stopping
  // it.
  Seconds(1.5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->audibleVolume(), 0.0f);
  // One-shots are counted apart from the main clip, so two overlap while clipPlaying stays false.
  Run("src:Stop(); src.mute = false; src:PlayOneShot(clip_a); src:PlayOneShot(clip_a, 0.25)");
  EXPECT_EQ(source->oneShotCount(), 2u);
  EXPECT_FALSE(source->clipPlaying());
  Run("src.clip = nil");
  EXPECT_EQ(source->clip(), nullptr);
}

}  // namespace
}  // namespace host
