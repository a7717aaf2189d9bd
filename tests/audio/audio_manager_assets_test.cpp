// The audio manager's default clip loader: clips come out of bundles through the asset manager.
#include "support/facade_support.h"
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "audio/audio_clips.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/io/file_util.h"
#include "managers/asset_manager.h"
#include "managers/audio_manager.h"
#include "pack/bundle_writer.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

// Starts the app facade on a "Main" object and prepares the cache folder from which the asset
// manager reads its bundles.
class AudioManagerAssetsTest : public testing_support::EngineTest {
 protected:
  AudioManagerAssetsTest() {
    AppConst::AppVersion = "1.0.0";
    cache = AppConst::CachePath();
    engine::CreateDirectories(cache);
    main = engine::SceneObject::Create("Main");
    testing_support::StartFacadeWithoutRoad(main);
  }
  ~AudioManagerAssetsTest() override {
    // The asset store, the facade and the app constants outlive a single test, so each is reset
    // here for the next one.
    engine::AssetStore::Instance().Clear();
    AppFacade::ResetForTesting();
    AppConst::ResetForTesting();
  }
  // The name is appended as it is, so the cache path has to end with a separator. A failed
  // assertion leaves just this helper; the test body runs on.
  void Write(hostpack::BundleWriter& w) {
    std::string error;
    ASSERT_TRUE(w.Write(cache + w.name(), &error)) << error;
  }

  std::string cache;
  engine::SceneObject* main;
};

// Three bundles are needed before the managers start: the asset configuration, the index with the
// dependency manifest, and the bundle that holds the clip. No clip loader is set, so the audio
// manager has to use its own.
TEST_F(AudioManagerAssetsTest, LoadsClipsThroughTheAssetManager) {
  hostpack::BundleWriter config("assetconfig.ab");
  ASSERT_TRUE(config.AddText("AssetConfig", "Audio|1"));
  Write(config);
  hostpack::BundleWriter index("index.ab");
  std::string json = engine::BundleManifest::FromDirectDependencies({{"audio.ab", {}}})->ToJson().dump();
  ASSERT_TRUE(index.Add("AssetBundleManifest", engine::AssetKind::Manifest, std::vector<uint8_t>(json.begin(), json.end())));
  Write(index);
  hostpack::BundleWriter audio("audio.ab");
  ASSERT_TRUE(audio.Add("Audio/Music/theme.wav", engine::AssetKind::Audio, audiotest::MakeWav(0.5)));
  Write(audio);

  AppFacade::Instance().AddManager<AssetManager>()->Initialize();
  AudioManager* m = AppFacade::Instance().AddManager<AudioManager>();
  m->Initialize();
  Step(0.125);
  m->PlayMusic("Audio/Music/theme.wav|Audio/Music/missing.wav");
  engine::AudioSource* music = m->musicSource();
  ASSERT_NE(music->clip(), nullptr);
  EXPECT_FLOAT_EQ(music->clip()->length(), 0.5f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NE(m->Get("theme"), nullptr);  // cached under the bare name
  // Four frames of 0.125 seconds are exactly the clip's half second. The missing second entry
  // takes no time, so the first clip starts over in that same frame and its time is back near 0.
  StepFrames(4, 0.125);  // the missing entry is passed over and the set starts again
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.0, 1e-4);
}

}  // namespace
}  // namespace host
