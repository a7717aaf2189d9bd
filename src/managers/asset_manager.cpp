/*
 * Loads assets by first mapping a path to a bundle name, then opening that bundle and its
 * dependencies, and finally asking the bundle for the asset by its bare name. Open bundles sit in
 * mAssetCache with a holder count, and a bundle closes when its count reaches zero. Initialize
 * must come before path loads, since it reads the config behind the naming rule and the manifest
 * behind the dependency lists. Loads and unloads by bundle name have to be paired by the caller.
 */
#include "managers/asset_manager.h"


#include "app/app_const.h"
#include "app/app_facade.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_loader.h"
#include "engine/io/path_safety.h"
#include "managers/lang_manager.h"
#include "managers/util.h"

namespace host {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// "Sprites/common/ok.png" -> "ok".
std::string AssetNameOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

// The result includes the dot. A dot that belongs to a folder does not count: "ui.v2/icon" has no
// extension.
std::string_view ExtensionOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

void AssetManager::Initialize() {
  // A restart may come back here with bundles still held; close them before forgetting them.
  while (!mAssetCache.empty()) UnloadRawAssetBundle(mAssetCache.begin()->first);
  mAssetCache.clear();
  // The memo was worked out from the old config, so it must not outlive it.
  mAssetIndex.clear();
  mManifest = LoadAssetManifest(GetAssetPath(kManifestBundle));
  mAssetConfig = LoadAssetConfig(GetAssetPath(kConfigBundle));
  Manager::Initialize();
}

// Only the file on disk changes with the font set; the cache and the counts go on using the plain
// bundle name.
std::string AssetManager::GetAssetPath(const std::string& abname) const {
  std::string name = abname;
  if (abname == AppConst::FontName && AppConst::IsMultiLanguage) {
    LangManager* lang = facade ? facade->GetManager<LangManager>() : nullptr;
    if (lang)
      name = AssetBundleNaming::FontBundleFile(abname, lang->Font());
    else
      Util::Log("No language manager for the font bundle; using " + abname);
  }
  return AppConst::CachePath() + name;
}

// Opens the file directly, outside mAssetCache, so the manifest bundle has no holder count.
// Unload(false) closes the bundle but leaves the manifest object usable, which is why it can be
// returned afterwards.
engine::BundleManifest* AssetManager::LoadAssetManifest(const std::string& path) {
  std::string error;
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path, &error);
  if (!bundle) {
    Util::Log("Failed to load the bundle manifest: " + path);
    return nullptr;
  }
  auto* manifest = bundle->LoadAsset<engine::BundleManifest>(kManifestAsset);
  bundle->Unload(false);
  if (!manifest) Util::Log(std::string("No ") + kManifestAsset + " in " + path);
  return manifest;
}

AssetConfigMap AssetManager::LoadAssetConfig(const std::string& path) {
  std::string error;
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path, &error);
  if (!bundle) {
    Util::Log("Failed to load the asset config: " + path);
    return {};
  }
  auto* text = bundle->LoadAsset<engine::TextAsset>(kConfigAsset);
  // The text is copied out because Unload(true) takes the loaded assets with it. After that the
  // text pointer is only tested for null, not read.
  std::string content = text ? text->text() : std::string();
  bundle->Unload(true);
  if (!text) {
    Util::Log(std::string("No ") + kConfigAsset + " in " + path);
    return {};
  }
  AssetConfigParse parsed = AssetBundleNaming::ParseConfig(content);
  for (const auto& problem : parsed.problems) Util::Log(problem);
  return std::move(parsed.config);
}

// The memo key ignores case, but on a miss the naming rule sees the path as given. Failures are
// not remembered, so an uncovered path is worked out and logged again on the next call.
std::optional<std::string> AssetManager::GetAssetBundleName(const std::string& path) {
  std::string key = Lower(path);
  if (auto it = mAssetIndex.find(key); it != mAssetIndex.end()) return it->second;
  std::optional<std::string> name = AssetBundleNaming::BundleName(mAssetConfig, path);
  if (!name) {
    Util::Log("Failed to get AssetBundle name: " + path);
    return std::nullopt;
  }
  mAssetIndex.emplace(std::move(key), *name);
  return name;
}

// The pointer refers to the map entry itself, so a change to its count is lasting. It holds until
// that entry is erased; adding other bundles does not move it.
AssetData* AssetManager::Cached(const std::string& abname) {
  auto it = mAssetCache.find(abname);
  if (it == mAssetCache.end()) return nullptr;
  if (!it->second.assetbundle) {
    // The bundle was closed behind the manager's back (a direct unload).
    mAssetCache.erase(it);
    return nullptr;
  }
  return &it->second;
}

std::vector<std::string> AssetManager::Dependencies(const std::string& abname) const {
  engine::BundleManifest* manifest = mManifest.Get();
  return manifest ? manifest->GetAllDependencies(abname) : std::vector<std::string>{};
}

