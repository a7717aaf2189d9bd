/*
 * Builds the client's folder paths and addresses from the engine's two folders, the AppConst
 * values and the Config pairs. Nothing is cached, so a path read before the settings or
 * configuration are loaded has empty parts in it.
 */
#include "app/app_const.h"

#include "app/config.h"
#include "engine/core/engine.h"
#include "host/build_settings.h"

namespace host {

namespace {
// In bytes; 0 means no override.
int gPointerWidthOverride = 0;

const engine::Application& App() { return engine::Engine::Get().app(); }
}  // namespace

const std::string AppConst::KEY = host::build::kBundleKey;

std::string AppConst::CachePath() { return App().persistentDataPath + "/cache/" + AppVersion + "/"; }
std::string AppConst::DataPath() { return App().persistentDataPath + "/data/"; }
std::string AppConst::AssetsPath() { return App().streamingAssetsPath + "/ab/"; }
std::string AppConst::SettingPath() { return App().streamingAssetsPath + "/Setting.xml"; }
std::string AppConst::ABZipPath() { return App().streamingAssetsPath + "/assets.fenwick"; }
std::string AppConst::ConfigPath() { return ConfigURI + "/" + AppVersion + "/config.txt"; }
// ASSET has to end in a slash, as OS is joined straight on: "x/" gives "x/android/" here and
// "x/data/" in DataURI.
std::string AppConst::AssetBundleURI() { return Config::Get("ASSET") + OS + "/"; }

std::string AppConst::DataURI() {
  // A DATA entry with an empty value still counts as present.
  if (Config::Has("DATA")) return Config::Get("DATA");
  return Config::Get("ASSET") + "data/";
}

bool AppConst::Is32Bit() {
  int width = gPointerWidthOverride ? gPointerWidthOverride : static_cast<int>(sizeof(void*));
  return width != 8;
}

void AppConst::SetPointerWidthForTesting(int bytes) { gPointerWidthOverride = bytes; }

// Keep in step with the initial values in the header.
void AppConst::ResetForTesting() {
  OS = "android";
  AppVersion.clear();
  AppID.clear();
  AppChannel.clear();
  ConfigURI.clear();
  AppBuild = 0;
  IsVerify = false;
  IsLogger = true;
  IsDebug = false;
  IsShowSplash = false;
  IsMultiLanguage = true;
  gPointerWidthOverride = 0;
}

}  // namespace host
