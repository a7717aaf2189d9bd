#include "app/app_facade.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "app/game_manager.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class AlphaManager : public Manager {
 public:
  static constexpr const char* kTypeName = "AlphaManager";
  const char* TypeName() const override { return kTypeName; }
  static inline int created = 0;
  AlphaManager() { ++created; }
};

class BetaManager : public Manager {
 public:
  static constexpr const char* kTypeName = "BetaManager";
  const char* TypeName() const override { return kTypeName; }
};

// A different class that claims a name already taken.
class FakeAlpha : public Manager {
 public:
  static constexpr const char* kTypeName = "AlphaManager";
  const char* TypeName() const override { return kTypeName; }
};

class RecordingCommand : public engine::Command {
 public:
  static inline std::vector<std::string> seen;
  void Execute(const engine::Notification& n) override { seen.push_back(n.name()); }
};

class AppFacadeTest : public testing_support::EngineTest {
 protected:
  AppFacadeTest() {
    RecordingCommand::seen.clear();
    main = engine::SceneObject::Create("Main");
  }
  ~AppFacadeTest() override {
    AppFacade::ResetForTesting();
  }
  AppFacade& facade() { return AppFacade::Instance(); }
  engine::SceneObject* main;
};

TEST_F(AppFacadeTest, StartupStoresTheMainObjectAndSendsSplash) {
  facade().RegisterCommand("Splash", [] { return std::make_unique<RecordingCommand>(); });
  EXPECT_EQ(facade().MainObject(), nullptr);
  facade().Startup(main);
  EXPECT_EQ(facade().MainObject(), main);
  EXPECT_EQ(RecordingCommand::seen, (std::vector<std::string>{"Splash"}));
}

TEST_F(AppFacadeTest, TheThreeStartCommandsAreRegisteredAndComeBackAfterAReset) {
  EXPECT_TRUE(facade().HasCommand("Splash"));
  EXPECT_TRUE(facade().HasCommand("Preload"));
  EXPECT_TRUE(facade().HasCommand("Startup"));
  facade().RegisterCommand("Preload", [] { return std::make_unique<RecordingCommand>(); });
  facade().SendNotification("Preload");
  facade().SendNotification("Preload");
  EXPECT_EQ(RecordingCommand::seen, (std::vector<std::string>{"Preload", "Preload"}));
  AppFacade::ResetForTesting();
  RecordingCommand::seen.clear();
  facade().Startup(main);  // the real Splash: layers (no UI root here), then Preload
  EXPECT_TRUE(RecordingCommand::seen.empty());
  EXPECT_NE(facade().GetManager<GameManager>(), nullptr);
}

TEST_F(AppFacadeTest, ManagerRegistryByTypeName) {
  facade().RegisterCommand("Splash", [] { return std::make_unique<RecordingCommand>(); });
  facade().Startup(main);
  EXPECT_EQ(facade().GetManager<AlphaManager>(), nullptr);
  AlphaManager::created = 0;
  AlphaManager* a = facade().AddManager<AlphaManager>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->sceneObject(), main);
  EXPECT_EQ(facade().AddManager<AlphaManager>(), a);
  EXPECT_EQ(facade().GetManager<AlphaManager>(), a);
  EXPECT_EQ(AlphaManager::created, 1);
  EXPECT_EQ(a->facade, &facade());
  EXPECT_FALSE(a->isInit);
  a->Initialize();
  EXPECT_TRUE(a->isInit);
  EXPECT_NE(facade().AddManager<BetaManager>(), nullptr);
  EXPECT_EQ(main->GetComponents<Manager>().size(), 2u);
}

TEST_F(AppFacadeTest, RemovedManagerIsDestroyedAtTheEndOfTheFrameAndCanBeAddedAgain) {
  facade().RegisterCommand("Splash", [] { return std::make_unique<RecordingCommand>(); });
  facade().Startup(main);
  engine::Ref<AlphaManager> first = facade().AddManager<AlphaManager>();
  facade().RemoveManager<AlphaManager>();
  facade().RemoveManager<BetaManager>();  // never added: nothing happens
  EXPECT_EQ(facade().GetManager<AlphaManager>(), nullptr);
  EXPECT_TRUE(first);
  Step();
  EXPECT_FALSE(first);
  AlphaManager* second = facade().AddManager<AlphaManager>();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(facade().GetManager<AlphaManager>(), second);
}

TEST_F(AppFacadeTest, AManagerDestroyedElsewhereReadsAsAbsent) {
  facade().RegisterCommand("Splash", [] { return std::make_unique<RecordingCommand>(); });
  facade().Startup(main);
  engine::DestroyImmediate(facade().AddManager<AlphaManager>());
  EXPECT_EQ(facade().GetManager<AlphaManager>(), nullptr);
  EXPECT_NE(facade().AddManager<AlphaManager>(), nullptr);
}

TEST_F(AppFacadeTest, MisuseIsAClearError) {
  EXPECT_THROW(facade().AddManager<AlphaManager>(), std::logic_error);
  facade().RegisterCommand("Splash", [] { return std::make_unique<RecordingCommand>(); });
  facade().Startup(main);
  facade().AddManager<AlphaManager>();
  EXPECT_THROW(facade().GetManager<FakeAlpha>(), std::bad_cast);
}

TEST_F(AppFacadeTest, InstanceIsCreatedOnceUnderConcurrency) {
  engine::Facade::DestroyInstance();
  std::vector<AppFacade*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &AppFacade::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<AppFacade*>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_EQ(seen[0], engine::Facade::Instance());
  EXPECT_TRUE(seen[0]->HasCommand("Splash"));
}

}  // namespace
}  // namespace host
