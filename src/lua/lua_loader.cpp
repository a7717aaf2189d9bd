/*
 * Turns a script file name into chunk bytes, from loose folders when beZip is off and from bundles
 * or the cache folder when it is on. InitBundles has to run before bundled chunks can be read,
 * because ReadFile looks them up in the map it fills and opens no bundle itself. The two meet on
 * the bundle name in lower case, which is the key of that map.
 */
#include "lua/lua_loader.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/io/file_util.h"
#include "engine/io/path_safety.h"
#include "managers/asset_manager.h"
#include "managers/util.h"

namespace host {

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Without a "/" the search gives npos, and npos + 1 wraps to 0, so the whole name is kept:
// "ui/login.lua" and "login.lua" both give "login".
std::string Stem(const std::string& fileName) {
  std::string name = fileName.substr(fileName.find_last_of('/') + 1);
  if (size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}
}  // namespace

LuaLoader::LuaLoader()
    : mPrefix(AppConst::Is32Bit() ? "Lua32" : "Lua64"), mAsset(AppFacade::Instance().GetManager<AssetManager>()) {}

void LuaLoader::InitBundles() {
  if (!beZip || !mAsset) return;
  std::string config;
  if (mAsset->LoadAssetBundle("luaconfig.ab")) {
    // GetAssetBundle leaves the holder count alone, so the single unload below balances the single
    // load above.
    if (engine::AssetBundle* bundle = mAsset->GetAssetBundle("luaconfig.ab"))
      if (auto* text = bundle->LoadAsset<engine::TextAsset>("LuaConfig")) config = text->text();
    mAsset->UnloadAssetBundle("luaconfig.ab");
  }
  const std::string own = Lower(mPrefix);
  std::istringstream lines(config);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The listed name has to be in lower case already: for "Lua64", a line "lua64_ui.ab" is kept,
    // while "lua32_ui.ab" and "Lua64_ui.ab" are skipped.
    if (line.rfind(own, 0) != 0) continue;
    if (engine::AssetBundle* bundle = mAsset->LoadAssetBundle(line)) mBundles[line] = bundle;
  }
}

std::optional<std::vector<uint8_t>> LuaLoader::ReadFile(const std::string& fileName) {
  if (!beZip) {
    for (const std::string& folder : searchPaths) {
      std::string path = folder + "/" + fileName;
      if (engine::IsSafeRelativePath(fileName) && engine::FileExists(path)) return engine::ReadAllBytes(path);
    }
    return std::nullopt;
  }
  const std::string path = mPrefix + "/" + fileName;
  if (fileName.rfind("database", 0) == 0) {
    std::string name = path;
    // Folders are flattened into one file name: under "Lua64", "database/item" becomes
    // "lua64_database_item.lua.bytes".
    std::replace(name.begin(), name.end(), '/', '_');
    name = Lower(name + EXT);
    if (!engine::IsSafeRelativePath(name)) return std::nullopt;
    // A missing cached chunk is a file error for the chunk loader.
    return engine::ReadAllBytesOrThrow(AppConst::CachePath() + name);
  }
  if (!mAsset) return std::nullopt;
  auto bundleName = mAsset->GetAssetBundleName(path);
  if (!bundleName) return std::nullopt;
  auto it = mBundles.find(Lower(*bundleName));
  if (it == mBundles.end() || !it->second) return std::nullopt;
  auto* text = it->second->LoadAsset<engine::TextAsset>(Stem(fileName) + EXT);
  if (!text) return std::nullopt;
  // Copy the bytes first, since UnloadAsset destroys the text asset at once.
  std::vector<uint8_t> bytes = text->bytes();
  mAsset->UnloadAsset(text);
  return bytes;
}

}  // namespace host