// Each call that succeeds adds one holder and needs one UnloadAssetBundle. Dependencies are
// counted once per open bundle, not per holder: if A and B both need C, loading A twice and B once
// leaves A at 2, B at 1 and C at 2.
engine::AssetBundle* AssetManager::LoadAssetBundle(const std::string& abname) {
  if (AssetData* data = Cached(abname)) {
    ++data->reference;
    return data->assetbundle.Get();
  }
  LoadDependencies(abname);
  return LoadRawAssetBundle(abname);
}

// Works from one flat list and does not follow a dependency's own dependencies, so it relies on
// the manifest giving the full set.
void AssetManager::LoadDependencies(const std::string& abname) {
  for (const std::string& dependency : Dependencies(abname)) {
    // A bundle listed among its own dependencies would otherwise be opened here and then opened
    // again by the caller.
    if (dependency == abname) continue;
    if (AssetData* data = Cached(dependency))
      ++data->reference;
    else
      LoadRawAssetBundle(dependency);
  }
}

// Callers check the cache first, because this opens the file unconditionally and sets the count to
// 1. A failed load adds no entry, so a later call tries again.
engine::AssetBundle* AssetManager::LoadRawAssetBundle(const std::string& abname) {
  // A name ending in "/" would stand for a folder rather than a bundle file.
  if (!engine::IsSafeRelativePath(abname) || abname.back() == '/') {
    Util::LogWarning("Refused AssetBundle name: " + abname);
    return nullptr;
  }
  std::string path = GetAssetPath(abname);
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
  if (!bundle) {
    Util::Log("Load AssetBundle failed: " + path);
    return nullptr;
  }
  Util::Log("Load AssetBundle: " + path);
  mAssetCache[abname] = AssetData(bundle, 1);
  return bundle;
}

void AssetManager::UnloadAssetBundle(const std::string& abname) {
  AssetData* data = Cached(abname);
  if (!data) return;
  // With other holders left, neither the bundle nor its dependencies are touched. Continuing the
  // example of A and B sharing C, the first unload of A takes it from 2 to 1 and C stays at 2; the
  // second closes A and brings C to 1.
  if (--data->reference > 0) return;
  UnloadDependencies(abname);
  UnloadRawAssetBundle(abname);
}

void AssetManager::UnloadDependencies(const std::string& abname) {
  for (const std::string& dependency : Dependencies(abname)) {
    // Matches the skip in LoadDependencies, so the bundle's own count is not lowered a second
    // time.
    if (dependency == abname) continue;
    AssetData* data = Cached(dependency);
    if (!data) continue;
    if (--data->reference <= 0) UnloadRawAssetBundle(dependency);
  }
}

void AssetManager::UnloadRawAssetBundle(const std::string& abname) {
  auto it = mAssetCache.find(abname);
  if (it == mAssetCache.end()) return;
  Util::Log("Unload AssetBundle: " + abname);
  // The reference is copied out because erasing the entry destroys the one stored in it. The name
  // may itself be a reference to the erased key, as in Initialize, so it is logged before the
  // erase and not used after.
  engine::Ref<engine::AssetBundle> bundle = it->second.assetbundle;
  mAssetCache.erase(it);
  if (engine::AssetBundle* b = bundle.Get()) b->Unload(false);
}

// Closes the open bundles whatever their counts, so existing holders lose theirs. The dispose flag
// goes straight to Unload: false leaves assets already loaded from the bundles alive, true takes
// them too.
void AssetManager::UnloadAllAssetBundle(bool dispose) {
  if (mAssetCache.empty()) return;
  // The entries are moved out first, so the manager already counts as empty while the bundles
  // close. The clear is needed because a moved-from map has no guaranteed content.
  auto cache = std::move(mAssetCache);
  mAssetCache.clear();
  for (auto& [name, data] : cache)
    if (engine::AssetBundle* bundle = data.assetbundle.Get()) bundle->Unload(dispose);
}

// The first use opens the bundle with a count of 1 and later uses leave it there. Ten loads by
// path from one bundle therefore need a single UnloadAssetBundle to close it.
engine::AssetBundle* AssetManager::GetAssetBundle(const std::string& abname) {
  if (AssetData* data = Cached(abname)) return data->assetbundle.Get();
  return LoadAssetBundle(abname);
}

// A kind of nullopt accepts an asset of any kind. The bundle stays open after the call, whether or
// not the asset was found.
engine::Object* AssetManager::LoadByPath(const std::string& path, std::optional<engine::AssetKind> kind) {
  std::optional<std::string> abname = GetAssetBundleName(path);
  if (!abname) return nullptr;
  engine::AssetBundle* bundle = GetAssetBundle(*abname);
  if (!bundle) {
    Util::Log("Load '" + path + "' failed! Please load the AssetBundle '" + *abname + "' first.");
    return nullptr;
  }
  // The bundle is asked for the name without folders or extension, so for "Sprites/common/ok.png"
  // it looks up "ok".
  engine::Object* asset = bundle->LoadAsset(AssetNameOf(path), kind);
  if (!asset) Util::Log("Load Asset '" + path + "' Failed!!");
  return asset;
}

