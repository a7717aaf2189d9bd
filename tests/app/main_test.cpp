#include "app/main.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/aes_tool.h"
#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/mix_helper.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/streaming_assets.h"
#include "host/build_settings.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class SplashProbe : public engine::Command {
 public:
  static inline int count = 0;
  void Execute(const engine::Notification&) override { ++count; }
};

class MainTest : public testing_support::EngineTest {
 protected:
  MainTest() {
    SplashProbe::count = 0;
    AppFacade::Instance().RegisterCommand("Splash", [] { return std::make_unique<SplashProbe>(); });
  }
  ~MainTest() override {
    AppFacade::ResetForTesting();
    AppConst::ResetForTesting();
    MixHelper::nameMap.clear();
  }
  void WriteNameTable(const std::vector<uint8_t>& bytes) {
    std::ofstream(streamingDir / "assets.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteGoodNameTable() {
    std::string plain = "print_it|Log\n";
    WriteNameTable(AesTool::Encrypt({reinterpret_cast<const uint8_t*>(plain.data()), plain.size()},
                                    host::build::kNameTablePass));
  }
  engine::SceneObject* PlaceMain() {
    // Scenes place the entry component by its registered name.
    engine::Json tree = {{"name", "GameMain"}, {"components", engine::Json::array({{{"type", "Main"}}})}};
    engine::SceneObject* go = engine::BuildObjectTree(tree, nullptr);
    EXPECT_NE(go->GetComponent<Main>(), nullptr);
    return go;
  }
};

TEST_F(MainTest, FirstFramePreparesTheProcessAndStartsTheFacade) {
  WriteGoodNameTable();
  eng().app().identifier = "com.example.game";
  engine::SceneObject* go = PlaceMain();
  EXPECT_EQ(SplashProbe::count, 0);
  Step();
  EXPECT_EQ(AppConst::AppID, "com.example.game");
  EXPECT_TRUE(eng().streamingAssets().initialized());
  EXPECT_EQ(MixHelper::GetValue("Log"), "print_it");
  EXPECT_EQ(eng().app().screen.sleepTimeout, engine::kSleepTimeoutNever);
  EXPECT_EQ(eng().app().targetFrameRate, 60);
  EXPECT_EQ(AppFacade::Instance().MainObject(), go);
  EXPECT_EQ(SplashProbe::count, 1);
}

TEST_F(MainTest, ASecondEntryComponentRemovesItselfAndDoesNothingElse) {
  WriteGoodNameTable();
  engine::SceneObject* first = PlaceMain();
  Step();
  AppConst::AppID = "kept";
  eng().app().targetFrameRate = 30;
  engine::Ref<engine::SceneObject> second = PlaceMain();
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(AppFacade::Instance().MainObject(), first);
  EXPECT_EQ(AppConst::AppID, "kept");
  EXPECT_EQ(eng().app().targetFrameRate, 30);
  EXPECT_EQ(SplashProbe::count, 1);
}

TEST_F(MainTest, ANameTableThatDoesNotDecipherStopsTheStartWithAnErrorLine) {
  WriteNameTable(std::vector<uint8_t>(48, 0x5A));
  PlaceMain();
  Step();
  EXPECT_EQ(log.Count("Exception in Main on GameMain.Start"), 1);
  EXPECT_EQ(AppFacade::Instance().MainObject(), nullptr);
  EXPECT_NE(eng().app().targetFrameRate, 60);
  EXPECT_EQ(SplashProbe::count, 0);
  StepFrames(3);  // the engine goes on
  EXPECT_EQ(log.Count("Exception in Main"), 1);
}

TEST_F(MainTest, AMissingNameTableStopsTheStartWithAnErrorLine) {
  PlaceMain();
  Step();
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Exception in Main on GameMain.Start: Name table: cannot read assets.txt"));
  EXPECT_EQ(AppFacade::Instance().MainObject(), nullptr);
}

}  // namespace
}  // namespace host
