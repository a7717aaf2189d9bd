/*
 * Turns a textual asset reference into an object, loading it on demand, and registers that lookup
 * with LoadContext during static initialisation.
 */
#include "engine/assets/asset_references.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_loader.h"

namespace engine {

std::string_view AssetReferencePath(std::string_view reference) {
  size_t hash = reference.find('#');
  return hash == std::string_view::npos ? reference : reference.substr(0, hash);
}

Object* ResolveAssetReference(const std::string& type, const std::string& name) {
  // A type name without a kind ends up like no type at all: the lookup then accepts any kind.
  std::optional<AssetKind> kind = type.empty() ? std::nullopt : AssetKindOfTypeName(type);
  std::string_view path = AssetReferencePath(name);
  // A shorter path means there was a "#": "Sprites/atlas.png#icon" splits after 17 characters, and
  // the sub-asset name starts at 18.
  if (path.size() != name.size()) {
    std::string_view sub = std::string_view(name).substr(path.size() + 1);
    // A bundle that has the path but no fitting sub-asset does not end the search; the next bundle
    // is tried.
    for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles()) {
      if (!bundle->Contains(path)) continue;
      for (Object* o : bundle->LoadAssetWithSubAssets(path))
        if (o->name() == sub && (!kind || AssetKindOfTypeName(o->TypeName()) == kind)) return o;
    }
    return nullptr;
  }
  if (Object* o = AssetBundle::FindAsset(path, kind)) return o;
  if (!kind || *kind == AssetKind::Template) return Resources::LoadTemplate(path);
  return nullptr;
}

namespace {
const bool kResolverInstalled = [] {
  LoadContext::SetAssetResolver(&ResolveAssetReference);
  return true;
}();
}  // namespace

}  // namespace engine
