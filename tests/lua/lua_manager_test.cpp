// The Lua host against script bundles that hostpack builds: "main" runs, each width opens
// only its own bundles, unsearched bundles hide their modules, handles die with the
// state, a restart gives a fresh state, and bad scripts cost one error line each.
#include "lua/lua_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_bundle.h"
#include "lua/bridge/lua_function.h"
#include "lua/lua_loader.h"
#include "lua_host_fixture.h"
#include "managers/util.h"
#include "pack/bundle_writer.h"

namespace lua_host_test {
namespace {

using Names = std::vector<std::string>;

constexpr const char* kMain = R"(
local login = require "ui.login"
started = 0
frames = 0
paused = {}
function main()
  started = started + 1
  title = login.title
  Util.Log("main ran")
end
function Update(dt) frames = frames + 1 end
function pause() table.insert(paused, "pause") end
function resume() table.insert(paused, "resume") end
)";

class LuaManagerTest : public LuaHostTest {
 protected:
  LuaManagerTest() {
    Script("main.lua", kMain);
    Script("ui/login.lua", R"(return { title = "login" })");
  }
  ~LuaManagerTest() override { AppConst::SetPointerWidthForTesting(0); }
};

TEST_F(LuaManagerTest, MainRunsFromTheBundlesAndTheLooperCallsTheScript) {
  Pack();
  StartHost();
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(Eval<int>("started"), 1);
  EXPECT_EQ(Eval<std::string>("title"), "login");
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "main ran"));

  StepFrames(3);
  EXPECT_EQ(Eval<int>("frames"), 3);

  eng().SetApplicationPaused(true);
  eng().SetApplicationPaused(false);
  EXPECT_EQ(Eval<std::string>("table.concat(paused, ',')"), "pause,resume");
}

TEST_F(LuaManagerTest, ScriptWithoutPauseAndResumeIgnoresThem) {
  Script("main.lua", "function main() end");
  Pack();
  StartHost();
  eng().SetApplicationPaused(true);
  eng().SetApplicationPaused(false);
  EXPECT_EQ(Errors(), "");
}

// Each width reads its own scripts and never opens a bundle of the other width.
class LuaManagerWidthTest : public LuaManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(LuaManagerWidthTest, OpensOnlyTheBundlesOfItsWidth) {
  const int width = GetParam();
  AppConst::SetPointerWidthForTesting(width);
  Pack();
  StartHost();
  ASSERT_EQ(Eval<std::string>("title"), "login") << Errors();

  const Names own = width == 4 ? Names{"lua32.ab"} : Names{"lua64_main.lua.ab", "lua64_ui.ab"};
  const std::string other = width == 4 ? "lua64" : "lua32";
  EXPECT_EQ(lua->luaLoader()->prefix(), width == 4 ? "Lua32" : "Lua64");
  Names searched;
  for (const auto& [name, bundle] : lua->luaLoader()->searchedBundles()) searched.push_back(name);
  EXPECT_EQ(searched, own);

  // "luaconfig.ab" and the own bundles are the only files opened.
  Names opened = OpenedBundles();
  EXPECT_EQ(opened.front(), "luaconfig.ab");
  opened.erase(opened.begin());
  EXPECT_EQ(opened, own);
  for (engine::AssetBundle* b : engine::AssetBundle::GetAllLoadedAssetBundles())
    EXPECT_EQ(b->name().rfind(other, 0), std::string::npos) << b->name();
}

INSTANTIATE_TEST_SUITE_P(Widths, LuaManagerWidthTest, ::testing::Values(4, 8),
                         [](const auto& info) { return info.param == 4 ? "Bits32" : "Bits64"; });

TEST_F(LuaManagerTest, ModuleOfAnUnsearchedBundleIsNotFound) {
  AppConst::SetPointerWidthForTesting(8);
  Script("main.lua", R"(
    function main()
      found, message = pcall(require, "ui.login")
    end
  )");
  Pack();
  // The script list names the bundle of main.lua only; "lua64_ui.ab" lies in the cache
  // all the same.
  hostpack::BundleWriter config("luaconfig.ab");
  ASSERT_TRUE(config.AddText("LuaConfig", "lua64_main.lua.ab"));
  ASSERT_TRUE(config.Write(AppConst::CachePath() + "luaconfig.ab"));
  ASSERT_TRUE(engine::FileExists(AppConst::CachePath() + "lua64_ui.ab"));

  StartHost();
  EXPECT_FALSE(Eval<bool>("found"));
  const std::string message = Eval<std::string>("message");
  EXPECT_NE(message.find("module 'ui.login' not found"), std::string::npos) << message;
  EXPECT_NE(message.find("no file 'ui/login.lua' in the script loader"), std::string::npos) << message;
  const Names opened = OpenedBundles();
  EXPECT_EQ(std::count(opened.begin(), opened.end(), "lua64_ui.ab"), 0);
}

