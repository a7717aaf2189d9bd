// The asset bundle manager: turns asset paths into bundle names, loads bundles with
// everything they depend on from the cache folder, counts their holders and unloads them.
// Every failure is a line through Util::Log and a null result.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/manager.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/core/object.h"
#include "managers/asset_bundle_naming.h"
#include "managers/asset_data.h"

namespace engine {
class AudioClip;
class Material;
class Sprite;
class Texture;
class TextAsset;
}  // namespace engine

namespace host {

class AssetManager : public Manager {
 public:
  static constexpr const char* kTypeName = "AssetManager";
  const char* TypeName() const override { return kTypeName; }
  using AssetData = host::AssetData;

  // Bundle files the manager reads by name.
  static constexpr const char* kManifestBundle = "index.ab";
  static constexpr const char* kManifestAsset = "AssetBundleManifest";
  static constexpr const char* kConfigBundle = "assetconfig.ab";
  static constexpr const char* kConfigAsset = "AssetConfig";

  // Resets the maps, reads the manifest and the asset config, marks the manager initialised.
  void Initialize() override;

  // CachePath + name; "fonts_text.ab" names the file of the current font set when the
  // game is multi-language.
  std::string GetAssetPath(const std::string& abname) const;
  // Null (logged) when the file does not load or holds no manifest.
  engine::BundleManifest* LoadAssetManifest(const std::string& path);
  // Empty (logged) when the file does not load; bad lines are logged and left out.
  AssetConfigMap LoadAssetConfig(const std::string& path);

  // The naming rule with its memo; nullopt (logged) when no folder key covers the path.
  std::optional<std::string> GetAssetBundleName(const std::string& path);

  engine::AssetBundle* LoadAssetBundle(const std::string& abname);
  void UnloadAssetBundle(const std::string& abname);
  void UnloadAllAssetBundle(bool dispose);
  // A loaded bundle as it is (its count untouched), else LoadAssetBundle.
  engine::AssetBundle* GetAssetBundle(const std::string& abname);

  // Typed loads by asset path ("Sprites/common/ok.png") and by bundle and asset name.
  template <class T>
  T* LoadAsset(const std::string& path) {
    return dynamic_cast<T*>(LoadByPath(path, engine::AssetKindOf<T>::value));
  }
  template <class T>
  T* LoadAsset(const std::string& abname, const std::string& name) {
    return dynamic_cast<T*>(LoadByName(abname, name, engine::AssetKindOf<T>::value));
  }
  // A template for a ".prefab" path, an asset of any kind otherwise.
  engine::Object* LoadAsset(const std::string& path);
  engine::Sprite* LoadSprite(const std::string& path);
  engine::Texture* LoadTexture(const std::string& path);
  engine::TextAsset* LoadText(const std::string& path);
  engine::Material* LoadMaterial(const std::string& path);
  engine::AudioClip* LoadAudioClip(const std::string& path);
  // The asset and its sub-assets; nullopt without a bundle name or a bundle, empty
  // (logged) when the bundle lacks the asset.
  std::optional<std::vector<engine::Object*>> LoadAll(const std::string& path);
  std::optional<std::vector<engine::Sprite*>> LoadSprites(const std::string& path);
  // Loads the asset with its bundle held only for this call.
  engine::Object* LoadUncachedAsset(const std::string& path);

  void AddAssetFlag(const std::string& name);
  // Destroys one loaded asset (not a bundle or a scene object) at once.
  void UnloadAsset(engine::Object* asset);
  void UnloadUnusedAssets();

  // State, for the bindings and tests.
  engine::BundleManifest* manifest() const { return mManifest.Get(); }
  const AssetConfigMap& assetConfig() const { return mAssetConfig; }
  const std::map<std::string, std::string>& assetIndex() const { return mAssetIndex; }
  const std::map<std::string, AssetData>& assetCache() const { return mAssetCache; }
  // The holder count of a loaded bundle, nullopt when it is not loaded.
  std::optional<int32_t> ReferenceCount(const std::string& abname) const;

 protected:
  void OnDestroy() override;

 private:
  engine::AssetBundle* LoadRawAssetBundle(const std::string& abname);
  void UnloadRawAssetBundle(const std::string& abname);
  void LoadDependencies(const std::string& abname);
  void UnloadDependencies(const std::string& abname);
  std::vector<std::string> Dependencies(const std::string& abname) const;
  // The cached entry of a bundle that is still open; a stale entry is dropped.
  AssetData* Cached(const std::string& abname);

  engine::Object* LoadByPath(const std::string& path, std::optional<engine::AssetKind> kind);
  engine::Object* LoadByName(const std::string& abname, const std::string& name,
                             std::optional<engine::AssetKind> kind);

  engine::Ref<engine::BundleManifest> mManifest;
  AssetConfigMap mAssetConfig;
  std::map<std::string, std::string> mAssetIndex;
  std::map<std::string, AssetData> mAssetCache;
};

}  // namespace host
