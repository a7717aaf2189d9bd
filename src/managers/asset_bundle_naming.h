// The asset config (folder key "|" packing kind, one a line) and the rule that turns an
// asset path into the name of the bundle holding it. The asset manager and the packer
// both call this, so the names they work out always agree.
//
// Packing kinds: 1 and 4, the folder is one bundle; 2, every asset is its own bundle;
// 3, every child of the folder is its own bundle.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

using AssetConfigMap = std::map<std::string, int>;

struct AssetConfigParse {
  AssetConfigMap config;
  // One text per line that was left out (no "|", a kind that is not 1 to 4, a key seen
  // before); empty lines are not counted.
  std::vector<std::string> problems;
};

class AssetBundleNaming {
 public:
  static constexpr int kFolderBundle = 1;
  static constexpr int kAssetBundles = 2;
  static constexpr int kChildBundles = 3;
  static constexpr int kFolderBundleToo = 4;

  // Lines split at line feed, each at "|"; the kind is a decimal integer with white space
  // allowed around it (a carriage return before the line feed is harmless). A repeated
  // key keeps its first kind.
  static AssetConfigParse ParseConfig(std::string_view text);

  // Lower-cased bundle name with ".ab", or nullopt when no folder key covers the path
  // (or a child-per-bundle key meets a path with no child).
  static std::optional<std::string> BundleName(const AssetConfigMap& config, std::string_view path);

  // The file of a font bundle for one font set: "fonts_text.ab" and "th" give
  // "fonts_text_th.ab" (the name without extension, "_", the set, the extension).
  static std::string FontBundleFile(std::string_view bundleName, std::string_view fontSet);
};

}  // namespace host
