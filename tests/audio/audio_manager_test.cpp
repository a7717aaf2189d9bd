/*
 * Drives `AudioManager` frame by frame with clips held in memory and checks its music sets,
 * one-shot sounds, loops, switches and clip cache. The fixture supplies the clip loader and
 * records each path it is asked for, so tests can tell a cache hit from a load. Time moves only
 * through `Step` and `Seconds`, in frames of 0.125 seconds. Players are counted as children of the
 * "Main" object, which shows whether the pool grew or reused one.
 */
#include "support/facade_support.h"
#include "managers/audio_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/app_facade.h"
#include "audio/audio_clips.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/prefs.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class AudioManagerTest : public testing_support::EngineTest {
 protected:
  AudioManagerTest() {
    // The lengths are multiples of the 0.125 second frame, so a clip ends exactly on a frame and
    // the tests can name the frame where the next begins.
    for (auto [name, seconds] : {std::pair{"a", 1.0}, {"b", 0.5}, {"c", 0.25}, {"x", 1.0}, {"y", 1.0}})
      clips[std::string("Audio/Music/") + name + ".wav"] = audiotest::MakeClip(name, seconds);
    main = engine::SceneObject::Create("Main");
    testing_support::StartFacadeWithoutRoad(main);
  }
  // The facade goes before the fixture's members do, so no manager is left holding raw pointers
  // into `clips` when the clips are freed.
  ~AudioManagerTest() override { AppFacade::ResetForTesting(); }

  // Adds the manager with the test's clips as its loader; runs its first frame.
  AudioManager* Add(bool initialize = true) {
    AudioManager* m = AppFacade::Instance().AddManager<AudioManager>();
    m->SetClipLoader([this](const std::string& path) -> engine::AudioClip* {
      // Recorded before the lookup, so failed loads are counted too.
      loads.push_back(path);
      auto it = clips.find(path);
      return it == clips.end() ? nullptr : it->second.get();
    });
    if (initialize) m->Initialize();
    Step(0.125);
    return m;
  }
  // Eight frames make a second; adding 0.5 rounds to the nearest frame, so 1.25 seconds is 10
  // frames. Shorter steps than 0.125 cannot be expressed.
  void Seconds(double s) { StepFrames(static_cast<int>(s * 8 + 0.5), 0.125); }
  static std::string P(const std::string& name) { return "Audio/Music/" + name + ".wav"; }
  // What the music source plays now: the clip's name, or "" when silent.
  std::string Music(AudioManager* m) {
    engine::AudioSource* s = m->musicSource();
    return s && s->isPlaying() && s->clip() ? s->clip()->name() : "";
  }
  size_t PlayerObjects() { return static_cast<size_t>(main->transform()->childCount()); }

  std::map<std::string, std::unique_ptr<engine::AudioClip>> clips;
  std::vector<std::string> loads;
  engine::SceneObject* main;
};

TEST_F(AudioManagerTest, MusicSetRepeatsEachEntryForItsLengthOverPitch) {
  for (float pitch : {1.0f, 2.0f}) {
    SCOPED_TRACE(pitch);
    AudioManager* m = Add();
    m->musicSource()->set_pitch(pitch);
    m->PlayMusicSet(P("a") + "|" + P("b") + "|" + P("c"));
    // (clip, seconds from the start of the set at which it starts), at pitch 1.
    std::vector<std::pair<std::string, double>> expected = {{"a", 0}, {"b", 1}, {"c", 1.5}, {"a", 1.75}, {"b", 2.75}};
    std::vector<std::pair<std::string, double>> seen = {{Music(m), 0}};
    // Runs for three seconds of clip time: 24 frames at pitch 1 and 12 at pitch 2. Multiplying the
    // frame time by the pitch makes both passes comparable; at pitch 2, b starts at frame 4, which
    // is 0.5 seconds and is recorded as 1.
    for (int frame = 1; frame <= static_cast<int>(3.0 / pitch * 8); ++frame) {
      Step(0.125);
      EXPECT_NE(Music(m), "") << "silent at frame " << frame;
      // Notes changes only, so the list holds one entry for each start of a different clip.
      if (Music(m) != seen.back().first) seen.push_back({Music(m), frame * 0.125 * pitch});
    }
    EXPECT_EQ(seen, expected);
    // The next pass needs a fresh manager, as this one still plays at the old pitch.
    AppFacade::Instance().RemoveManager<AudioManager>();
    Step(0.125);
  }
}

