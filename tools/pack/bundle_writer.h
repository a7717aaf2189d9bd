// Writes one bundle file: the index and the payloads, sorted by asset path, with fixed
// entry times, so the same assets always give the same bytes (and the same MD5).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_kind.h"

namespace hostpack {

// Entry time of every zip entry the packer writes (2000-01-01 00:00:00 UTC).
inline constexpr std::time_t kFixedEntryTime = 946684800;

class BundleWriter {
 public:
  explicit BundleWriter(std::string bundleName) : mName(std::move(bundleName)) {}

  const std::string& name() const { return mName; }
  std::size_t size() const { return mAssets.size(); }
  bool Contains(std::string_view path) const { return mAssets.count(std::string(path)) > 0; }

  // False (with `error`) for an unsafe path, a path already added or sprites on an asset
  // that is not a texture. Sprite assets are not added on their own: they ride on their texture.
  bool Add(std::string path, engine::AssetKind kind, std::vector<uint8_t> payload,
           std::vector<engine::SpriteInfo> sprites = {}, std::string* error = nullptr);
  bool AddText(std::string path, std::string_view text, std::string* error = nullptr);

  // Writes the bundle (replacing any file there). False (with `error`) when it cannot.
  bool Write(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  struct Asset {
    engine::AssetKind kind;
    std::vector<uint8_t> payload;
    std::vector<engine::SpriteInfo> sprites;
  };
  std::string mName;
  std::map<std::string, Asset> mAssets;
};

}  // namespace hostpack
