/*
 * Parses the asset config into a map from folder key to packing kind, and uses that map to work
 * out which bundle holds an asset path. Nothing is stored between calls, so equal input gives
 * equal names. Bad config lines are collected as problem texts for the caller and do not stop the
 * parse.
 */
#include "managers/asset_bundle_naming.h"

#include <algorithm>
#include <charconv>

namespace host {

namespace {

// Empty pieces are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result has at least one element and s[0] in BundleName is valid. The pieces are views into
// the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// std::from_chars takes neither leading white space nor "+", so both are removed first. " +3" with
// a carriage return gives 3; "2x" fails because parsing stops early, and a number too large for
// int fails through the error code.
std::optional<int> ParseKind(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The path up to its first "." with every "/" made "_".
std::string OwnBundle(std::string_view path) {
  std::string name(path.substr(0, path.find('.')));
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

}  // namespace

AssetConfigParse AssetBundleNaming::ParseConfig(std::string_view text) {
  AssetConfigParse out;
  for (std::string_view line : Split(text, '\n')) {
    if (Trim(line).empty()) continue;
    std::vector<std::string_view> fields = Split(line, '|');
    std::string shown(Trim(line));
    if (fields.size() < 2) {
      out.problems.push_back("Asset config line without \"|\": " + shown);
      continue;
    }
    // The key is taken exactly as written, case and spaces included, and BundleName compares it
    // the same way.
    std::string key(fields[0]);
    if (key.empty()) {
      out.problems.push_back("Asset config line without a folder key: " + shown);
      continue;
    }
    std::optional<int> kind = ParseKind(fields[1]);
    if (!kind) {
      out.problems.push_back("Asset config line with a kind that is not a number: " + shown);
      continue;
    }
    if (*kind < kFolderBundle || *kind > kFolderBundleToo) {
      out.problems.push_back("Asset config line with an unknown packing kind: " + shown);
      continue;
    }
    // emplace leaves an existing entry alone, which is how the first kind wins.
    if (!out.config.emplace(key, *kind).second) {
      out.problems.push_back("Asset config line repeats the folder key " + key + ": " + shown);
      continue;
    }
  }
  return out;
}

// A two-folder key such as "Sprites/common" is tried before the one-folder key "Sprites", so a
// subfolder can be packed differently from its parent. Once the longer key matches, the shorter
// one is not consulted.
std::optional<std::string> AssetBundleNaming::BundleName(const AssetConfigMap& config, std::string_view path) {
  std::vector<std::string_view> s = Split(path, '/');
  const size_t n = s.size();
  std::string name;
  auto joined = [&](size_t count) {
    std::string out(s[0]);
    for (size_t i = 1; i < count; ++i) {
      out += '_';
      out += s[i];
    }
    return out;
  };
  bool found = false;
  // Three pieces are needed for a two-folder key, because the last piece is the asset itself.
  if (n > 2) {
    auto it = config.find(std::string(s[0]) + "/" + std::string(s[1]));
    if (it != config.end()) {
      found = true;
      switch (it->second) {
        case kFolderBundle:
        case kFolderBundleToo: name = joined(2); break;
        case kAssetBundles: name = OwnBundle(path); break;
        // With the key "Sprites/common", "Sprites/common/ok.png" has no child folder and gives
        // "sprites_common.ab", while "Sprites/common/icons/ok.png" gives
        // "sprites_common_icons.ab".
        case kChildBundles: name = joined(n == 3 ? 2 : 3); break;
        default: return std::nullopt;
      }
    }
  }
  if (!found) {
    auto it = config.find(std::string(s[0]));
    if (it == config.end()) return std::nullopt;
    switch (it->second) {
      case kFolderBundle:
      case kFolderBundleToo: name = joined(1); break;
      case kAssetBundles: name = OwnBundle(path); break;
      case kChildBundles:
        if (n < 2) return std::nullopt;
        // Under the key "Sprites", "Sprites/common/ok.png" gives "sprites_common.ab".
        name = joined(2);
        break;
      default: return std::nullopt;
    }
  }
  // A path that starts with "." under a per-asset key has no name before its extension:
  // no bundle, rather than one called ".ab".
  if (name.empty()) return std::nullopt;
  return Lower(std::move(name)) + ".ab";
}

std::string AssetBundleNaming::FontBundleFile(std::string_view bundleName, std::string_view fontSet) {
  size_t dot = bundleName.find_last_of('.');
  // Without an extension the set simply goes at the end: "fonts" and "th" give "fonts_th".
  if (dot == std::string_view::npos) return std::string(bundleName) + "_" + std::string(fontSet);
  return std::string(bundleName.substr(0, dot)) + "_" + std::string(fontSet) + std::string(bundleName.substr(dot));
}

}  // namespace host
