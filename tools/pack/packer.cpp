#include "pack/packer.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/aes_tool.h"
#include "app/app_const.h"
#include "engine/assets/asset_references.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "engine/io/path_safety.h"
#include "engine/io/zip_archive.h"
#include "host/build_settings.h"
#include "managers/asset_bundle_naming.h"
#include "pack/bundle_writer.h"

namespace hostpack {

namespace fs = std::filesystem;
using engine::AssetKind;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace {

constexpr const char* kScriptPrefixes[] = {"Lua32", "Lua64"};
// The font sets the language manager hands out.
constexpr const char* kFontSets[] = {"zh", "hk", "th", "kr"};
constexpr const char* kManifestBundle = "index.ab";
constexpr const char* kAssetConfigBundle = "assetconfig.ab";
constexpr const char* kLuaConfigBundle = "luaconfig.ab";
constexpr const char* kScriptExtension = ".lua.bytes";
constexpr const char* kSpriteSidecar = ".sprites.json";

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string_view FileName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Stem(std::string_view fileName) {
  size_t dot = fileName.find_last_of('.');
  return dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::string Extension(std::string_view path) {
  std::string_view file = FileName(path);
  size_t dot = file.find_last_of('.');
  return dot == std::string_view::npos || dot == 0 ? std::string() : Lower(file.substr(dot));
}

// A name that version tables, name maps and cache folders can carry: it stays inside its
// folder and holds neither the field separator nor a backslash (which the extraction
// turns into a folder separator).
bool IsTableName(std::string_view name) {
  return engine::IsSafeRelativePath(name) && name.back() != '/' && name.find('|') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

// Regular files under root, as sorted "/"-paths; hidden files and folders are left out.
std::vector<std::string> ListFiles(const fs::path& root) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string leaf = it->path().filename().string();
    if (!leaf.empty() && leaf.front() == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string Join(const std::vector<std::string>& lines, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += separator;
    out += lines[i];
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

AssetKind KindOfFile(std::string_view path) {
  std::string ext = Extension(path);
  if (ext == ".prefab") return AssetKind::Template;
  if (ext == ".mat") return AssetKind::Material;
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetKind::Texture;
  if (ext == ".wav" || ext == ".ogg" || ext == ".mp3" || ext == ".flac" || ext == ".aif" || ext == ".aiff")
    return AssetKind::Audio;
  return AssetKind::Text;
}

// The name the zip of initial bundles has among the streaming assets.
std::string InitialZipName() {
  if (engine::Engine::TryGet()) return fs::path(host::AppConst::ABZipPath()).filename().string();
  engine::ManualClock clock;
  engine::EngineOptions options;
  options.clock = &clock;
  engine::Engine engine(options);
  return fs::path(host::AppConst::ABZipPath()).filename().string();
}

struct PackedAsset {
  AssetKind kind = AssetKind::Text;
  std::vector<uint8_t> bytes;
  std::vector<engine::SpriteInfo> sprites;
  Json tree;  // templates
};

}  // namespace

struct Packer::State {
  std::string version, channel, server, server2;
  long long build = 0;
  std::vector<std::pair<std::string, std::string>> config;

  host::AssetConfigMap assetConfig;
  std::string assetConfigText;

  std::map<std::string, BundleWriter> bundles;
  std::map<std::string, std::set<std::string>> dependencies;
  std::map<std::string, std::string> bundleOfPath;  // lower-cased asset path
  struct TemplateRef {
    std::string path, bundle;
    Json tree;
  };
  std::vector<TemplateRef> templates;
  std::set<std::string> scriptBundles;
  std::map<std::string, std::vector<uint8_t>> plainFiles;  // served beside the bundles

  BundleWriter& Bundle(const std::string& name) { return bundles.try_emplace(name, name).first->second; }
};

Packer::Packer(PackOptions options) : mOptions(std::move(options)) {}
Packer::~Packer() = default;

bool Packer::Error(std::string text) {
  mErrors.push_back(std::move(text));
  return false;
}

namespace {

// Reads and checks one asset file; null (with an error) when it is not what its
// extension says.
std::optional<PackedAsset> ReadAsset(const fs::path& file, const std::string& path, const fs::path* sidecar,
                                     std::string& error) {
  auto bytes = engine::ReadAllBytes(file, &error);
  if (!bytes) return std::nullopt;
  PackedAsset a;
  a.kind = KindOfFile(path);
  a.bytes = std::move(*bytes);
  std::string why;
  switch (a.kind) {
    case AssetKind::Template: {
      a.tree = Json::parse(a.bytes.begin(), a.bytes.end(), nullptr, false);
      if (a.tree.is_discarded() || !a.tree.is_object()) {
        error = path + " is not an object tree (JSON object)";
        return std::nullopt;
      }
      break;
    }
    case AssetKind::Material: {
      Json j = Json::parse(a.bytes.begin(), a.bytes.end(), nullptr, false);
      if (j.is_discarded() || !engine::Material::FromJson(j, "", &why)) {
        error = path + " is not a material" + (why.empty() ? "" : ": " + why);
        return std::nullopt;
      }
      break;
    }
    case AssetKind::Audio:
      if (!engine::AudioClip::Decode(a.bytes, "", &why)) {
        error = path + " is not a readable sound: " + why;
        return std::nullopt;
      }
      break;
    case AssetKind::Texture: {
      auto texture = engine::Texture::Decode(a.bytes);
      if (!texture) {
        error = path + " is not a readable image";
        return std::nullopt;
      }
      if (!sidecar) {
        a.sprites.push_back({std::string(Stem(FileName(path))), {}, {0.5f, 0.5f}, 100});
        break;
      }
      auto text = engine::ReadAllText(*sidecar, &error);
      if (!text) return std::nullopt;
      Json j = Json::parse(*text, nullptr, false);
      if (j.is_object() && j.contains("sprites")) j = j["sprites"];
      if (!j.is_array() || j.empty()) {
        error = path + kSpriteSidecar + " holds no sprite list";
        return std::nullopt;
      }
      std::set<std::string> names;
      for (const Json& s : j) {
        engine::SpriteInfo info;
        bool ok = s.is_object() && s.contains("name") && s["name"].is_string() && s.contains("rect") &&
                  s["rect"].is_array() && s["rect"].size() == 4;
        if (ok) {
          for (const Json& v : s["rect"]) ok = ok && v.is_number();
        }
        if (ok) {
          info.name = s["name"].get<std::string>();
          info.rect = {s["rect"][0].get<float>(), s["rect"][1].get<float>(), s["rect"][2].get<float>(),
                       s["rect"][3].get<float>()};
          if (s.contains("pivot")) {
            const Json& p = s["pivot"];
            ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
            if (ok) info.pivot = {p[0].get<float>(), p[1].get<float>()};
          }
          if (ok && s.contains("pixelsPerUnit")) {
            ok = s["pixelsPerUnit"].is_number() && s["pixelsPerUnit"].get<float>() > 0;
            if (ok) info.pixelsPerUnit = s["pixelsPerUnit"].get<float>();
          }
        }
        if (!ok || info.name.empty()) {
          error = path + kSpriteSidecar + " has a sprite without a name, a rect [x, y, width, height] or a valid pivot";
          return std::nullopt;
        }
        const engine::Rect& r = info.rect;
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.xMax() > texture->width() ||
            r.yMax() > texture->height()) {
          error = "sprite " + info.name + " of " + path + " does not lie inside its " + std::to_string(texture->width()) +
                  "x" + std::to_string(texture->height()) + " texture";
          return std::nullopt;
        }
        if (!names.insert(info.name).second) {
          error = "sprite " + info.name + " is twice in " + path + kSpriteSidecar;
          return std::nullopt;
        }
        a.sprites.push_back(std::move(info));
      }
      break;
    }
    case AssetKind::Text:
    case AssetKind::Sprite:
    case AssetKind::Manifest:
      break;
  }
  return a;
}

void CollectStrings(const Json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
  } else if (j.is_array() || j.is_object()) {
    for (const auto& v : j) CollectStrings(v, out);
  }
}

std::string TrimServer(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

bool Packer::Run() {
  mErrors.clear();
  mNotes.clear();
  std::error_code ec;
  const fs::path source = mOptions.source;
  if (!fs::is_directory(source, ec)) return Error("no game source folder at " + source.string());
  fs::path out = fs::weakly_canonical(mOptions.out, ec);
  fs::path src = fs::weakly_canonical(source, ec);
  auto inside = [](const fs::path& a, const fs::path& b) {  // a lies in b (or is b)
    auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return bi == b.end();
  };
  if (inside(out, src) || inside(src, out)) return Error("the output folder must lie outside the game source folder");

  State st;
  auto stop = [this] { return !mErrors.empty(); };

  // game.json
  {
    auto text = engine::ReadAllText(source / "game.json");
    if (!text) return Error("no game.json in " + source.string());
    OrderedJson game = OrderedJson::parse(*text, nullptr, false);
    if (game.is_discarded() || !game.is_object()) return Error("game.json is not a JSON object");
    auto textField = [&](const char* key, std::string& outValue) {
      auto it = game.find(key);
      if (it == game.end() || it->is_null()) return false;
      if (!it->is_string()) {
        Error(std::string("game.json: \"") + key + "\" is not a text");
        return false;
      }
      outValue = it->get<std::string>();
      return true;
    };
    if (!textField("version", st.version) || st.version.empty()) {
      if (stop()) return false;
      return Error("game.json has no \"version\"");
    }
    if (!IsTableName(st.version) || st.version.find('/') != std::string::npos)
      Error("game.json: \"version\" must be one plain folder name: " + st.version);
    textField("channel", st.channel);
    if (auto it = game.find("build"); it != game.end()) {
      if (it->is_number_integer()) {
        st.build = it->get<long long>();
      } else if (it->is_string() && !it->get<std::string>().empty() &&
                 std::all_of(it->get<std::string>().begin(), it->get<std::string>().end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
        st.build = std::stoll(it->get<std::string>());
      } else {
        Error("game.json: \"build\" is not a whole number");
      }
    } else {
      mNotes.push_back("game.json has no \"build\"; Setting.xml gets build 0");
    }
    if (!textField("server", st.server)) st.server = mOptions.server;
    st.server = TrimServer(st.server);
    if (!textField("server2", st.server2)) st.server2 = st.server;
    st.server2 = TrimServer(st.server2);
    if (st.server.empty()) Error("no server address: pass --server URL or set \"server\" in game.json");

    bool hasAsset = false;
    if (auto it = game.find("config"); it != game.end()) {
      if (!it->is_object()) {
        Error("game.json: \"config\" is not an object");
      } else {
        for (const auto& [key, value] : it->items()) {
          std::string v;
          if (value.is_string())
            v = value.get<std::string>();
          else if (value.is_boolean())
            v = value.get<bool>() ? "1" : "0";
          else if (value.is_number())
            v = value.dump();
          else {
            Error("game.json: config value of " + key + " is not a text, number or boolean");
            continue;
          }
          // config.txt is "key#value" lines with every blank taken out when read.
          auto bad = [](const std::string& s) { return s.find_first_of("# \r\n") != std::string::npos; };
          if (key.empty() || bad(key) || bad(v)) {
            Error("game.json: config pair " + key + " holds a blank, \"#\" or a line break, which config.txt cannot carry");
            continue;
          }
          if (key == "ASSET") hasAsset = true;
          st.config.emplace_back(key, v);
        }
      }
    }
    if (!hasAsset && !st.server.empty()) st.config.emplace_back("ASSET", st.server + "/");
  }
  if (stop()) return false;

  // AssetConfig.txt
  {
    auto text = engine::ReadAllText(source / "AssetConfig.txt");
    if (!text) return Error("no AssetConfig.txt in " + source.string());
    auto parsed = host::AssetBundleNaming::ParseConfig(*text);
    for (const auto& p : parsed.problems) Error("AssetConfig.txt: " + p);
    st.assetConfig = std::move(parsed.config);
    std::vector<std::string> lines;
    for (auto& line : SplitLines(*text))
      if (!line.empty()) lines.push_back(line);
    for (const char* prefix : kScriptPrefixes) {
      if (st.assetConfig.count(prefix)) continue;
      st.assetConfig[prefix] = host::AssetBundleNaming::kFolderBundle;
      lines.push_back(std::string(prefix) + "|1");
      mNotes.push_back(std::string("AssetConfig.txt has no folder key ") + prefix + "; packed with " + prefix + "|1");
    }
    st.assetConfigText = Join(lines, "\n");
  }
  if (stop()) return false;

  auto isReservedBundle = [](const std::string& name) {
    return name == kManifestBundle || name == kAssetConfigBundle || name == kLuaConfigBundle ||
           StartsWith(name, Stem(host::AppConst::FontName));
  };

  // Assets/
  {
    const fs::path root = source / "Assets";
    std::vector<std::string> files = ListFiles(root);
    if (files.empty()) mNotes.push_back("no assets under Assets/");
    std::set<std::string> all(files.begin(), files.end());
    for (const std::string& path : files) {
      if (EndsWith(path, kSpriteSidecar)) {
        if (!all.count(path.substr(0, path.size() - std::string_view(kSpriteSidecar).size())))
          Error("Assets/" + path + " has no image beside it");
        continue;
      }
      if (!IsTableName(path)) {
        Error("Assets/" + path + ": the name cannot go into a bundle (\"|\", \"\\\" or an unsafe path)");
        continue;
      }
      auto bundle = host::AssetBundleNaming::BundleName(st.assetConfig, path);
      if (!bundle) {
        Error("Assets/" + path + ": no folder key of AssetConfig.txt covers it");
        continue;
      }
      if (StartsWith(*bundle, "lua")) {
        Error("Assets/" + path + " goes into " + *bundle + ": bundle names beginning with \"lua\" are kept for scripts");
        continue;
      }
      if (isReservedBundle(*bundle)) {
        Error("Assets/" + path + " goes into " + *bundle + ", a name the host keeps for itself");
        continue;
      }
      std::string sidecarName = path + kSpriteSidecar;
      fs::path sidecar = root / sidecarName;
      bool hasSidecar = all.count(sidecarName) > 0;
      if (hasSidecar && KindOfFile(path) != AssetKind::Texture) {
        Error("Assets/" + sidecarName + " lies beside a file that is not an image");
        continue;
      }
      std::string error;
      auto asset = ReadAsset(root / path, path, hasSidecar ? &sidecar : nullptr, error);
      if (!asset) {
        Error("Assets/" + path + ": " + error);
        continue;
      }
      if (!st.bundleOfPath.emplace(Lower(path), *bundle).second) {
        Error("Assets/" + path + " differs from another asset only in letter case");
        continue;
      }
      if (asset->kind == AssetKind::Template) st.templates.push_back({path, *bundle, asset->tree});
      if (!st.Bundle(*bundle).Add(path, asset->kind, std::move(asset->bytes), std::move(asset->sprites), &error))
        Error(error);
    }
  }

  // Lua/
  {
    const fs::path root = source / "Lua";
    std::vector<std::string> files = ListFiles(root);
    if (std::find(files.begin(), files.end(), "main.lua") == files.end()) mNotes.push_back("no Lua/main.lua");
    for (const std::string& rel : files) {
      if (!EndsWith(Lower(rel), ".lua")) {
        mNotes.push_back("Lua/" + rel + " is not a script (.lua); left out");
        continue;
      }
      if (!IsTableName(rel)) {
        Error("Lua/" + rel + ": the name cannot go into a bundle");
        continue;
      }
      std::string error;
      auto bytes = engine::ReadAllBytes(root / rel, &error);
      if (!bytes) {
        Error("Lua/" + rel + ": " + error);
        continue;
      }
      for (const char* prefix : kScriptPrefixes) {
        std::string requested = std::string(prefix) + "/" + rel;
        if (StartsWith(rel, "database")) {
          // Read by the host as a plain file of the cache, not from a bundle.
          std::string name = requested;
          std::replace(name.begin(), name.end(), '/', '_');
          st.plainFiles[Lower(name + kScriptExtension)] = *bytes;
          continue;
        }
        auto bundle = host::AssetBundleNaming::BundleName(st.assetConfig, requested);
        if (!bundle) {
          Error("Lua/" + rel + ": no folder key of AssetConfig.txt covers " + requested);
          break;
        }
        std::string folder = requested.substr(0, requested.size() - FileName(requested).size());
        std::string assetPath = folder + std::string(Stem(FileName(requested))) + kScriptExtension;
        st.scriptBundles.insert(*bundle);
        if (!st.Bundle(*bundle).Add(assetPath, AssetKind::Text, *bytes, {}, &error)) Error(error);
      }
    }
  }

  // Fonts/: files for every font set at the top, <set>/ folders for one set each.
  {
    const fs::path root = source / "Fonts";
    std::vector<std::string> files = ListFiles(root);
    std::set<std::string> sets(std::begin(kFontSets), std::end(kFontSets));
    std::vector<std::string> common;
    std::map<std::string, std::vector<std::string>> perSet;
    for (const std::string& rel : files) {
      if (!IsTableName(rel)) {
        Error("Fonts/" + rel + ": the name cannot go into a bundle");
        continue;
      }
      size_t slash = rel.find('/');
      if (slash == std::string::npos) {
        common.push_back(rel);
      } else {
        std::string set = rel.substr(0, slash);
        if (set != Lower(set)) {
          Error("Fonts/" + set + "/: font set folders are lower case");
          continue;
        }
        sets.insert(set);
        perSet[set].push_back(rel);
      }
    }
    auto addFont = [&](BundleWriter& writer, const std::string& rel, const std::string& path) {
      if (writer.Contains(path)) return;
      std::string error;
      auto asset = ReadAsset(root / rel, path, nullptr, error);
      if (!asset) {
        Error("Fonts/" + rel + ": " + error);
        return;
      }
      if (!writer.Add(path, asset->kind, std::move(asset->bytes), std::move(asset->sprites), &error)) Error(error);
    };
    const std::string fontBundle = host::AppConst::FontName;
    BundleWriter& plain = st.Bundle(fontBundle);
    for (const auto& rel : common) addFont(plain, rel, "Fonts/" + rel);
    for (const std::string& set : sets) {
      BundleWriter& writer = st.Bundle(host::AssetBundleNaming::FontBundleFile(fontBundle, set));
      for (const auto& rel : perSet[set]) addFont(writer, rel, "Fonts/" + rel.substr(set.size() + 1));
      for (const auto& rel : common) addFont(writer, rel, "Fonts/" + rel);
    }
  }

  // A template depends on the bundles of the assets it names.
  for (const auto& t : st.templates) {
    std::vector<std::string> strings;
    CollectStrings(t.tree, strings);
    for (const std::string& s : strings) {
      auto it = st.bundleOfPath.find(Lower(engine::AssetReferencePath(s)));
      if (it != st.bundleOfPath.end() && it->second != t.bundle) st.dependencies[t.bundle].insert(it->second);
    }
  }
  if (stop()) return false;

  {
    std::string error;
    BundleWriter config(kAssetConfigBundle);
    config.AddText("AssetConfig", st.assetConfigText, &error);
    st.bundles.emplace(kAssetConfigBundle, std::move(config));
    BundleWriter lua(kLuaConfigBundle);
    lua.AddText("LuaConfig", Join(std::vector<std::string>(st.scriptBundles.begin(), st.scriptBundles.end()), "\n"),
                &error);
    st.bundles.emplace(kLuaConfigBundle, std::move(lua));
    std::map<std::string, std::vector<std::string>> direct;
    for (const auto& [name, writer] : st.bundles) {
      const auto& deps = st.dependencies[name];
      direct[name] = std::vector<std::string>(deps.begin(), deps.end());
    }
    auto manifest = engine::BundleManifest::FromDirectDependencies(direct);
    BundleWriter index(kManifestBundle);
    std::string text = manifest->ToJson().dump();
    index.Add("AssetBundleManifest", AssetKind::Manifest, std::vector<uint8_t>(text.begin(), text.end()), {}, &error);
    st.bundles.emplace(kManifestBundle, std::move(index));
  }

  // The server tree.
  const fs::path serverDir = mOptions.out / "server";
  const fs::path streamingDir = mOptions.out / "streaming";
  const fs::path bundleDir = serverDir / host::AppConst::OS;
  const fs::path dataDir = serverDir / "data";
  fs::remove_all(serverDir, ec);
  fs::remove_all(streamingDir, ec);
  if (!engine::CreateDirectories(bundleDir) || !engine::CreateDirectories(dataDir) ||
      !engine::CreateDirectories(serverDir / st.version) || !engine::CreateDirectories(streamingDir))
    return Error("cannot create the output folders under " + mOptions.out.string());

  std::vector<std::string> served;  // names under bundleDir
  for (const auto& [name, writer] : st.bundles) {
    std::string error;
    if (!writer.Write(bundleDir / name, &error)) {
      Error(error);
      continue;
    }
    served.push_back(name);
  }
  for (const auto& [name, bytes] : st.plainFiles) {
    if (st.bundles.count(name)) {
      Error("script file " + name + " has the name of a bundle");
      continue;
    }
    if (!engine::WriteFileAtomic(bundleDir / name, bytes)) {
      Error("cannot write " + (bundleDir / name).string());
      continue;
    }
    served.push_back(name);
  }
  std::sort(served.begin(), served.end());
  if (stop()) return false;

  auto tableLine = [](const fs::path& file, const std::string& name) {
    return name + "|" + engine::Md5FileHex(file) + "|" + std::to_string(fs::file_size(file)) + "\n";
  };
  {
    std::string table;
    for (const auto& name : served) table += tableLine(bundleDir / name, name);
    if (!engine::WriteFileAtomic(bundleDir / host::AppConst::VerionName, table))
      return Error("cannot write " + host::AppConst::VerionName);
  }

  // Data/: served beside the bundles and downloaded into the same cache folder.
  {
    const fs::path root = source / "Data";
    std::set<std::string> taken(served.begin(), served.end());
    taken.insert(host::AppConst::VerionName);
    taken.insert(host::AppConst::XVersionName);
    std::string table;
    for (const std::string& rel : ListFiles(root)) {
      if (!IsTableName(rel)) {
        Error("Data/" + rel + ": the name cannot go into a version table");
        continue;
      }
      if (taken.count(rel)) {
        Error("Data/" + rel + " has the name of a file the host keeps beside it in the cache");
        continue;
      }
      if (StartsWith(rel, "lua")) {
        Error("Data/" + rel + ": names beginning with \"lua\" are never fetched by the host");
        continue;
      }
      fs::path target = dataDir / rel;
      engine::CreateDirectories(target.parent_path());
      if (!fs::copy_file(root / rel, target, fs::copy_options::overwrite_existing, ec)) {
        Error("cannot copy Data/" + rel + ": " + ec.message());
        continue;
      }
      table += tableLine(target, rel);
    }
    if (!engine::WriteFileAtomic(dataDir / host::AppConst::XVersionName, table))
      return Error("cannot write " + host::AppConst::XVersionName);
  }

  {
    std::string config;
    for (const auto& [key, value] : st.config) config += key + "#" + value + "\n";
    if (!engine::WriteFileAtomic(serverDir / st.version / "config.txt", config)) return Error("cannot write config.txt");
  }

  // The streaming assets.
  {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto setting = doc.append_child("settings").append_child("setting");
    setting.append_attribute("version") = st.version.c_str();
    setting.append_attribute("server") = st.server.c_str();
    setting.append_attribute("server2") = st.server2.c_str();
    setting.append_attribute("channel") = st.channel.c_str();
    setting.append_attribute("build") = std::to_string(st.build).c_str();
    std::ostringstream xml;
    doc.save(xml, "  ");
    if (!engine::WriteFileAtomic(streamingDir / "Setting.xml", xml.str())) return Error("cannot write Setting.xml");
  }

  {
    std::vector<std::string> lines;
    std::set<std::string> keys;
    if (auto text = engine::ReadAllText(source / "names.txt")) {
      for (const auto& line : SplitLines(*text)) {
        if (line.empty()) continue;
        size_t bar = line.find('|');
        if (bar == std::string::npos || bar == 0 || bar + 1 == line.size()) {
          Error("names.txt: a line is not value|key: " + line);
          continue;
        }
        std::string key = line.substr(bar + 1);
        key = key.substr(0, key.find('|'));
        if (!keys.insert(key).second) {
          Error("names.txt: the key " + key + " is twice in the table");
          continue;
        }
        lines.push_back(line);
      }
    } else {
      mNotes.push_back("no names.txt; assets.txt holds an empty name table");
    }
    std::string plain = Join(lines, "\n");
    std::string key = mOptions.nameKey ? *mOptions.nameKey : std::string(host::build::kNameTablePass);
    auto cipher = host::AesTool::Encrypt(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), key);
    if (!engine::WriteFileAtomic(streamingDir / "assets.txt", cipher)) return Error("cannot write assets.txt");
  }

  // The zip of initial bundles: every served file under a hashed entry name that map.txt
  // turns back into its own; everything but ".txt" files enciphered.
  {
    std::string key = mOptions.bundleKey ? *mOptions.bundleKey : std::string(host::build::kBundleKey);
    auto encryptor = host::AesTool::CreateEncryptor(key);
    std::vector<std::string> map;
    engine::ZipWriter zip;
    const fs::path zipPath = streamingDir / InitialZipName();
    if (!zip.Create(zipPath)) return Error("cannot create " + zipPath.string() + ": " + zip.error());
    zip.SetModificationTime(kFixedEntryTime);
    for (const auto& name : served) {
      std::string entry = engine::Md5Hex(name);
      std::string error;
      auto bytes = engine::ReadAllBytes(bundleDir / name, &error);
      if (!bytes) {
        zip.Discard();
        return Error("cannot read " + name + ": " + error);
      }
      bool ok = EndsWith(name, ".txt") ? zip.AddBytes(entry, *bytes, engine::ZipWriter::Compression::Deflate)
                                       : zip.AddBytes(entry, encryptor->Transform(*bytes), engine::ZipWriter::Compression::Store);
      if (!ok) {
        std::string why = zip.error();
        zip.Discard();
        return Error("cannot add " + name + " to the initial zip: " + why);
      }
      map.push_back(name + "|" + entry);
    }
    if (!zip.Close()) return Error("cannot write " + zipPath.string() + ": " + zip.error());
    if (!engine::WriteFileAtomic(streamingDir / "map.txt", Join(map, "\n"))) return Error("cannot write map.txt");
  }

  mNotes.push_back("packed " + std::to_string(st.bundles.size()) + " bundles for version " + st.version + " at " +
                   mOptions.out.string());
  return mErrors.empty();
}

}  // namespace hostpack
