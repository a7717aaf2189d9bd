#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "audio/audio_clips.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_loader.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

class AudioSourceTest : public testing_support::EngineTest {
 protected:
  AudioSourceTest() {
    one = audiotest::MakeClip("one", 1.0);
    quarter = audiotest::MakeClip("quarter", 0.25);
    source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  void Seconds(double s) { StepFrames(static_cast<int>(s * 8), 0.125); }

  std::unique_ptr<AudioClip> one, quarter;
  AudioSource* source;
};

TEST_F(AudioSourceTest, ClipLengthIsDecodedFromTheWav) {
  EXPECT_FLOAT_EQ(one->length(), 1.0f);
  EXPECT_EQ(one->frequency(), 8000);
  EXPECT_FLOAT_EQ(quarter->length(), 0.25f);
}

TEST_F(AudioSourceTest, NonLoopingSourceStopsAfterLengthOverPitch) {
  struct Case {
    float pitch;
    double stopsAfter;
  };
  for (Case c : {Case{1, 1.0}, Case{2, 0.5}, Case{0.5f, 2.0}}) {
    SCOPED_TRACE(c.pitch);
    source->set_clip(one.get());
    source->set_pitch(c.pitch);
    source->Play();
    Seconds(c.stopsAfter - 0.125);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), (c.stopsAfter - 0.125) * c.pitch, 1e-4);
    Seconds(0.125);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndPlaysOn) {
  source->set_clip(quarter.get());
  source->set_loop(true);
  source->Play();
  Seconds(1.125);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.125, 1e-4);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndStopResetsIt) {
  source->set_clip(one.get());
  source->Play();
  Seconds(0.5);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  Seconds(2);
  EXPECT_NEAR(source->time(), 0.5, 1e-4);
  source->UnPause();
  Seconds(0.25);
  EXPECT_NEAR(source->time(), 0.75, 1e-4);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);

  source->Play();
  Seconds(0.25);
  source->set_clip(quarter.get());  // a new clip stops the source
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipWithoutTouchingIt) {
  source->PlayOneShot(quarter.get(), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), nullptr);
  source->set_volume(0.8f);
  auto voices = AudioMixer::Instance().Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0].oneShot);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.4f);
  Seconds(0.25);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotCount(), 0u);

  source->set_clip(one.get());
  source->Play();
  source->PlayOneShot(quarter.get());
  source->set_mute(true);
  voices = AudioMixer::Instance().Voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].volume, 0.0f);
  source->Stop();  // ends one-shots too
  EXPECT_EQ(source->oneShotCount(), 0u);
  EXPECT_TRUE(AudioMixer::Instance().Voices().empty());
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndDisablingStops) {
  source->set_clip(one.get());
  source->Play();
  source->set_enabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, ValuesAreKeptInRange) {
  source->set_volume(1.5f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->set_volume(-1);
  EXPECT_EQ(source->volume(), 0.0f);
  source->set_pitch(10);
  EXPECT_EQ(source->pitch(), 3.0f);
  source->set_clip(one.get());
  source->set_time(5);
  EXPECT_EQ(source->time(), 1.0f);
}

TEST_F(AudioSourceTest, RegisteredForScenesWithItsFields) {
  SceneObject* o = BuildObjectTree(
      Json::parse(R"({"name": "Music", "components": [
        {"type": "AudioSource", "loop": true, "volume": 0.25, "pitch": 1.5, "mute": true}]})"),
      nullptr);
  auto* s = o->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->loop());
  EXPECT_EQ(s->volume(), 0.25f);
  EXPECT_EQ(s->pitch(), 1.5f);
  EXPECT_TRUE(s->mute());
}

}  // namespace
}  // namespace engine
