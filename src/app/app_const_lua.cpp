// Script access to the constants, switches and paths. Scripts read them; the start-up and
// the update manager are the ones that set them. The pass phrase KEY is not handed to
// scripts: nothing in them needs it.
#include "app/app_const.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

// Runs with the script state L and fills one module table. No setter is passed for any entry, so
// the binding itself offers scripts reading only. A new AppConst member is invisible to scripts
// until it gets a line here.
HOST_LUA_BINDING(AppConst, luab::kBindHost) {
  using host::AppConst;
  // Constants are handed over by value when this runs, which suits values that never change. The
  // others are lambdas, because start-up sets them later and a value copied here would go stale:
  // AppVersion is empty until the settings are parsed, and CachePath, ConfigPath and others are
  // built from it. Is32Bit is a lambda too, so the test override can take effect.
  luab::Module(L, "AppConst")
      .Constant("BundleMode", AppConst::BundleMode)
      .Constant("CheckVersion", AppConst::CheckVersion)
      .Constant("TimerInterval", AppConst::TimerInterval)
      .Constant("GameFrameRate", AppConst::GameFrameRate)
      .Constant("FontName", AppConst::FontName)
      .Constant("VerionName", AppConst::VerionName)
      .Constant("XVersionName", AppConst::XVersionName)
      .Variable("OS", [] { return AppConst::OS; })
      .Variable("AppVersion", [] { return AppConst::AppVersion; })
      .Variable("AppID", [] { return AppConst::AppID; })
      .Variable("AppChannel", [] { return AppConst::AppChannel; })
      .Variable("ConfigURI", [] { return AppConst::ConfigURI; })
      .Variable("AppBuild", [] { return AppConst::AppBuild; })
      .Variable("IsVerify", [] { return AppConst::IsVerify; })
      .Variable("IsLogger", [] { return AppConst::IsLogger; })
      .Variable("IsDebug", [] { return AppConst::IsDebug; })
      .Variable("IsShowSplash", [] { return AppConst::IsShowSplash; })
      .Variable("IsMultiLanguage", [] { return AppConst::IsMultiLanguage; })
      .Variable("CachePath", [] { return AppConst::CachePath(); })
      .Variable("DataPath", [] { return AppConst::DataPath(); })
      .Variable("AssetsPath", [] { return AppConst::AssetsPath(); })
      .Variable("SettingPath", [] { return AppConst::SettingPath(); })
      .Variable("ABZipPath", [] { return AppConst::ABZipPath(); })
      .Variable("ConfigPath", [] { return AppConst::ConfigPath(); })
      .Variable("AssetBundleURI", [] { return AppConst::AssetBundleURI(); })
      .Variable("DataURI", [] { return AppConst::DataURI(); })
      .Variable("Is32Bit", [] { return AppConst::Is32Bit(); });
}
