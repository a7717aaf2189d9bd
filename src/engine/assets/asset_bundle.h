// An asset bundle: a zip archive holding an index and the payloads of its assets. Assets
// are decoded on first load and owned by the asset store; loading the same name again
// gives the same objects while they live. Unload closes the bundle and, with true, also
// destroys every object loaded from it, so their Refs read null.
//
// The file layout is described in docs/bundle_format.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle_index.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/io/zip_archive.h"

namespace engine {

// The entry that holds a bundle's index, and the value of its "format" field.
inline constexpr const char kBundleIndexEntry[] = "index.json";
inline constexpr const char kBundleFormat[] = "hostbundle";
inline constexpr int kBundleFormatVersion = 1;
// Where a payload lies when its index entry names no "entry": this folder and the asset path.
inline constexpr const char kBundlePayloadFolder[] = "data/";

class AssetBundle final : public Object {
 public:
  ~AssetBundle() override;
  const char* TypeName() const override { return "AssetBundle"; }

  // Null for a missing, damaged or foreign file; `error` (optional) gets the reason. The
  // bundle is owned by the asset store until Unload.
  static AssetBundle* LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);
  static AssetBundle* LoadFromMemory(std::vector<uint8_t> bytes, std::string* error = nullptr);
  // Every open bundle, in the order they were opened.
  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  // An asset by its full path ("Sprites/common/ok.png") in any open bundle, of the kind
  // asked for (any when none). Null when no open bundle holds it.
  static Object* FindAsset(std::string_view path, std::optional<AssetKind> kind = std::nullopt);

  // Asset paths as packed, in index order.
  std::vector<std::string> GetAllAssetNames() const;
  // A name matches an asset's full path, its file name or its file name without the last
  // extension, ignoring letter case: "Sprites/common/ok.png", "ok.png" and "ok".
  bool Contains(std::string_view name) const;

  // The first asset of that name and kind (any kind when none); a sprite may also be
  // named by its own name. Null when there is none or its payload is damaged.
  Object* LoadAsset(std::string_view name, std::optional<AssetKind> kind = std::nullopt);
  template <class T>
  T* LoadAsset(std::string_view name) {
    return dynamic_cast<T*>(LoadAsset(name, AssetKindOf<T>::value));
  }
  // The asset and its sub-assets (a texture and its sprites), keeping those of the kind
  // asked for. Empty when there is no such asset.
  std::vector<Object*> LoadAssetWithSubAssets(std::string_view name, std::optional<AssetKind> kind = std::nullopt);
  std::vector<Object*> LoadAllAssets(std::optional<AssetKind> kind = std::nullopt);

  // Closes the bundle, which is destroyed by this call. With true, every object loaded
  // from it is destroyed too; with false they stay in memory.
  void Unload(bool unloadAllLoadedObjects);

 private:
  struct Entry {
    std::string path;
    std::string lowerPath;
    std::string zipEntry;
    AssetKind kind = AssetKind::Text;
    std::vector<SpriteInfo> sprites;
    std::optional<uint64_t> size;     // from the index; else asked of the zip
    std::optional<size_t> zipIndex;  // found on first read
    int mainId = 0;                // instance id of the decoded asset, 0 before
    std::vector<int> spriteIds;    // parallel to sprites
  };

  AssetBundle(std::string name, ZipReader zip, std::vector<Entry> entries);
  static AssetBundle* Open(ZipReader zip, const std::string& source, std::string* error);

  // Calls visit(index) for each asset the name matches, in index order, until it returns true.
  template <class F>
  void ForEachMatch(std::string_view name, F&& visit) const;
  std::optional<std::vector<uint8_t>> ReadPayload(Entry& entry);
  // Decodes the entry (or finds its live objects): the main asset, then its sprites.
  std::vector<Object*> Materialise(size_t index);
  // The same for the main asset alone (no list is built for assets without sprites).
  Object* MaterialiseMain(size_t index);
  std::unique_ptr<Object> DecodeMain(const Entry& entry, std::vector<uint8_t> bytes);

  ZipReader mZip;
  std::vector<Entry> mEntries;
  // Lower-cased file name without extension to entry indexes, in index order.
  struct Indexes {
    size_t first;
    std::vector<size_t> more;
  };
  std::unordered_map<std::string, Indexes> mByStem;
  // Lower-cased sprite name to (entry, sprite) pairs.
  std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>> mBySpriteName;
};

}  // namespace engine