TEST_F(AudioManagerTest, MusicSwitchedOffRemembersTheSetAndPlaysItWhenSwitchedOn) {
  AudioManager* m = Add();
  m->set_MEnable(false);
  // The fallback of -1 tells a stored 0 from a preference that was never written.
  EXPECT_EQ(eng().prefs().GetInt("MUSIC", -1), 0);
  m->PlayMusicSet(P("x"));
  Seconds(0.5);
  EXPECT_EQ(Music(m), "");
  // The set is remembered although nothing plays, which is what lets the switch start it later.
  EXPECT_EQ(m->music(), P("x"));
  m->set_MEnable(true);
  EXPECT_EQ(eng().prefs().GetInt("MUSIC", -1), 1);
  Step(0.125);
  EXPECT_EQ(Music(m), "x");
  EXPECT_EQ(m->backup(), P("x"));
  m->set_MEnable(false);
  EXPECT_EQ(Music(m), "");
  Seconds(3);
  EXPECT_EQ(Music(m), "");
}

TEST_F(AudioManagerTest, SwitchingMusicOnWithNoSetChosenPlaysNothing) {
  AudioManager* m = Add();
  m->set_MEnable(true);
  Seconds(1);
  EXPECT_EQ(Music(m), "");
  EXPECT_TRUE(loads.empty());
}

TEST_F(AudioManagerTest, BackMusicSwitchesBetweenTheLastTwoSets) {
  AudioManager* m = Add();
  m->BackMusic();  // nothing to go back to
  EXPECT_EQ(Music(m), "");
  m->PlayMusicSet(P("x"));
  m->PlayMusicSet(P("y"));
  EXPECT_EQ(Music(m), "y");
  // After x and y, the backup is x. Each `BackMusic` exchanges the current set with the backup, so
  // calling it twice ends at y again.
  m->BackMusic();
  EXPECT_EQ(Music(m), "x");
  m->BackMusic();
  EXPECT_EQ(Music(m), "y");
  m->PlayMusic(P("a"));
  EXPECT_EQ(Music(m), "a");
  // `PlayMusic` replaced y, so y is now the backup.
  EXPECT_EQ(m->backup(), P("y"));
}

TEST_F(AudioManagerTest, PauseAndStopEndTheSetUntilItIsPlayedAgainFromTheStart) {
  AudioManager* m = Add();
  m->PlayMusicSet(P("a") + "|" + P("b"));
  // a ends after one second, which leaves b a quarter second in; the paused time below is checked
  // against that.
  Seconds(1.25);
  EXPECT_EQ(Music(m), "b");
  m->PauseMusic();
  EXPECT_TRUE(m->musicSource()->isPaused());
  // A routine ID of 0 means that no routine drives the set any more, so neither b's end nor the
  // three seconds that follow start another clip.
  EXPECT_EQ(m->musicRoutine(), 0u);
  Seconds(3);
  EXPECT_EQ(Music(m), "");
  EXPECT_NEAR(m->musicSource()->time(), 0.25, 1e-4);  // held where it was
  m->PlayMusicSet(m->music());
  EXPECT_EQ(Music(m), "a");
  m->StopMusic();
  EXPECT_EQ(Music(m), "");
  // Stopping rewinds to the start, whereas pausing kept the position.
  EXPECT_EQ(m->musicSource()->time(), 0.0f);
  Seconds(3);
  EXPECT_EQ(Music(m), "");
}

