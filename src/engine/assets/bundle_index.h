// The index of a bundle file, read in one pass without building a JSON tree (a bundle of
// a thousand assets opens in a fraction of the time a tree would take). Values of the
// wrong type mark the asset or sprite they belong to as malformed; the caller decides.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A sprite cut from a texture asset, as the index describes it.
struct SpriteInfo {
  std::string name;
  Rect rect;                  // texels, from the lower-left corner; empty: the whole texture
  Vector2 pivot{0.5f, 0.5f};  // normalised
  float pixelsPerUnit = 100;
};

struct BundleIndexAsset {
  bool wellFormed = true;  // an object with "path" and "kind" texts and "entry" a text when present
  std::string path;
  std::string kind;
  std::optional<std::string> entry;
  std::optional<uint64_t> size;  // bytes of the payload, when the index gives them
  bool hasSprites = false;
  bool spritesWellFormed = true;  // "sprites" is an array
  std::vector<std::optional<SpriteInfo>> sprites;  // nullopt: a malformed sprite
};

struct BundleIndex {
  std::string format;
  std::optional<int64_t> version;  // set only for an integer
  std::optional<std::string> name;
  bool hasAssets = false;  // "assets" is an array
  std::vector<BundleIndexAsset> assets;
};

// nullopt when the bytes are not one JSON object.
std::optional<BundleIndex> ParseBundleIndex(std::span<const uint8_t> bytes);

}  // namespace engine
