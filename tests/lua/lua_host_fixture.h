// The Lua host on a running engine, with a game source folder that hostpack turns into
// real bundles: the script bundles land in the cache folder as the update would leave
// them, the name table among the streaming assets.
#pragma once

#include "support/facade_support.h"
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/mix_helper.h"
#include "app/noti_const.h"
#include "engine/assets/asset_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/io/file_util.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_runtime.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "managers/asset_manager.h"
#include "managers/layer_manager.h"
#include "pack/packer.h"
#include "support/engine_fixture.h"

namespace lua_host_test {

namespace fs = std::filesystem;

class LuaHostTest : public testing_support::EngineTest {
 protected:
  // Scripts in bundle "lua32.ab" on 32-bit and one bundle per top-level entry of Lua64/ on
  // 64-bit ("lua64_main.lua.ab", "lua64_ui.ab"), so the two widths never share a bundle.
  static constexpr const char* kAssetConfig = "Lua32|1\nLua64|3\nUI|3";

  LuaHostTest() {
    game = tempDir / "game";
    AppConst::AppVersion = "1.0.0";
    Write("game.json", R"({"version": "1.0.0", "channel": "test", "build": 1, "config": {"LOGGER": "1"}})");
    Write("AssetConfig.txt", kAssetConfig);
  }
  ~LuaHostTest() override {
    host::AppFacade::ResetForTesting();
    host::AppConst::ResetForTesting();
    host::MixHelper::nameMap.clear();
    luab::SetNameMapper(nullptr);
    engine::AssetStore::Instance().Clear();
  }

  using AppConst = host::AppConst;

  // A file of the game's source folder.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((game / rel).parent_path());
    ASSERT_TRUE(engine::WriteFileAtomic(game / rel, text));
  }
  void Script(const std::string& rel, const std::string& text) { Write("Lua/" + rel, text); }

  // Packs the game and puts its bundles in the cache and its streaming assets in place.
  void Pack() {
    hostpack::PackOptions options;
    options.source = game;
    options.out = tempDir / "out";
    options.server = "http://127.0.0.1:1";
    hostpack::Packer packer(options);
    bool ok = packer.Run();
    std::string errors;
    for (const auto& e : packer.errors()) errors += e + "\n";
    ASSERT_TRUE(ok) << errors;
    const fs::path cache = AppConst::CachePath();
    fs::create_directories(cache);
    fs::copy(options.out / "server" / AppConst::OS, cache, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    fs::copy(options.out / "streaming", streamingDir, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }

  // The facade with a main object (without the start-up commands), the asset manager
  // initialised and the Lua host created; Initialize is left to the test.
  void CreateHost() {
    host::AppFacade& app = host::AppFacade::Instance();
    app.RemoveCommand(host::NotiConst::SPLASH);
    main = engine::SceneObject::Create("Main");
    testing_support::StartFacadeWithoutRoad(main);
    assets = app.AddManager<host::AssetManager>();
    assets->Initialize();
    lua = app.AddManager<host::LuaManager>();
    log.Clear();
  }
  void StartHost() {
    CreateHost();
    lua->Initialize();
  }

  // A portrait UI root of 720 x 1280 with its five layers, and the layer manager over it.
  host::LayerManager* MakeLayers() {
    engine::SceneObject* root = engine::SceneObject::Create("UIRoot", nullptr, true);
    root->set_tag("UIRoot");
    root->rect()->set_sizeDelta({720, 1280});
    for (const char* layer : {"UIBackground", "UIModule", "UIWindow", "UIPopup", "UIEffect"})
      engine::SceneObject::Create(layer, root->transform(), true);
    auto* layers = host::AppFacade::Instance().AddManager<host::LayerManager>();
    layers->Initialize();
    return layers;
  }

  lua_State* L() { return lua->state()->L(); }
  void Run(const std::string& code) { ASSERT_TRUE(lua->state()->DoString(code)) << Errors(); }

  template <class T>
  T Eval(const std::string& expr) {
    std::string code = "return " + expr;
    if (luaL_loadstring(L(), code.c_str()) != 0 || !luab::PCall(L(), 0, 1)) {
      ADD_FAILURE() << "cannot evaluate " << expr << ": " << Errors();
      return T{};
    }
    T value = luab::Stack<T>::Read(L(), -1);
    lua_pop(L(), 1);
    return value;
  }

  std::string Errors() const {
    std::string out;
    for (auto& line : log.texts(engine::LogLevel::Error)) out += line + "\n";
    return out;
  }

  // Names of the bundles the asset manager opened, in order.
  std::vector<std::string> OpenedBundles() const {
    std::vector<std::string> out;
    const std::string prefix = "Load AssetBundle: " + AppConst::CachePath();
    for (const auto& t : log.texts(engine::LogLevel::Info))
      if (t.rfind(prefix, 0) == 0) out.push_back(t.substr(prefix.size()));
    return out;
  }

  fs::path game;
  engine::SceneObject* main = nullptr;
  host::AssetManager* assets = nullptr;
  host::LuaManager* lua = nullptr;
};

}  // namespace lua_host_test
