/*
 * Builds and queries a table from bundle name to two lists, its direct and its full dependencies.
 * One builder computes the full lists by walking the direct ones; the other takes both lists from
 * JSON as written and computes neither. The getters just copy lists out of the finished table.
 */
#include "engine/assets/bundle_manifest.h"

#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/io/path_safety.h"

namespace engine {

std::unique_ptr<BundleManifest> BundleManifest::FromDirectDependencies(
    const std::map<std::string, std::vector<std::string>>& direct) {
  auto manifest = std::make_unique<BundleManifest>();
  for (const auto& [name, deps] : direct) {
    manifest->mBundles[name].direct = deps;
    // Indexing enters a name with empty lists, or leaves an existing entry as it is. All names are
    // in place before the walk, so the map does not change under it.
    for (const auto& d : deps) manifest->mBundles[d];
  }
  for (auto& [name, entry] : manifest->mBundles) {
    std::set<std::string, std::less<>> seen{name};
    std::vector<std::string>& all = entry.all;
    // Post-order walk: a dependency's own dependencies come before it.
    std::function<void(const std::string&)> visit = [&](const std::string& bundle) {
      auto it = manifest->mBundles.find(bundle);
      if (it == manifest->mBundles.end()) return;
      for (const auto& d : it->second.direct) {
        // With a needing b and b needing c, the walk for a appends c, then b. Marking before
        // descending cuts cycles: if b also needs a, a is in the set from the start and is
        // skipped.
        if (!seen.insert(d).second) continue;
        visit(d);
        all.push_back(d);
      }
    };
    visit(name);
  }
  return manifest;
}

std::unique_ptr<BundleManifest> BundleManifest::FromJson(const nlohmann::json& json, std::string* error) {
  auto fail = [error](std::string text) -> std::unique_ptr<BundleManifest> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  // The order of the tests matters: indexing a const JSON object with an absent key is undefined.
  if (!json.is_object() || !json.contains("bundles") || !json["bundles"].is_array())
    return fail("a manifest is an object with a \"bundles\" array");
  auto manifest = std::make_unique<BundleManifest>();
  auto names = [](const nlohmann::json& list, const std::string& owner, std::vector<std::string>& out) -> bool {
    if (!list.is_array()) return false;
    for (const auto& n : list) {
      if (!n.is_string()) return false;
      std::string name = n.get<std::string>();
      // A name of the wrong type fails the whole manifest; an unsafe one is just left out.
      if (!IsSafeRelativePath(name)) {
        Log::Error("Refused unsafe bundle name in the manifest: " + name);
        continue;
      }
      if (name == owner) continue;
      out.push_back(std::move(name));
    }
    return true;
  };
  for (const auto& b : json["bundles"]) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) return fail("a manifest entry has no name");
    std::string name = b["name"].get<std::string>();
    if (!IsSafeRelativePath(name)) {
      Log::Error("Refused unsafe bundle name in the manifest: " + name);
      continue;
    }
    Entry entry;
    if (b.contains("dependencies") && !names(b["dependencies"], name, entry.direct))
      return fail("bad dependencies of " + name);
    if (b.contains("all") && !names(b["all"], name, entry.all)) return fail("bad dependency list of " + name);
    // When a name appears twice, the later entry replaces the earlier.
    manifest->mBundles[name] = std::move(entry);
  }
  return manifest;
}

nlohmann::json BundleManifest::ToJson() const {
  // An explicit array, so that an empty manifest writes [], which FromJson accepts; a default
  // value would be null.
  nlohmann::json bundles = nlohmann::json::array();
  for (const auto& [name, entry] : mBundles)
    bundles.push_back({{"name", name}, {"dependencies", entry.direct}, {"all", entry.all}});
  return {{"bundles", bundles}};
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  out.reserve(mBundles.size());
  for (const auto& [name, entry] : mBundles) out.push_back(name);
  return out;
}

std::vector<std::string> BundleManifest::GetDirectDependencies(std::string_view bundle) const {
  // An unknown bundle and one without dependencies both give an empty list.
  auto it = mBundles.find(bundle);
  return it == mBundles.end() ? std::vector<std::string>{} : it->second.direct;
}

std::vector<std::string> BundleManifest::GetAllDependencies(std::string_view bundle) const {
  auto it = mBundles.find(bundle);
  return it == mBundles.end() ? std::vector<std::string>{} : it->second.all;
}

}  // namespace engine