engine::Object* AssetManager::LoadByName(const std::string& abname, const std::string& name,
                                         std::optional<engine::AssetKind> kind) {
  engine::AssetBundle* bundle = GetAssetBundle(abname);
  if (!bundle) {
    Util::Log("Load '" + name + "' failed! AssetBundle: " + abname);
    return nullptr;
  }
  engine::Object* asset = bundle->LoadAsset(name, kind);
  if (!asset) Util::Log("Load Asset '" + name + "' in '" + abname + "' Failed!!");
  return asset;
}

engine::Object* AssetManager::LoadAsset(const std::string& path) {
  // The comparison is case-sensitive: a path ending in ".Prefab" takes the any-kind route.
  if (ExtensionOf(path) == ".prefab") return LoadByPath(path, engine::AssetKind::Template);
  return LoadByPath(path, std::nullopt);
}

engine::Sprite* AssetManager::LoadSprite(const std::string& path) { return LoadAsset<engine::Sprite>(path); }
engine::Texture* AssetManager::LoadTexture(const std::string& path) { return LoadAsset<engine::Texture>(path); }
engine::TextAsset* AssetManager::LoadText(const std::string& path) { return LoadAsset<engine::TextAsset>(path); }
engine::Material* AssetManager::LoadMaterial(const std::string& path) { return LoadAsset<engine::Material>(path); }
engine::AudioClip* AssetManager::LoadAudioClip(const std::string& path) { return LoadAsset<engine::AudioClip>(path); }

std::optional<std::vector<engine::Object*>> AssetManager::LoadAll(const std::string& path) {
  std::optional<std::string> abname = GetAssetBundleName(path);
  if (!abname) return std::nullopt;
  engine::AssetBundle* bundle = GetAssetBundle(*abname);
  if (!bundle) {
    Util::Log("Load '" + path + "' failed! Please load the AssetBundle '" + *abname + "' first.");
    return std::nullopt;
  }
  std::vector<engine::Object*> assets = bundle->LoadAssetWithSubAssets(AssetNameOf(path));
  if (assets.empty()) Util::Log("Load Asset '" + path + "' Failed!!");
  return assets;
}

// Keeps nullopt, for no bundle, apart from an empty list, for a bundle without matching sprites.
// Objects of other types among the sub-assets are passed over.
std::optional<std::vector<engine::Sprite*>> AssetManager::LoadSprites(const std::string& path) {
  auto all = LoadAll(path);
  if (!all) return std::nullopt;
  std::vector<engine::Sprite*> sprites;
  for (engine::Object* o : *all)
    if (auto* sprite = dynamic_cast<engine::Sprite*>(o)) sprites.push_back(sprite);
  return sprites;
}

// The load and unload pair restores the count: a bundle already held goes from 1 to 2 and back and
// stays open, while one nobody held goes from 1 to 0 and closes along with its unshared
// dependencies.
engine::Object* AssetManager::LoadUncachedAsset(const std::string& path) {
  std::optional<std::string> abname = GetAssetBundleName(path);
  if (!abname) return nullptr;
  std::string name = AssetNameOf(path);
  engine::AssetBundle* bundle = LoadAssetBundle(*abname);
  if (!bundle) return nullptr;
  Util::Log("Load '" + name + "' in the AssetBundle '" + *abname + "'.");
  // Held through a Ref across the unload, so the result is null rather than a dangling pointer if
  // the asset goes away with its bundle.
  engine::Ref<engine::Object> asset(bundle->LoadAsset(name));
  UnloadAssetBundle(*abname);
  return asset.Get();
}

void AssetManager::AddAssetFlag(const std::string&) {}

void AssetManager::UnloadAsset(engine::Object* asset) {
  if (!asset) return;
  // The bundle test comes first so that a bundle never reaches DestroyAsset. The message can still
  // ask for the type name, because this branch is entered only when the object was not destroyed.
  if (dynamic_cast<engine::AssetBundle*>(asset) || !engine::DestroyAsset(asset))
    Util::Log(std::string("UnloadAsset takes a loaded asset, not a ") + asset->TypeName());
}

void AssetManager::UnloadUnusedAssets() { engine::AssetStore::Instance().UnloadUnused(); }

std::optional<int32_t> AssetManager::ReferenceCount(const std::string& abname) const {
  auto it = mAssetCache.find(abname);
  // Being const, this cannot drop a stale entry as Cached does, so it reports a bundle closed
  // elsewhere as not loaded.
  if (it == mAssetCache.end() || !it->second.assetbundle) return std::nullopt;
  return it->second.reference;
}

void AssetManager::OnDestroy() {
  mManifest.Reset();
  if (mAssetCache.empty()) return;
  // As in UnloadAllAssetBundle, the cache is emptied before the bundles close; assets already
  // handed out stay alive because Unload gets false.
  auto cache = std::move(mAssetCache);
  mAssetCache.clear();
  for (auto& [name, data] : cache)
    if (engine::AssetBundle* bundle = data.assetbundle.Get()) bundle->Unload(false);
}

}  // namespace host
