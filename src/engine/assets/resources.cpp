/*
 * Finds a template by name in a process-wide table, or reads and parses its file and hands the new
 * object to the asset store. The table's keys leave out the extension, so both spellings of a name
 * share one entry.
 */
#include "engine/assets/resources.h"

#include <map>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/io/file_util.h"
#include "engine/io/path_safety.h"

namespace engine {

namespace {

struct State {
  std::string folder;
  std::map<std::string, Ref<Template>, std::less<>> loaded;
};

State& GetState() {
  static State state;
  return state;
}

constexpr std::string_view kExtension = ".prefab";

}  // namespace

void Resources::SetFolder(std::string path) {
  // Keys are relative to the folder, so templates of the old folder would otherwise answer for the
  // new one.
  UnloadAll();
  GetState().folder = std::move(path);
}

const std::string& Resources::folder() { return GetState().folder; }

Template* Resources::LoadTemplate(std::string_view name) {
  State& state = GetState();
  std::string key(name);
  if (key.size() > kExtension.size() && key.compare(key.size() - kExtension.size(), kExtension.size(), kExtension) == 0)
    key.resize(key.size() - kExtension.size());
  if (auto it = state.loaded.find(key); it != state.loaded.end()) {
    if (Template* t = it->second.Get()) return t;
    state.loaded.erase(it);
  }
  // A trailing slash would leave a file name made of the extension alone: "UI/" gives
  // "UI/.prefab".
  if (!IsSafeRelativePath(key) || key.back() == '/') {
    Log::Error("Refused built-in resource name: " + key);
    return nullptr;
  }
  if (state.folder.empty()) {
    Log::Warning("No folder of built-in resources for " + key);
    return nullptr;
  }
  std::string path = state.folder + "/" + key + std::string(kExtension);
  std::string error;
  auto text = ReadAllText(path, &error);
  if (!text) {
    Log::Warning("Built-in resource not found: " + key);
    return nullptr;
  }
  // With exceptions off, a parse error comes back as a discarded value.
  Json tree = Json::parse(*text, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) {
    Log::Error("Built-in resource is not an object tree: " + key);
    return nullptr;
  }
  size_t slash = key.find_last_of('/');
  std::string objectName = slash == std::string::npos ? key : key.substr(slash + 1);
  // The store takes ownership; the table holds a reference, whose target may be gone at a later
  // lookup.
  Template* t = AssetStore::Instance().Adopt(std::make_unique<Template>(std::move(objectName), std::move(tree)));
  state.loaded[key] = Ref<Template>(t);
  return t;
}

void Resources::UnloadAll() {
  State& state = GetState();
  // The table is emptied before the templates are destroyed, so the loop runs over a local map.
  auto loaded = std::move(state.loaded);
  state.loaded.clear();
  for (auto& [name, ref] : loaded) DestroyAsset(ref.Get());
}

}  // namespace engine