TEST_F(AudioManagerTest, EntriesThatDoNotLoadArePassedOver) {
  AudioManager* m = Add();
  m->PlayMusicSet(P("a") + "|" + P("missing") + "|" + P("c"));
  EXPECT_EQ(Music(m), "a");
  // When a ends, the missing entry is skipped within the same frame, so c starts without a gap.
  // After its quarter second the set wraps round to a.
  Seconds(1);
  EXPECT_EQ(Music(m), "c");
  Seconds(0.25);
  EXPECT_EQ(Music(m), "a");
}

TEST_F(AudioManagerTest, SetWithoutAnyPlayableClipStopsAfterOnePass) {
  AudioManager* m = Add();
  m->PlayMusicSet("Audio/none1.wav|Audio/none2.wav|Audio/none3.wav");
  // No frame has run since the call, so the whole first pass happens inside `PlayMusicSet`, and
  // each entry is tried once.
  EXPECT_EQ(loads, (std::vector<std::string>{"Audio/none1.wav", "Audio/none2.wav", "Audio/none3.wav"}));
  EXPECT_EQ(m->musicRoutine(), 0u);
  EXPECT_TRUE(log.Has("No clip of the music set could be loaded: Audio/none1.wav|Audio/none2.wav|Audio/none3.wav"));
  Seconds(2);
  EXPECT_EQ(loads.size(), 3u);  // no retry frame after frame
  EXPECT_EQ(Music(m), "");
  // The set must not leave a routine behind that keeps waiting without anything to play.
  EXPECT_EQ(eng().runningRoutineCount(), 0u);
}

TEST_F(AudioManagerTest, OneShotsCycleThroughAPoolThatOnlyGrows) {
  AudioManager* m = Add();
  m->PlaySound(P("a"), 0.5f);
  m->PlaySound(P("c"), 1.0f);
  // Both sounds play at once, so each needs a player of its own.
  EXPECT_EQ(PlayerObjects(), 2u);
  EXPECT_EQ(m->idlePlayers(), 0u);
  auto voices = engine::AudioMixer::Instance().Voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip->name(), "a");
  EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
  EXPECT_EQ(voices[0].source->sceneObject()->name(), "AudioPlayer");
  // c lasts exactly this long and frees its player, while a still has 0.75 seconds to go.
  Seconds(0.25);
  EXPECT_EQ(m->idlePlayers(), 1u);  // c's player is back
  m->PlaySound(P("b"), 1.0f);       // and taken again
  EXPECT_EQ(PlayerObjects(), 2u);
  EXPECT_EQ(m->idlePlayers(), 0u);
  // By now 1.25 seconds have passed: a ended at 1 and b, started at 0.25, at 0.75. Both players
  // are idle but stay in the pool.
  Seconds(1);
  EXPECT_EQ(m->idlePlayers(), 2u);
  EXPECT_TRUE(engine::AudioMixer::Instance().Voices().empty());

  // A clip that does not load gives its player straight back.
  m->PlaySound(P("missing"), 1.0f);
  EXPECT_EQ(m->idlePlayers(), 2u);
  EXPECT_EQ(PlayerObjects(), 2u);
}

TEST_F(AudioManagerTest, PlaySoundNeedsInitializeAndSoundSwitchedOn) {
  AudioManager* m = Add(/*initialize=*/false);
  m->PlaySound(P("a"), 1.0f);
  // A refused sound must not even create a player, so the count of objects stays at 0 rather than
  // showing an idle one.
  EXPECT_EQ(PlayerObjects(), 0u);
  m->Initialize();
  m->set_SEnable(false);
  EXPECT_EQ(eng().prefs().GetInt("SOUND", -1), 0);
  m->PlaySound(P("a"), 1.0f);
  EXPECT_EQ(PlayerObjects(), 0u);
  m->set_SEnable(true);
  m->PlaySound(P("a"), 1.0f);
  EXPECT_EQ(PlayerObjects(), 1u);
}