TEST_F(LuaManagerTest, DatabaseChunksComeFromTheCache) {
  Script("main.lua", R"(function main() items = require("database.items") end)");
  Script("database/items.lua", "return { sword = 7 }");
  Pack();
  const std::string file = AppConst::CachePath() + "lua64_database_items.lua.lua.bytes";
  AppConst::SetPointerWidthForTesting(8);
  ASSERT_TRUE(engine::FileExists(file));
  StartHost();
  EXPECT_EQ(Eval<int>("items.sword"), 7) << Errors();

  // A missing cached chunk is a file error of the chunk loader, and the module is not found.
  log.Clear();
  EXPECT_FALSE(lua->state()->Require("database.gone"));
  EXPECT_EQ(log.Count("lua64_database_gone.lua.lua.bytes"), 1) << Errors();
  EXPECT_EQ(log.Count("module 'database.gone' not found"), 1) << Errors();
}

TEST_F(LuaManagerTest, GetFunctionAfterTheStateIsGoneIsNull) {
  Pack();
  StartHost();
  luab::LuaFunction held = lua->GetFunction("main");
  ASSERT_TRUE(held);

  lua->StartRoutine(lua->Restart());  // disposes the state at once, makes the new one a frame later
  EXPECT_FALSE(lua->GetFunction("main"));
  EXPECT_FALSE(held);
  EXPECT_FALSE(held.Call());
  host::Util::CallLuaFunction("main");
  EXPECT_EQ(host::Util::InvokeLuaFunction<int>("main", 1), 0);
  EXPECT_EQ(Errors(), "");

  // Once the manager is gone for good, calls by name do nothing either.
  host::AppFacade::Instance().RemoveManager<host::LuaManager>();
  Step();
  host::Util::CallLuaFunction("main");
  EXPECT_EQ(host::LuaManager::Instance(), nullptr);
}

TEST_F(LuaManagerTest, CallsByNameStopOnceTheHostIsRemoved) {
  Pack();
  StartHost();
  Run("function ping() pinged = (pinged or 0) + 1 end");
  host::Util::CallLuaFunction("ping");
  host::AppFacade::Instance().RemoveManager<host::LuaManager>();
  host::Util::CallLuaFunction("ping");  // the manager goes at the end of the frame; its state is still here
  EXPECT_EQ(Eval<int>("pinged"), 1);
  Step();
  host::Util::CallLuaFunction("ping");
  EXPECT_EQ(Errors(), "");
}

TEST_F(LuaManagerTest, RestartGivesAFreshState) {
  Pack();
  StartHost();
  Run("leftover = true");

  lua->StartRoutine(lua->Restart());
  StepFrames(3);
  ASSERT_NE(lua->state(), nullptr);
  EXPECT_EQ(host::LuaManager::Instance(), lua);
  // Bindings and waiting functions are there; the script's globals are not, and the
  // looper waits for Initialize.
  EXPECT_TRUE(Eval<bool>("leftover == nil and started == nil"));
  EXPECT_TRUE(Eval<bool>("type(Util.Log) == 'function' and type(WaitForSeconds) == 'function'"));
  EXPECT_TRUE(Eval<bool>("type(require('cjson').encode) == 'function'"));

  assets->UnloadAllAssetBundle(true);
  lua->Initialize();
  EXPECT_EQ(Eval<int>("started"), 1) << Errors();
  StepFrames(2);
  EXPECT_EQ(Eval<int>("frames"), 2);
  EXPECT_EQ(Errors(), "");
}

// Bad scripts: one error line with the traceback each time, and the host goes on.
struct BadScript {
  const char* name;
  const char* main;        // nullptr: no main.lua at all
  const char* fragment;    // in the one error line
  bool traceback;
};

class LuaManagerBadInputTest : public LuaHostTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(LuaManagerBadInputTest, LogsOneErrorLineAndGoesOn) {
  const BadScript& c = GetParam();
  Script("other.lua", "return 1");  // keeps a script bundle when main.lua is absent
  if (c.main) Script("main.lua", c.main);
  Pack();
  StartHost();
  // "Update" and "pause" fail only when the frame or the pause comes.
  Step();
  eng().SetApplicationPaused(true);

  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << Errors();
  EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
  if (c.traceback) {
    EXPECT_NE(errors[0].find("stack traceback:"), std::string::npos) << errors[0];
  }

  // The state and the looper still serve.
  Run("alive = (alive or 0) + 1");
  EXPECT_EQ(Eval<int>("alive"), 1);
  StepFrames(2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LuaManagerBadInputTest,
    ::testing::Values(BadScript{"DoesNotCompile", "function main( end", "main.lua:1:", true},
                      BadScript{"NoMainLua", nullptr, "cannot open main.lua", true},
                      BadScript{"MissingModule", "function main() require 'nowhere' end",
                                "module 'nowhere' not found", true},
                      BadScript{"MissingMain", "x = 1", "Lua function not found: main", false},
                      BadScript{"ErrorInMain", "function main() error('main broke') end", "main broke", true},
                      BadScript{"ErrorInPause", "function main() end function pause() error('pause broke') end",
                                "pause broke", true},
                      BadScript{"ErrorInUpdate",
                                "function main() end function Update() if not once then once = true "
                                "error('update broke') end end",
                                "update broke", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuaHostTest, ErrorInAPerFrameFunctionIsLoggedEveryFrameItHappens) {
  Script("main.lua", "function main() end function LateUpdate() error('late') end");
  Pack();
  StartHost();
  StepFrames(3);
  EXPECT_EQ(log.Count("late"), 3);
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 3u);
}

}  // namespace
}  // namespace lua_host_test
