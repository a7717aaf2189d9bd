/*
 * Translates between asset kinds, the names a bundle's index uses and the type names of asset
 * classes by scanning two small constant tables, so one kind has two spellings, such as "audio"
 * and "AudioClip".
 */
#include "engine/assets/asset_kind.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// The size is fixed at seven, so a larger size without a matching row would leave a null name for
// ParseAssetKind to compare against.
constexpr std::array<std::pair<AssetKind, const char*>, 7> kNames{{
    {AssetKind::Text, "text"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::Audio, "audio"},
    {AssetKind::Material, "material"},
    {AssetKind::Template, "template"},
    {AssetKind::Manifest, "manifest"},
}};

constexpr std::array<std::pair<AssetKind, const char*>, 7> kTypeNames{{
    {AssetKind::Text, "TextAsset"},
    {AssetKind::Texture, "Texture"},
    {AssetKind::Sprite, "Sprite"},
    {AssetKind::Audio, "AudioClip"},
    {AssetKind::Material, "Material"},
    {AssetKind::Template, "Template"},
    {AssetKind::Manifest, "BundleManifest"},
}};
}  // namespace

const char* AssetKindName(AssetKind kind) {
  for (const auto& [k, name] : kNames)
    if (k == kind) return name;
  return "unknown";
}

// Matches exactly, letter case included: "texture" is a kind here while "Texture" is not.
std::optional<AssetKind> ParseAssetKind(std::string_view name) {
  for (const auto& [k, n] : kNames)
    if (name == n) return k;
  return std::nullopt;
}

std::optional<AssetKind> AssetKindOfTypeName(std::string_view typeName) {
  for (const auto& [k, n] : kTypeNames)
    if (typeName == n) return k;
  // A template stands for a scene object tree.
  if (typeName == "SceneObject") return AssetKind::Template;
  return std::nullopt;
}

}  // namespace engine