TEST_F(AudioManagerTest, LoopsPlaySilentlyWhileSoundIsOffAndBecomeAudible) {
  AudioManager* m = Add(/*initialize=*/false);  // loops do not wait for Initialize
  m->set_SEnable(false);
  m->PlayLoopSound("rain", P("c"));
  engine::AudioSource* player = m->loopPlayer("rain");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->loop());
  // With sound off the loop runs at volume 0 instead of not starting, so switching sound on just
  // has to raise the volume.
  EXPECT_EQ(player->volume(), 0.0f);
  // The clip is a quarter second long, so this covers eight passes.
  Seconds(2);
  EXPECT_TRUE(player->isPlaying());  // looping past the routine's end
  m->set_SEnable(true);
  EXPECT_EQ(player->volume(), 1.0f);
  m->set_SEnable(true);  // no change: volumes untouched
  // A volume set by hand shows whether a repeated switch to the same state writes volumes again;
  // it must not.
  player->set_volume(0.3f);
  m->set_SEnable(true);
  EXPECT_EQ(player->volume(), 0.3f);

  // The same key replaces the clip on the same player.
  m->PlayLoopSound("rain", P("b"));
  EXPECT_EQ(m->loopPlayer("rain"), player);
  EXPECT_EQ(player->clip()->name(), "b");
  EXPECT_EQ(PlayerObjects(), 1u);

  m->StopLoopSound("rain");
  EXPECT_EQ(m->loopPlayer("rain"), nullptr);
  EXPECT_FALSE(player->isPlaying());
  // The loop flag is cleared before the player is used again; otherwise a one-shot sound that
  // takes it from the pool would repeat without end.
  EXPECT_FALSE(player->loop());
  EXPECT_EQ(m->idlePlayers(), 1u);
  m->StopLoopSound("rain");  // not there: nothing
  EXPECT_EQ(m->idlePlayers(), 1u);

  // A loop whose clip does not load is dropped and its player returned.
  m->PlayLoopSound("wind", P("missing"));
  EXPECT_EQ(m->loopPlayer("wind"), nullptr);
  EXPECT_EQ(m->idlePlayers(), 1u);
}

TEST_F(AudioManagerTest, SwitchesAreReadFromTheStoredPreferences) {
  // Stored before the manager is added, because it takes over the switches while it starts.
  eng().prefs().SetInt("MUSIC", 0);
  eng().prefs().SetInt("SOUND", 0);
  AudioManager* m = Add();
  EXPECT_FALSE(m->MEnable());
  EXPECT_FALSE(m->SEnable());
  m->PlayMusicSet(P("a"));
  EXPECT_EQ(Music(m), "");
  m->PlaySound(P("a"), 1);
  EXPECT_EQ(PlayerObjects(), 0u);
}

TEST_F(AudioManagerTest, ClipCacheIsKeyedByTheBareFileName) {
  AudioManager* m = Add();
  engine::AudioClip* a = m->Load(P("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(m->Get("a"), a);
  EXPECT_EQ(m->Load("a"), a);  // the bare name hits
  EXPECT_EQ(m->Load(P("a")), a);
  // The lookup uses the name exactly as given, but clips are stored under the bare file name.
  // `Load("a")` therefore hits, while the full path misses and asks the loader again, which makes
  // two loads out of three calls. The pointer is the same each time because this loader returns
  // the same clip.
  EXPECT_EQ(loads, (std::vector<std::string>{P("a"), P("a")}));  // the full path never does
  // Offers b's clip under a's key; the entry already there wins, so pointers handed out earlier
  // stay the cached ones.
  m->Add("a", clips[P("b")].get());  // present keys are kept
  EXPECT_EQ(m->Get("a"), a);
  m->Add("z", nullptr);
  EXPECT_EQ(m->Get("z"), nullptr);
  EXPECT_STREQ(AudioManager::CLICK_SOUND, "Audio/Sound/UI_dianji.mp3");
}

}  // namespace
}  // namespace host
