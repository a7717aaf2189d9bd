#include "pack/bundle_writer.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/io/path_safety.h"
#include "engine/io/zip_archive.h"

namespace hostpack {

namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Payloads that are compressed already are stored as they are.
bool IsCompressedAlready(std::string_view path) {
  size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(path.substr(dot));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".ogg" || ext == ".mp3";
}

}  // namespace

bool BundleWriter::Add(std::string path, engine::AssetKind kind, std::vector<uint8_t> payload,
                       std::vector<engine::SpriteInfo> sprites, std::string* error) {
  if (!engine::IsSafeRelativePath(path) || path.back() == '/')
    return Fail(error, "unsafe asset path for bundle " + mName + ": " + path);
  if (kind == engine::AssetKind::Sprite) return Fail(error, "sprites ride on their texture: " + path);
  if (!sprites.empty() && kind != engine::AssetKind::Texture)
    return Fail(error, "sprites on an asset that is not a texture: " + path);
  if (mAssets.count(path)) return Fail(error, "asset " + path + " is twice in bundle " + mName);
  mAssets.emplace(std::move(path), Asset{kind, std::move(payload), std::move(sprites)});
  return true;
}

bool BundleWriter::AddText(std::string path, std::string_view text, std::string* error) {
  return Add(std::move(path), engine::AssetKind::Text, std::vector<uint8_t>(text.begin(), text.end()), {}, error);
}

bool BundleWriter::Write(const std::filesystem::path& file, std::string* error) const {
  nlohmann::json assets = nlohmann::json::array();
  for (const auto& [path, asset] : mAssets) {
    nlohmann::json a = {{"path", path}, {"kind", engine::AssetKindName(asset.kind)}, {"size", asset.payload.size()}};
    if (!asset.sprites.empty()) {
      nlohmann::json sprites = nlohmann::json::array();
      for (const auto& s : asset.sprites)
        sprites.push_back({{"name", s.name},
                           {"rect", {s.rect.x, s.rect.y, s.rect.width, s.rect.height}},
                           {"pivot", {s.pivot.x, s.pivot.y}},
                           {"pixelsPerUnit", s.pixelsPerUnit}});
      a["sprites"] = std::move(sprites);
    }
    assets.push_back(std::move(a));
  }
  nlohmann::json index = {{"format", engine::kBundleFormat},
                          {"version", engine::kBundleFormatVersion},
                          {"name", mName},
                          {"assets", std::move(assets)}};

  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  engine::ZipWriter zip;
  if (!zip.Create(file)) return Fail(error, "cannot create " + file.string() + ": " + zip.error());
  zip.SetModificationTime(kFixedEntryTime);
  bool ok = zip.AddText(engine::kBundleIndexEntry, index.dump(), engine::ZipWriter::Compression::Deflate);
  for (const auto& [path, asset] : mAssets) {
    if (!ok) break;
    auto compression =
        IsCompressedAlready(path) ? engine::ZipWriter::Compression::Store : engine::ZipWriter::Compression::Deflate;
    ok = zip.AddBytes(engine::kBundlePayloadFolder + path, asset.payload, compression);
  }
  if (!ok || !zip.Close()) {
    std::string why = zip.error();
    zip.Discard();
    return Fail(error, "cannot write " + file.string() + ": " + why);
  }
  return true;
}

}  // namespace hostpack
