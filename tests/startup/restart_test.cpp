// The restart inside the running process and the repair that forces a full comparison.
#include <gtest/gtest.h>

#include <memory>

#include "app/app_facade.h"
#include "app/game_manager.h"
#include "app/preload_mediator.h"
#include "app/thread_manager.h"
#include "engine/io/file_util.h"
#include "managers/layer_manager.h"
#include "managers/util.h"
#include "startup/road_fixture.h"

namespace startup_test {
namespace {

class RoadRestart : public RoadTest {
 protected:
  void Started() {
    Pack();
    StartProcess();
    ASSERT_TRUE(RunUntilStartup());
    server.ClearLog();
    progress.clear();
  }
};

TEST_F(RoadRestart, ExitGameReloadsTheSceneRebuildsTheScriptsAndRunsTheRoadFromTheConfiguration) {
  Started();
  host::GameManager* gm = gameManager();
  SetMainScript("v2");
  Pack();
  gm->ExitGame();
  ASSERT_TRUE(RunUntilStartup(2));
  EXPECT_EQ(gameManager(), gm);  // kept across the scene load
  EXPECT_EQ(MainTag(), "v2");
  EXPECT_TRUE(log.Has("Exit Game..."));
  // The settings are not read again; there is no second extraction.
  EXPECT_EQ(log.Count("Load Setting File..."), 1);
  EXPECT_EQ(log.Count("Extract zip file finish."), 1);
  EXPECT_EQ(Requests("/1.0.0/config.txt"), 1u);
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/android/lua64.ab"}));
  // No thread manager after the first start: "Startup" is sent all the same.
  EXPECT_EQ(host::AppFacade::Instance().GetManager<host::ThreadManager>(), nullptr);
  EXPECT_EQ(progress.front(), (Progress{"Loading config file", 0}));
  // The new scene's UI root holds the layers again, and the preload view went with "Startup".
  host::LayerManager* layers = host::AppFacade::Instance().GetManager<host::LayerManager>();
  ASSERT_NE(layers->UIRoot(), nullptr);
  EXPECT_NE(layers->UIModule(), nullptr);
  EXPECT_FALSE(host::AppFacade::Instance().HasMediator(host::PreloadMediator::NAME));
  ExpectCacheMatchesServer();
}

TEST_F(RoadRestart, TheRestartShowsThePreloadViewAgainUntilStartup) {
  Started();
  server.FailRequests("/1.0.0/config.txt", 1, 500);
  gameManager()->ExitGame();
  ASSERT_TRUE(RunUntil([&] { return log.Count("Failed to Load Config File: ") == 1; }));
  auto mediator = host::AppFacade::Instance().RetrieveMediator(host::PreloadMediator::NAME);
  ASSERT_NE(mediator, nullptr);
  auto* view = static_cast<host::PreloadMediator*>(mediator.get())->view();
  ASSERT_NE(view, nullptr);
  eng().StepFor(kFrame);
  EXPECT_EQ(view->text()->text(), "Loading config file... 0%");
  ASSERT_TRUE(RunUntilStartup(2));
}

// The end of the update collects the garbage before "Startup" runs the scripts, without
// unloading assets that the views still show.
TEST_F(RoadRestart, TheEndOfTheUpdateCollectsGarbageAndUnloadsNothing) {
  Started();
  auto collections = std::make_shared<int>(0);
  auto unloads = std::make_shared<int>(0);
  host::Util::SetClearMemoryHooks([collections] { ++*collections; }, [unloads] { ++*unloads; });
  gameManager()->UpdateComplete();
  EXPECT_EQ(*collections, 1);
  EXPECT_EQ(*unloads, 0);
  EXPECT_EQ(log.Count("Check version finish..."), 2);
  EXPECT_EQ(log.Count("App Startup..."), 2);
}

TEST_F(RoadRestart, RepairWithAllFilesCurrentDownloadsNothingAndLeavesTheTablesAbsent) {
  Started();
  gameManager()->RepairGame();
  EXPECT_FALSE(engine::FileExists(CachePath() + "version.txt"));
  EXPECT_FALSE(engine::FileExists(CachePath() + "xversion.txt"));
  ASSERT_TRUE(RunUntilStartup(2));
  EXPECT_TRUE(log.Has("Repair Game..."));
  EXPECT_TRUE(FileRequests().empty());
  EXPECT_FALSE(engine::FileExists(CachePath() + "version.txt"));
  EXPECT_FALSE(engine::FileExists(CachePath() + "xversion.txt"));
  EXPECT_EQ(log.Count("Extract zip file finish."), 1);
}

TEST_F(RoadRestart, RepairFindsADamagedFileByItsDigestAndFetchesIt) {
  Started();
  auto bytes = *engine::ReadAllBytes(CachePath() + "ui_hello.ab");
  bytes[0] ^= 0x55;
  engine::WriteFileAtomic(CachePath() + "ui_hello.ab", bytes);
  gameManager()->RepairGame();
  ASSERT_TRUE(RunUntilStartup(2));
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/android/ui_hello.ab"}));
  ExpectCacheMatchesServer();
}

TEST_F(RoadRestart, RepairWithNoCachedTablesDeletesNothingAndRestarts) {
  Started();
  std::filesystem::remove(CachePath() + "version.txt");
  std::filesystem::remove(CachePath() + "xversion.txt");
  const auto files = CacheFiles();
  gameManager()->RepairGame();
  ASSERT_TRUE(RunUntilStartup(2));
  EXPECT_EQ(CacheFiles(), files);
}

// A hundred restarts in one process, each with new scripts on the server. The sanitizer
// build fails the program on any leak when it ends.
TEST_F(RoadRestart, AHundredRestartsLoadTheNewScriptsEachTime) {
  Started();
  for (int i = 2; i <= 101; ++i) {
    SetMainScript("v" + std::to_string(i));
    Pack();
    gameManager()->ExitGame();
    ASSERT_TRUE(RunUntilStartup(i)) << "restart " << i;
    ASSERT_EQ(MainTag(), "v" + std::to_string(i));
  }
  EXPECT_EQ(log.Count("Load Setting File..."), 1);
  EXPECT_EQ(eng().runningRoutineCount(), 0u);
  // One UI root, one preload-free scene and one "Native" object at the end.
  EXPECT_EQ(eng().FindAllWithTag("UIRoot").size(), 1u);
  ExpectCacheMatchesServer();
}

}  // namespace
}  // namespace startup_test
