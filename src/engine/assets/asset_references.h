// How templates name assets, and the resolver that finds them.
//
// A reference is an asset path as packed ("Sprites/common/ok.png"), with an optional
// sub-asset after "#" ("Sprites/atlas.png#icon" is the sprite "icon" cut from that
// texture). Templates write it as a plain text or as {"type": "Sprite", "name": ...};
// the type picks the kind (a texture path with type "Sprite" gives its first sprite).
// The resolver looks in every open bundle, then among the built-in templates.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Object;

Object* ResolveAssetReference(const std::string& type, const std::string& name);
// The asset path of a reference (the text before "#").
std::string_view AssetReferencePath(std::string_view reference);

}  // namespace engine
