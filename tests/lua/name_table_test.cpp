// The name table that hostpack enciphers renames the functions and variables that the
// bindings register, never the classes and modules.
#include <gtest/gtest.h>

#include "app/mix_helper.h"
#include "engine/core/streaming_assets.h"
#include "lua_host_fixture.h"
#include "managers/lang_manager.h"

namespace lua_host_test {
namespace {

TEST_F(LuaHostTest, NameTableRenamesFunctionsAndVariablesButNotClasses) {
  Write("names.txt",
        "lg|Log\n"             // a module function
        "cur|Current\n"        // a method
        "mod|UIModule\n"       // a property
        "ver|AppVersion\n"     // a module variable
        "twin|ZH_CN\n"         // a class constant
        "wait|WaitForSeconds\n"  // a waiting function
        "Helper|LuaHelper\n"   // a module name: stays
        "Lang|LangManager\n"   // a class name: stays
        "Thing|Object\n");     // the root class: stays
  Script("main.lua", R"(
    function main()
      Util.lg("renamed log")
      checks = {
        Util.Log == nil,
        AppConst.ver == "1.0.0" and AppConst.AppVersion == nil,
        LuaHelper ~= nil and Helper == nil,
        LangManager ~= nil and Lang == nil and Object ~= nil and Thing == nil,
        LangManager.twin == "zh" and LangManager.ZH_CN == nil,
        LuaHelper.GetLangManager():cur() == "en",
        LuaHelper.GetLangManager().Current == nil,
        LuaHelper.GetLayerManager().mod.sceneObject.name == "UIModule",
        type(wait) == "function" and WaitForSeconds == nil,
      }
    end
  )");
  Pack();
  eng().streamingAssets().Initialize(streamingDir.string());
  host::MixHelper::Initialize();
  ASSERT_EQ(host::MixHelper::GetValue("Log"), "lg");

  CreateHost();
  MakeLayers();
  host::AppFacade::Instance().AddManager<host::LangManager>()->Initialize();
  lua->Initialize();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "renamed log")) << Errors();
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(Eval<bool>("checks[" + std::to_string(i) + "]")) << "check " << i;
  // A renamed property keeps its kind: reading works, writing is refused.
  Run("ok, err = pcall(function() LuaHelper.GetLayerManager().mod = nil end)");
  EXPECT_NE(Eval<std::string>("err").find("property 'mod' of LayerManager is read-only"), std::string::npos);
}

}  // namespace
}  // namespace lua_host_test
