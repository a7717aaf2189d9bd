// The host classes as scripts see them: constants and paths, configuration, the managers
// through LuaHelper and the facade, timers made by scripts, and the thread manager's
// reports delivered on the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "app/config.h"
#include "app/game_manager.h"
#include "app/noti_data.h"
#include "app/thread_manager.h"
#include "engine/core/prefs.h"
#include "engine/io/file_util.h"
#include "lua/lua_helper.h"
#include "lua_host_fixture.h"
#include "managers/lang_manager.h"
#include "managers/timer_manager.h"

namespace lua_host_test {
namespace {

// Sets up a small packed game and starts the host on it. The order matters: the files are written
// first, Pack turns them into bundles, and StartHost runs with the result. Both files under
// UI/hello end up in ui_hello.ab, which the later tests load from.
class HostBindingsTest : public LuaHostTest {
 protected:
  HostBindingsTest() {
    Script("main.lua", "function main() end");
    Write("Assets/UI/hello/Hello.prefab",
          R"({"name": "Hello", "ui": true, "components": [], "children": [{"name": "Label", "ui": true, "components": []}]})");
    Write("Assets/UI/hello/words.txt", "hello words");
    Pack();
    StartHost();
  }
  // Adds a manager to the facade and returns it. Managers not present after StartHost exist only
  // in tests that call this, which is why the LuaHelper test can first expect nil.
  template <class M>
  M* Add() {
    return host::AppFacade::Instance().AddManager<M>();
  }
};

TEST_F(HostBindingsTest, AppConstGivesValuesAndComputedPaths) {
  AppConst::AppChannel = "store";
  EXPECT_EQ(Eval<std::string>("AppConst.CachePath"), AppConst::CachePath());
  EXPECT_EQ(Eval<std::string>("AppConst.DataPath"), AppConst::DataPath());
  EXPECT_EQ(Eval<std::string>("AppConst.AssetsPath"), AppConst::AssetsPath());
  EXPECT_EQ(Eval<std::string>("AppConst.ConfigPath"), AppConst::ConfigPath());
  EXPECT_EQ(Eval<std::string>("AppConst.AppChannel"), "store");  // read anew each time
  EXPECT_TRUE(Eval<bool>(R"(AppConst.OS == "android" and AppConst.FontName == "fonts_text.ab" and
                            AppConst.TimerInterval == 1 and AppConst.GameFrameRate == 60 and
                            AppConst.BundleMode and AppConst.IsLogger and not AppConst.IsVerify)"));
  // The value is static and outlives the test, so the simulated 4-byte pointer is replaced by 0
  // again right after the check.
  AppConst::SetPointerWidthForTesting(4);
  EXPECT_TRUE(Eval<bool>("AppConst.Is32Bit"));
  AppConst::SetPointerWidthForTesting(0);
  // The pass phrase stays in the host, and scripts only read.
  EXPECT_TRUE(Eval<bool>("AppConst.KEY == nil"));
  // pcall turns the refused write into ok = false. Both names are globals on purpose: a local
  // would not be visible to the Eval that follows.
  Run(R"(ok, err = pcall(function() AppConst.AppVersion = "9" end))");
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_EQ(AppConst::AppVersion, "1.0.0");
}

TEST_F(HostBindingsTest, ConfigNotificationNamesAndEventCodes) {
  Run(R"(
    Config.Set("ASSET # http://a/ \n KEY#v#ignored\nnohash")
    assert(Config.Get("ASSET") == "http://a/" and Config.Get("KEY") == "v")
    assert(Config.Get("none") == "" and Config.Get("none", "dflt") == "dflt")
    assert(Config.Has("KEY") and not Config.Has("nohash"))
    assert(AppConst.AssetBundleURI == "http://a/android/")
    assert(NotiConst.STARTUP == "Startup" and NotiConst.UPDATE_PROGRESS == "UpdateProgress")
    assert(NotiConst.EXTRACT_STREAM == "ExtractStream")
    assert(Protocal.Connect == 101 and Protocal.Exception == 102 and Protocal.Disconnect == 103)
    assert(Protocal.Message == 104 and Protocal.ConnectFailed == 105)
  )");
  // Host and scripts share one configuration, so the value set from Lua is seen here.
  EXPECT_EQ(host::Config::Get("KEY"), "v");
}

TEST_F(HostBindingsTest, LuaHelperGivesTheManagers) {
  EXPECT_TRUE(Eval<bool>(R"(LuaHelper.GetLangManager() == nil and LuaHelper.GetNetManager() == nil and
                            LuaHelper.GetAudioManager() == nil and LuaHelper.GetGameManager() == nil)"));
  // The asset manager is there from the start of the host. Two separate lookups must compare equal
  // in Lua, since scripts may hold managers from either route.
  EXPECT_TRUE(Eval<bool>("LuaHelper.GetAssetManager() == AppFacade.GetManager('AssetManager')"));
  EXPECT_TRUE(Eval<bool>("AppFacade.MainObject.name == 'Main' and AppFacade.GetManager('Nobody') == nil"));
  host::LangManager* lang = Add<host::LangManager>();
  lang->Initialize();
  EXPECT_TRUE(Eval<bool>("LuaHelper.GetLangManager() == AppFacade.GetManager('LangManager')"));
  EXPECT_EQ(Eval<std::string>("tostring(LuaHelper.GetLangManager())"), "LangManager: Main");

  // Host types by full or simple class name.
  EXPECT_TRUE(Eval<bool>("LuaHelper.GetType('host.LangManager') == LangManager"));
  // The C++ form with "::" is accepted like the dotted one; only the last part of the name
  // decides.
  EXPECT_TRUE(Eval<bool>("LuaHelper.GetType('engine::SceneObject') == SceneObject"));
  EXPECT_TRUE(Eval<bool>("LuaHelper.GetType('host.Nothing') == nil"));
  EXPECT_EQ(host::LuaHelper::GetType("host.TimerInfo"), "TimerInfo");
  // An unknown class is an empty string on the C++ side, which scripts see as nil.
  EXPECT_EQ(host::LuaHelper::GetType("Nothing"), "");
}

TEST_F(HostBindingsTest, LanguageManager) {
  host::LangManager* lang = Add<host::LangManager>();
  lang->Initialize();
  // The font does not simply follow the language: "th" has its own, while "en" and "fr" both use
  // "zh". Change accepts a constant or a plain string.
  Run(R"(
    local lang = LuaHelper.GetLangManager()
    assert(lang:Current() == "en" and lang:Font() == "zh" and lang:Currency() == "$" and lang:Enabled())
    lang:Change(LangManager.TH)
    assert(lang:Current() == "th" and lang:Font() == "th")
    lang:Change("fr")
    assert(lang:Current() == "fr" and lang:Font() == "zh")
    assert(LangManager.ZH_CN == "zh" and LangManager.ZH_HK == "hk" and LangManager.ENG == "en" and
           LangManager.KR == "kr")
  )");
  // The last change is also written to the preferences, under LANGUAGE.
  EXPECT_EQ(eng().prefs().GetString("LANGUAGE", ""), "fr");
}

TEST_F(HostBindingsTest, ScriptTimersRunOncePerPeriod) {
  host::TimerManager* timers = Add<host::TimerManager>();
  // info is added twice but must run once per period, so the second add has no effect. The third
  // timer removes itself from inside its own callback, so the manager has to cope with its list
  // changing while timers run. once is a global because the function looks it up only when it is
  // called.
  Run(R"(
    count, selfRemoving = 0, 0
    timers = AppFacade.GetManager("TimerManager")
    info = TimerInfo.New(function() count = count + 1 end)
    timers:AddTimerEvent(info)
    timers:AddTimerEvent(info)
    once = TimerInfo.New(function() selfRemoving = selfRemoving + 1 timers:RemoveTimerEvent(once) end)
    timers:AddTimerEvent(once)
  )");
  Step();  // the first frame starts the timer, which runs at once
  EXPECT_EQ(Eval<int>("count"), 1);
  EXPECT_EQ(Eval<int>("info.tick"), 1);
  Step(1.0);
  EXPECT_EQ(Eval<int>("count"), 2);
  EXPECT_EQ(Eval<int>("selfRemoving"), 1);
  // Only info is left: the duplicate was never added and the third timer has removed itself.
  EXPECT_EQ(timers->events().size(), 1u);

  Run("timers:StopTimerEvent(info)");
  // A stopped timer is only flagged, so ResumeTimerEvent can set the same object going again.
  EXPECT_TRUE(Eval<bool>("info.stop"));
  Step(1.0);
  EXPECT_EQ(Eval<int>("count"), 2);
  Run("timers:ResumeTimerEvent(info) timers.Interval = 0.5");
  Step(1.0);
  // One step of a whole second adds one run, from 2 to 3, although the interval is now 0.5: missed
  // periods are not made up within a frame.
  EXPECT_EQ(Eval<int>("count"), 3);
  EXPECT_EQ(timers->Interval(), 0.5f);
  EXPECT_TRUE(Eval<bool>("info.delete == false and type(info.callback) == 'function'"));

  // An action that fails is logged and the others keep their period.
  Run("bad = TimerInfo.New(function() error('timer broke') end) timers:AddTimerEvent(bad)");
  Step(1.0);
  // The count goes on from 3 to 4 in the same step in which the other callback raises its error.
  EXPECT_EQ(Eval<int>("count"), 4);
  EXPECT_EQ(log.Count("timer broke"), 1);
  // A timer without a function is refused when it is created, not when it would first run.
  Run("ok, err = pcall(TimerInfo.New, nil)");
  EXPECT_FALSE(Eval<bool>("ok"));
}

// The names the demo game uses, end to end.
TEST_F(HostBindingsTest, DemoScriptAddsAWindowFromABundleAndQuits) {
  // The layers must exist before the script asks the layer manager for UIModule.
  MakeLayers();
  host::LangManager* lang = Add<host::LangManager>();
  lang->Initialize();
  // WaitForSeconds suspends the coroutine around it, so Run returns at once and Quit is called
  // from a later frame.
  Run(R"(
    Util.Log("language " .. LuaHelper.GetLangManager():Current())
    local assetManager = LuaHelper.GetAssetManager()
    local template = assetManager:LoadAsset("UI/hello/Hello.prefab")
    hello = Util.AddChild(LuaHelper.GetLayerManager().UIModule, template)
    assert(hello.transform.parent.sceneObject.name == "UIModule")
    assert(assetManager:LoadText("UI/hello/words.txt").text == "hello words")
    assert(assetManager:GetAssetBundleName("UI/hello/Hello.prefab") == "ui_hello.ab")
    coroutine.wrap(function()
      WaitForSeconds(0.5)
      Application.Quit()
    end)()
  )");
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "language en"));
  // The instance takes the prefab's name with "(Clone)" added.
  EXPECT_EQ(Eval<std::string>("hello.name"), "Hello(Clone)");
  // The half second has to end between frame 20 and frame 40, so both sides are checked: not too
  // early and not missing.
  StepFrames(20);
  EXPECT_FALSE(eng().app().quitRequested);
  StepFrames(20);
  EXPECT_TRUE(eng().app().quitRequested);
  EXPECT_EQ(Errors(), "");
}

TEST_F(HostBindingsTest, LayerManagerPropertiesAndAdjust) {
  MakeLayers();
  // Adjust changes the height that scripts see: 1280 before, and 1164 after a call with 1200.
  Run(R"(
    local layers = LuaHelper.GetLayerManager()
    assert(layers.ScreenSize.x == 720 and layers.ScreenSize.y == 1280)
    assert(layers.ScreenScale.x == 1 and layers.UIRoot.sceneObject.name == "UIRoot")
    assert(layers.UIWindow.sceneObject.name == "UIWindow" and layers.Native.sceneObject.name == "Native")
    layers:Adjust(1200)
    assert(layers.ScreenSize.y == 1164)
    layers:Initialize()
  )");
  EXPECT_EQ(Errors(), "");
}

TEST_F(HostBindingsTest, AssetManagerLoadsAndUnloads) {
  // An asset that belongs to no bundle gives nil and not an error. The bundle is unloaded in
  // between, so the later loads of words.txt have to work without the one loaded by hand.
  Run(R"(
    local am = LuaHelper.GetAssetManager()
    assert(am:LoadAssetBundle("ui_hello.ab") ~= nil)
    assert(am:GetAssetBundle("ui_hello.ab"):Contains("words.txt"))
    am:UnloadAssetBundle("ui_hello.ab")
    assert(am:GetAssetBundleName("Nowhere/x.png") == nil)
    assert(am:LoadAsset("Nowhere/x.png") == nil)
    local all = am:LoadAll("UI/hello/words.txt")
    assert(#all == 1 and all[1].text == "hello words")
    assert(am:LoadUncachedAsset("UI/hello/words.txt").text == "hello words")
    am:UnloadAllAssetBundle(false)
  )");
  // UnloadAllAssetBundle called from Lua has to empty the cache on the host side as well.
  EXPECT_TRUE(assets->assetCache().empty());
}

TEST_F(HostBindingsTest, GameManagerReportsAndRepairs) {
  host::GameManager* gm = Add<host::GameManager>();  // no Setting.xml here: the road stops at once
  const std::string cache = AppConst::CachePath();
  // Gives RepairGame a file to delete; the check further down expects it to be gone.
  ASSERT_TRUE(engine::WriteFileAtomic(cache + "version.txt", "a|b|1\n"));
  // Clears what startup has logged, so the messages checked below come from the script's calls.
  log.Clear();
  Run(R"(
    local gm = LuaHelper.GetGameManager()
    gm:UpdateView("Loading", 2)
    gm:RepairGame()
  )");
  EXPECT_EQ(gm->viewData().label, "Loading");
  // The script passed 2, and the progress is limited to 1.
  EXPECT_EQ(gm->viewData().progress, 1.0f);
  EXPECT_FALSE(engine::FileExists(cache + "version.txt"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Repair Game..."));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Exit Game..."));
}

// The worker thread never calls into Lua: its reports wait for the manager's frame update.
TEST_F(HostBindingsTest, ThreadManagerReportsReachTheScriptOnTheMainThread) {
  host::ThreadManager* threads = Add<host::ThreadManager>();
  // Parameters are numbered from 1 in Lua. The callback given to AddEvent collects every report as
  // name=value in the global got, which the checks below read.
  Run(R"(
    got = {}
    local ev = ThreadEvent.New("Nothing", { "a", 2 })
    assert(ev.Key == "Nothing" and ev.evParams[1] == "a" and ev.evParams[2] == 2)
    AppFacade.GetManager("ThreadManager"):AddEvent(ev, function(data)
      table.insert(got, data.evName .. "=" .. tostring(data.evParam))
    end)
  )");
  // Reports made on another thread, as the worker makes them.
  std::thread worker([threads] {
    threads->OnExtractUpdate(0.5f);
    threads->OnSyncEvent(host::NotiData("ExtractFinish", {}));
  });
  // After the join both reports have been made, so the zero that follows shows that they are
  // waiting and not merely late.
  worker.join();
  EXPECT_EQ(Eval<int>("#got"), 0);
  Step();
  // One step delivers both reports in the order they were made; the empty parameter arrives as
  // nil.
  EXPECT_EQ(Eval<std::string>("table.concat(got, ',')"), "ExtractUpdate=0.5,ExtractFinish=nil");
  Step();
  // A second step adds nothing, so a delivered report has left the queue.
  EXPECT_EQ(Eval<int>("#got"), 2);
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace lua_host_test
