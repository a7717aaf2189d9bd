// The kinds of asset a bundle holds, their names in a bundle's index, and the kind that
// goes with each asset class.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

class AudioClip;
class BundleManifest;
class Material;
class Sprite;
class Template;
class TextAsset;
class Texture;

enum class AssetKind { Text, Texture, Sprite, Audio, Material, Template, Manifest };

// "text", "texture", "sprite", "audio", "material", "template", "manifest".
const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);
// The kind of a type name as templates and scripts write it ("Texture", "Sprite", ...).
std::optional<AssetKind> AssetKindOfTypeName(std::string_view typeName);

// The kind an asset class is loaded as; Object (any kind) has none.
template <class T>
struct AssetKindOf {
  static constexpr std::optional<AssetKind> value = std::nullopt;
};
template <>
struct AssetKindOf<TextAsset> {
  static constexpr std::optional<AssetKind> value = AssetKind::Text;
};
template <>
struct AssetKindOf<Texture> {
  static constexpr std::optional<AssetKind> value = AssetKind::Texture;
};
template <>
struct AssetKindOf<Sprite> {
  static constexpr std::optional<AssetKind> value = AssetKind::Sprite;
};
template <>
struct AssetKindOf<AudioClip> {
  static constexpr std::optional<AssetKind> value = AssetKind::Audio;
};
template <>
struct AssetKindOf<Material> {
  static constexpr std::optional<AssetKind> value = AssetKind::Material;
};
template <>
struct AssetKindOf<Template> {
  static constexpr std::optional<AssetKind> value = AssetKind::Template;
};
template <>
struct AssetKindOf<BundleManifest> {
  static constexpr std::optional<AssetKind> value = AssetKind::Manifest;
};

}  // namespace engine
