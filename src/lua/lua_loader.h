// Supplies script chunks to the Lua state from the script bundles: "Lua32" or "Lua64" by
// the process's pointer width; "database" chunks come from files in the cache.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class AssetBundle;
}

namespace host {

class AssetManager;

class LuaLoader {
 public:
  static constexpr const char* EXT = ".lua.bytes";

  LuaLoader();

  // Opens "luaconfig.ab" and every bundle it lists for this pointer width.
  void InitBundles();
  // The bytes of a chunk by file name ("main.lua", "ui/login.lua"), or null.
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& fileName);

  const std::string& prefix() const { return mPrefix; }
  bool beZip = true;
  const std::map<std::string, engine::Ref<engine::AssetBundle>>& searchedBundles() const { return mBundles; }
  // Folders searched when the zip switch is off.
  std::vector<std::string> searchPaths;

 private:
  std::string mPrefix;
  AssetManager* mAsset = nullptr;
  std::map<std::string, engine::Ref<engine::AssetBundle>> mBundles;
};

}  // namespace host
