// The manifest of a set of bundles: for every bundle its direct dependencies and the
// ordered list of all its dependencies, direct and indirect. In "all", a bundle comes
// after the bundles it depends on, so loading in that order meets every dependency
// first; the bundle itself is never in its own lists.
//
// As JSON: {"bundles": [{"name": "a.ab", "dependencies": ["b.ab"], "all": ["c.ab", "b.ab"]}]}
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace engine {

class BundleManifest final : public Object {
 public:
  explicit BundleManifest(std::string name = "AssetBundleManifest") : Object(std::move(name)) {}
  const char* TypeName() const override { return "BundleManifest"; }

  // Works out every bundle's full list from the direct dependencies (depth first, direct
  // dependencies in the given order, cycles cut). Bundles named only as dependencies are
  // entered too.
  static std::unique_ptr<BundleManifest> FromDirectDependencies(
      const std::map<std::string, std::vector<std::string>>& direct);
  // Null (with `error`) for JSON that is not a manifest. Bundle names that could leave
  // the bundle folder are dropped with a log line.
  static std::unique_ptr<BundleManifest> FromJson(const nlohmann::json& json, std::string* error = nullptr);
  nlohmann::json ToJson() const;

  // Every bundle, sorted by name.
  std::vector<std::string> GetAllAssetBundles() const;
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

 private:
  struct Entry {
    std::vector<std::string> direct;
    std::vector<std::string> all;
  };
  std::map<std::string, Entry, std::less<>> mBundles;
};

}  // namespace engine
