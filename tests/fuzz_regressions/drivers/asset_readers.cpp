// Drivers of the asset readers: bundle indexes, bundle files, the payloads behind an index,
// the manifest, images and sounds.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/bundle_index.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_loader.h"
#include "engine/io/path_safety.h"
#include "fuzz_regressions/fuzz_drivers.h"
#include "fuzz_regressions/fuzz_world.h"

namespace fuzz_drivers {

int BundleIndex(const uint8_t* data, size_t size) {
  auto index = engine::ParseBundleIndex(std::span<const uint8_t>(data, size));
  if (!index) return 0;
  CheckThat(index->hasAssets || index->assets.empty(), "assets without an assets array");
  for (const auto& asset : index->assets) {
    CheckThat(asset.hasSprites || asset.sprites.empty(), "sprites without a sprites array");
  }
  return 0;
}

namespace {
// Opens the bundle, loads every asset by every name the bundle gives, makes each template,
// and unloads it all: nothing it made may outlive the unload.
void Exercise(std::vector<uint8_t> bytes) {
  FuzzWorld& world = FuzzWorld::Get();
  std::string error;
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), &error);
  if (!bundle) {
    CheckThat(!error.empty(), "a bundle refused without a reason");
    return;
  }
  std::vector<engine::Ref<engine::Object>> loaded;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    CheckThat(engine::IsSafeRelativePath(name), "an unsafe asset path kept");
    CheckThat(bundle->Contains(name), "a bundle does not contain its own asset");
    for (engine::Object* o : bundle->LoadAssetWithSubAssets(name)) loaded.emplace_back(o);
  }
  for (engine::Object* o : bundle->LoadAllAssets()) {
    loaded.emplace_back(o);
    if (auto* t = dynamic_cast<engine::Template*>(o)) t->Instantiate();
  }
  world.Step();
  world.ClearScene();
  bundle->Unload(true);
  for (const auto& ref : loaded) CheckThat(!ref, "an asset outlives Unload(true)");
  CheckThat(engine::AssetBundle::GetAllLoadedAssetBundles().empty(), "a bundle stays open after Unload");
}
}  // namespace

int BundleFile(const uint8_t* data, size_t size) {
  Exercise(std::vector<uint8_t>(data, data + size));
  return 0;
}

// The input is the index, then entries, each "name\n" and the payload, separated by the
// marker line: a bundle whose zip is whole, so the index and payload readers get the bytes.
int BundlePayload(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitParts(TextOf(data, size), "\n@@entry@@\n");
  std::vector<std::pair<std::string, std::string>> entries;
  entries.emplace_back(engine::kBundleIndexEntry, std::string(parts[0]));
  for (size_t i = 1; i < parts.size(); ++i) {
    size_t nl = parts[i].find('\n');
    if (nl == std::string_view::npos) continue;
    entries.emplace_back(std::string(parts[i].substr(0, nl)), std::string(parts[i].substr(nl + 1)));
  }
  Exercise(StoredZip(entries));
  return 0;
}

int BundleManifest(const uint8_t* data, size_t size) {
  nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  std::string error;
  auto manifest = engine::BundleManifest::FromJson(json, &error);
  if (!manifest) return 0;
  for (const std::string& bundle : manifest->GetAllAssetBundles()) {
    CheckThat(engine::IsSafeRelativePath(bundle), "an unsafe bundle name kept");
    for (const std::string& dep : manifest->GetAllDependencies(bundle)) {
      CheckThat(dep != bundle, "a bundle among its own dependencies");
      CheckThat(engine::IsSafeRelativePath(dep), "an unsafe dependency kept");
    }
    (void)manifest->GetDirectDependencies(bundle);
  }
  // What it writes it reads again as the same manifest.
  auto again = engine::BundleManifest::FromJson(manifest->ToJson(), &error);
  CheckThat(again && again->ToJson() == manifest->ToJson(), "a manifest does not survive ToJson");
  return 0;
}

int TextureDecode(const uint8_t* data, size_t size) {
  auto texture = engine::Texture::Decode(std::span<const uint8_t>(data, size));
  if (!texture) return 0;
  CheckThat(texture->width() > 0 && texture->height() > 0, "an empty decoded texture");
  CheckThat(texture->pixels().size() == static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()),
            "texels do not match the size");
  (void)texture->GetPixel32(texture->width() - 1, texture->height() - 1);
  // Loading the bytes again into the texture gives the same texels.
  std::vector<engine::Color32> first = texture->pixels();
  CheckThat(texture->LoadImage(std::span<const uint8_t>(data, size)) && texture->pixels() == first,
            "LoadImage differs from Decode");
  return 0;
}

int AudioDecode(const uint8_t* data, size_t size) {
  std::string error;
  auto clip = engine::AudioClip::Decode(std::span<const uint8_t>(data, size), "fuzz", &error);
  if (!clip) {
    CheckThat(!error.empty(), "a sound refused without a reason");
    return 0;
  }
  CheckThat(clip->channels() > 0 && clip->frequency() > 0, "a clip without channels or frequency");
  CheckThat(clip->data().size() % static_cast<size_t>(clip->channels()) == 0, "samples not whole frames");
  return 0;
}

}  // namespace fuzz_drivers
