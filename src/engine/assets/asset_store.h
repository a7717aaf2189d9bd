// Owner of every loaded asset. Bundles, built-in resources and the image loaders hand
// their objects here; everyone else holds Ref<T>. Destroying an asset frees it at once, so
// every Ref to it reads null from then on.
//
// Main thread only, like the rest of the object tree.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/core/object.h"

namespace engine {

class AssetStore {
 public:
  static AssetStore& Instance();

  // Takes ownership and returns the object for the caller's use in this frame.
  template <class T>
  T* Adopt(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    AdoptObject(std::unique_ptr<Object>(std::move(asset)));
    return raw;
  }
  Object* AdoptObject(std::unique_ptr<Object> asset);

  bool Owns(const Object* asset) const;
  // The owned asset with that instance id, or null once it is destroyed.
  Object* Find(int instanceId) const;
  // Frees the asset; false (and nothing happens) when the store does not own it.
  bool Destroy(Object* asset);
  // Frees every owned asset that no Ref outside the asset itself points to, repeating
  // until none is left (a sprite keeps its texture, so both go together). Open bundles
  // are never freed here; they close through Unload. Returns the number freed.
  std::size_t UnloadUnused();
  // Frees everything, bundles included.
  void Clear();
  std::size_t size() const { return mAssets.size(); }

 private:
  AssetStore() = default;
  ~AssetStore();
  std::unordered_map<int, std::unique_ptr<Object>> mAssets;
};

// Frees an asset of the store (true), or does nothing for any other object (false).
bool DestroyAsset(Object* asset);

}  // namespace engine
