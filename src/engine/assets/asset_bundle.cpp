#include "engine/assets/asset_bundle.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/io/path_safety.h"

namespace engine {

namespace {

// An index larger than this is not a bundle of ours.
constexpr uint64_t kMaxIndexBytes = 64ull << 20;

using Json = nlohmann::json;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view FileName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Stem(std::string_view fileName) {
  size_t dot = fileName.find_last_of('.');
  return dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// Every bundle opened and not yet destroyed. Never freed: bundles still owned by the
// asset store at exit take themselves out of it while the process ends.
std::vector<AssetBundle*>& OpenBundles() {
  static auto* bundles = new std::vector<AssetBundle*>();
  return *bundles;
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

AssetBundle::AssetBundle(std::string name, ZipReader zip, std::vector<Entry> entries)
    : Object(std::move(name)), mZip(std::move(zip)), mEntries(std::move(entries)) {
  mByStem.reserve(mEntries.size());
  for (size_t i = 0; i < mEntries.size(); ++i) {
    Entry& e = mEntries[i];
    e.lowerPath = Lower(e.path);
    auto [it, fresh] = mByStem.try_emplace(std::string(Stem(FileName(e.lowerPath))), Indexes{i, {}});
    if (!fresh) it->second.more.push_back(i);
    for (size_t s = 0; s < e.sprites.size(); ++s) mBySpriteName[Lower(e.sprites[s].name)].emplace_back(i, s);
  }
  OpenBundles().push_back(this);
}

AssetBundle::~AssetBundle() {
  auto& open = OpenBundles();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

AssetBundle* AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string* error) {
  ZipReader zip;
  if (!zip.Open(path)) {
    Fail(error, "cannot open " + path.string() + ": " + zip.error());
    return nullptr;
  }
  return Open(std::move(zip), path.string(), error);
}

AssetBundle* AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string* error) {
  ZipReader zip;
  if (!zip.OpenMemory(std::move(bytes))) {
    Fail(error, "not a bundle: " + zip.error());
    return nullptr;
  }
  return Open(std::move(zip), "memory", error);
}

AssetBundle* AssetBundle::Open(ZipReader zip, const std::string& source, std::string* error) {
  auto index = zip.IndexOf(kBundleIndexEntry);
  auto info = index ? zip.Entry(*index) : std::nullopt;
  if (!info) {
    Fail(error, source + " is not a bundle (no index)");
    return nullptr;
  }
  if (info->size > kMaxIndexBytes) {
    Fail(error, source + " has an index too large for a bundle");
    return nullptr;
  }
  auto bytes = zip.Read(*index);
  if (!bytes) {
    Fail(error, source + ": damaged index: " + zip.error());
    return nullptr;
  }
  std::optional<BundleIndex> parsed = ParseBundleIndex(*bytes);
  if (!parsed || parsed->format != kBundleFormat) {
    Fail(error, source + " is not a bundle (foreign index)");
    return nullptr;
  }
  if (parsed->version != kBundleFormatVersion) {
    Fail(error, source + ": unsupported bundle version");
    return nullptr;
  }
  if (!parsed->hasAssets) {
    Fail(error, source + ": index without assets");
    return nullptr;
  }
  std::string name = parsed->name.value_or("");
  if (!name.empty() && !IsSafeRelativePath(name)) {
    Log::Error("Refused unsafe bundle name in " + source + ": " + name);
    name.clear();
  }
  std::vector<Entry> entries;
  entries.reserve(parsed->assets.size());
  for (BundleIndexAsset& a : parsed->assets) {
    if (!a.wellFormed) {
      Log::Warning("Skipped a malformed asset entry in " + source);
      continue;
    }
    Entry e;
    e.path = std::move(a.path);
    e.zipEntry = a.entry ? std::move(*a.entry) : kBundlePayloadFolder + e.path;
    if (!IsSafeRelativePath(e.path) || !IsSafeRelativePath(e.zipEntry)) {
      Log::Error("Refused unsafe asset name in " + source + ": " + e.path + " (" + e.zipEntry + ")");
      continue;
    }
    auto kind = ParseAssetKind(a.kind);
    if (!kind || *kind == AssetKind::Sprite) {
      Log::Warning("Skipped asset " + e.path + " of unknown kind in " + source);
      continue;
    }
    e.kind = *kind;
    e.size = a.size;
    if (a.hasSprites) {
      if (e.kind != AssetKind::Texture || !a.spritesWellFormed) {
        Log::Warning("Skipped the sprites of " + e.path + " in " + source);
      } else {
        for (auto& sprite : a.sprites) {
          if (sprite)
            e.sprites.push_back(std::move(*sprite));
          else
            Log::Warning("Skipped a malformed sprite of " + e.path + " in " + source);
        }
      }
    }
    entries.push_back(std::move(e));
  }
  auto bundle = std::unique_ptr<AssetBundle>(new AssetBundle(std::move(name), std::move(zip), std::move(entries)));
  return AssetStore::Instance().Adopt(std::move(bundle));
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() { return OpenBundles(); }

Object* AssetBundle::FindAsset(std::string_view path, std::optional<AssetKind> kind) {
  std::string key = Lower(path);
  for (AssetBundle* bundle : OpenBundles()) {
    bool holdsPath = false;
    bundle->ForEachMatch(path, [&](size_t i) { return holdsPath = bundle->mEntries[i].lowerPath == key; });
    if (!holdsPath) continue;
    if (Object* o = bundle->LoadAsset(path, kind)) return o;
  }
  return nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  out.reserve(mEntries.size());
  for (const auto& e : mEntries) out.push_back(e.path);
  return out;
}

bool AssetBundle::Contains(std::string_view name) const {
  bool found = false;
  ForEachMatch(name, [&found](size_t) { return found = true; });
  return found;
}

template <class F>
void AssetBundle::ForEachMatch(std::string_view name, F&& visit) const {
  // Every asset is kept under its lower-cased file name without extension. A name is that
  // itself, or a file name or path whose own stem leads to the asset.
  const std::string query = Lower(name);
  const std::string_view stem = Stem(FileName(query));
  const Indexes* asStem = nullptr;
  const Indexes* byStem = nullptr;
  if (auto it = mByStem.find(query); it != mByStem.end()) asStem = &it->second;
  if (stem.size() != query.size())
    if (auto it = mByStem.find(std::string(stem)); it != mByStem.end()) byStem = &it->second;
  auto at = [](const Indexes* list, size_t k) {
    return !list ? SIZE_MAX : k == 0 ? list->first : k - 1 < list->more.size() ? list->more[k - 1] : SIZE_MAX;
  };
  auto fileOrPath = [&](size_t i) {
    const std::string& path = mEntries[i].lowerPath;
    return path == query || FileName(path) == query;
  };
  // Both lists run in index order; walk them together so matches come in index order too.
  size_t a = 0, b = 0;
  for (;;) {
    size_t ia = at(asStem, a), ib = at(byStem, b);
    if (ia == SIZE_MAX && ib == SIZE_MAX) return;
    if (ia <= ib) {
      ++a;
      if (ia == ib) ++b;
      if (visit(ia)) return;
    } else {
      ++b;
      if (fileOrPath(ib) && visit(ib)) return;
    }
  }
}

Object* AssetBundle::LoadAsset(std::string_view name, std::optional<AssetKind> kind) {
  Object* found = nullptr;
  ForEachMatch(name, [&](size_t i) {
    const Entry& e = mEntries[i];
    if (kind == AssetKind::Sprite) {
      if (e.kind != AssetKind::Texture || e.sprites.empty()) return false;
      for (Object* o : Materialise(i))
        if (dynamic_cast<Sprite*>(o)) return (found = o) != nullptr;
      return false;
    }
    if (kind && e.kind != *kind) return false;
    return (found = MaterialiseMain(i)) != nullptr;
  });
  if (found) return found;
  if (kind == AssetKind::Sprite || !kind) {
    auto it = mBySpriteName.find(Lower(name));
    if (it != mBySpriteName.end()) {
      for (auto [entry, sprite] : it->second) {
        Materialise(entry);
        const auto& ids = mEntries[entry].spriteIds;
        if (sprite < ids.size() && ids[sprite])
          if (Object* o = AssetStore::Instance().Find(ids[sprite])) return o;
      }
    }
  }
  return nullptr;
}

std::vector<Object*> AssetBundle::LoadAssetWithSubAssets(std::string_view name, std::optional<AssetKind> kind) {
  std::vector<Object*> out;
  size_t first = SIZE_MAX;
  ForEachMatch(name, [&first](size_t i) {
    first = i;
    return true;
  });
  if (first == SIZE_MAX) return out;
  for (Object* o : Materialise(first)) {
    if (kind && AssetKindOfTypeName(o->TypeName()) != kind) continue;
    out.push_back(o);
  }
  return out;
}

std::vector<Object*> AssetBundle::LoadAllAssets(std::optional<AssetKind> kind) {
  std::vector<Object*> out;
  for (size_t i = 0; i < mEntries.size(); ++i) {
    for (Object* o : Materialise(i)) {
      if (kind && AssetKindOfTypeName(o->TypeName()) != kind) continue;
      out.push_back(o);
    }
  }
  return out;
}

Object* AssetBundle::MaterialiseMain(size_t index) {
  Entry& e = mEntries[index];
  if (!e.sprites.empty()) {
    auto objects = Materialise(index);
    return objects.empty() ? nullptr : objects.front();
  }
  AssetStore& store = AssetStore::Instance();
  if (Object* main = e.mainId ? store.Find(e.mainId) : nullptr) return main;
  auto bytes = ReadPayload(e);
  if (!bytes) {
    Log::Warning("Cannot read " + e.path + " of bundle " + name() + ": " + mZip.error());
    return nullptr;
  }
  std::unique_ptr<Object> decoded = DecodeMain(e, std::move(*bytes));
  if (!decoded) return nullptr;
  Object* main = store.AdoptObject(std::move(decoded));
  e.mainId = main->GetInstanceID();
  return main;
}

std::vector<Object*> AssetBundle::Materialise(size_t index) {
  Entry& e = mEntries[index];
  AssetStore& store = AssetStore::Instance();
  Object* main = e.mainId ? store.Find(e.mainId) : nullptr;
  if (!main) {
    auto bytes = ReadPayload(e);
    if (!bytes) {
      Log::Warning("Cannot read " + e.path + " of bundle " + name() + ": " + mZip.error());
      return {};
    }
    std::unique_ptr<Object> decoded = DecodeMain(e, std::move(*bytes));
    if (!decoded) return {};
    main = store.AdoptObject(std::move(decoded));
    e.mainId = main->GetInstanceID();
    // Sprites of an earlier texture point at a texture that is gone; cut new ones.
    e.spriteIds.assign(e.sprites.size(), 0);
  }
  std::vector<Object*> out{main};
  if (auto* texture = dynamic_cast<Texture*>(main)) {
    e.spriteIds.resize(e.sprites.size(), 0);
    for (size_t s = 0; s < e.sprites.size(); ++s) {
      Object* sprite = e.spriteIds[s] ? store.Find(e.spriteIds[s]) : nullptr;
      if (!sprite) {
        const SpriteInfo& info = e.sprites[s];
        Rect r = info.rect;
        if (r.width <= 0 || r.height <= 0) r = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        if (r.x < 0 || r.y < 0 || r.xMax() > texture->width() || r.yMax() > texture->height()) {
          Log::Warning("Sprite " + info.name + " of " + e.path + " lies outside its texture");
          e.spriteIds[s] = 0;
          continue;
        }
        sprite = store.Adopt(std::make_unique<Sprite>(Ref<Texture>(texture), r, info.pivot, info.pixelsPerUnit, info.name));
        e.spriteIds[s] = sprite->GetInstanceID();
      }
      out.push_back(sprite);
    }
  }
  return out;
}

std::optional<std::vector<uint8_t>> AssetBundle::ReadPayload(Entry& e) {
  if (!e.zipIndex) e.zipIndex = mZip.IndexOf(e.zipEntry);
  if (!e.zipIndex) return std::nullopt;
  std::optional<uint64_t> size = e.size;
  if (!size) {
    auto info = mZip.Entry(*e.zipIndex);
    if (!info) return std::nullopt;
    size = info->size;
  }
  // Small payloads are the rule; read each in one piece of its own size.
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(std::min<uint64_t>(*size, kMaxIndexBytes)));
  size_t piece = static_cast<size_t>(std::clamp<uint64_t>(*size, 1, 1u << 16));
  bool ok = mZip.ReadChunks(*e.zipIndex, piece, [&out](std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
  });
  // A payload longer or shorter than the index says is damaged.
  if (!ok || out.size() != *size) return std::nullopt;
  return out;
}

std::unique_ptr<Object> AssetBundle::DecodeMain(const Entry& e, std::vector<uint8_t> bytes) {
  std::string assetName(Stem(FileName(e.path)));
  std::string error;
  auto damaged = [&](const std::string& why) -> std::unique_ptr<Object> {
    Log::Warning("Cannot decode " + e.path + " of bundle " + name() + ": " + why);
    return nullptr;
  };
  switch (e.kind) {
    case AssetKind::Text:
      return std::make_unique<TextAsset>(std::move(assetName), std::move(bytes));
    case AssetKind::Texture: {
      auto t = Texture::Decode(bytes, std::move(assetName));
      if (!t) return damaged("not an image");
      return t;
    }
    case AssetKind::Audio: {
      auto clip = AudioClip::Decode(bytes, std::move(assetName), &error);
      if (!clip) return damaged(error);
      return clip;
    }
    case AssetKind::Material: {
      Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
      if (j.is_discarded()) return damaged("not JSON");
      auto m = Material::FromJson(j, std::move(assetName), &error);
      if (!m) return damaged(error);
      return m;
    }
    case AssetKind::Template: {
      Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
      if (j.is_discarded() || !j.is_object()) return damaged("not an object tree");
      return std::make_unique<Template>(std::move(assetName), std::move(j));
    }
    case AssetKind::Manifest: {
      Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
      if (j.is_discarded()) return damaged("not JSON");
      auto m = BundleManifest::FromJson(j, &error);
      if (!m) return damaged(error);
      m->set_name(assetName);
      return m;
    }
    case AssetKind::Sprite:
      break;
  }
  return damaged("unknown kind");
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    AssetStore& store = AssetStore::Instance();
    for (Entry& e : mEntries) {
      for (int id : e.spriteIds)
        if (id) store.Destroy(store.Find(id));
      if (e.mainId) store.Destroy(store.Find(e.mainId));
      e.spriteIds.clear();
      e.mainId = 0;
    }
  }
  // Last statement: the store frees this bundle.
  AssetStore::Instance().Destroy(this);
}

}  // namespace engine
