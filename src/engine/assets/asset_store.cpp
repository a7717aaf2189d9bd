/*
 * Holds the owned objects in a map keyed by instance id and frees them singly, in sweeps or all
 * together. Destroy, UnloadUnused and Clear share one order: move the pointer out, erase the map
 * entry, then run the destructor. That lets a destructor call back into the store without meeting
 * its own entry.
 */
#include "engine/assets/asset_store.h"

#include <vector>

#include "engine/assets/asset_bundle.h"

namespace engine {

AssetStore& AssetStore::Instance() {
  static AssetStore store;
  return store;
}

AssetStore::~AssetStore() = default;

Object* AssetStore::AdoptObject(std::unique_ptr<Object> asset) {
  if (!asset) return nullptr;
  Object* raw = asset.get();
  // Ids must be unique among owned assets: adopting a second object under a present id would
  // destroy the first.
  mAssets[raw->GetInstanceID()] = std::move(asset);
  return raw;
}

bool AssetStore::Owns(const Object* asset) const {
  if (!asset) return false;
  auto it = mAssets.find(asset->GetInstanceID());
  // The pointer is compared too, so an object from elsewhere with an equal id does not count as
  // owned.
  return it != mAssets.end() && it->second.get() == asset;
}

Object* AssetStore::Find(int instanceId) const {
  auto it = mAssets.find(instanceId);
  return it == mAssets.end() ? nullptr : it->second.get();
}

bool AssetStore::Destroy(Object* asset) {
  if (!asset) return false;
  auto it = mAssets.find(asset->GetInstanceID());
  if (it == mAssets.end() || it->second.get() != asset) return false;
  // Out of the map first: a destructor that frees further assets must not find it half gone.
  std::unique_ptr<Object> owned = std::move(it->second);
  mAssets.erase(it);
  owned.reset();
  return true;
}

std::size_t AssetStore::UnloadUnused() {
  std::size_t freed = 0;
  for (;;) {
    // Ids are gathered first, as erasing inside the loop would invalidate its iterator. A
    // destructor may also remove a listed asset, which the second lookup then skips.
    std::vector<int> unused;
    for (const auto& [id, asset] : mAssets) {
      if (dynamic_cast<const AssetBundle*>(asset.get())) continue;
      // The object's own share of its anchor is the only one left.
      if (asset->anchor().use_count() == 1) unused.push_back(id);
    }
    if (unused.empty()) return freed;
    for (int id : unused) {
      auto it = mAssets.find(id);
      if (it == mAssets.end()) continue;
      std::unique_ptr<Object> owned = std::move(it->second);
      mAssets.erase(it);
      owned.reset();
      ++freed;
    }
  }
}

void AssetStore::Clear() {
  while (!mAssets.empty()) {
    // Taken afresh each round, because a destructor may have removed other entries.
    auto it = mAssets.begin();
    std::unique_ptr<Object> owned = std::move(it->second);
    mAssets.erase(it);
    owned.reset();
  }
}

bool DestroyAsset(Object* asset) { return AssetStore::Instance().Destroy(asset); }

}  // namespace engine
