// Drivers of the line-based readers: the configuration, version tables, the name table,
// "map.txt", the asset config and the settings XML.
#include <fstream>
#include <set>
#include <string>

#include "app/aes_tool.h"
#include "app/app_const.h"
#include "app/config.h"
#include "app/game_manager.h"
#include "app/mix_helper.h"
#include "app/name_map.h"
#include "engine/core/streaming_assets.h"
#include "engine/io/aes.h"
#include "engine/io/path_safety.h"
#include "fuzz_regressions/fuzz_drivers.h"
#include "fuzz_regressions/fuzz_world.h"
#include "host/build_settings.h"
#include "managers/asset_bundle_naming.h"

namespace fuzz_drivers {

namespace {
// Looks for a space or a line feed and nothing else, so a tab or a carriage return inside a key or
// value does not count as a blank here.
bool HasBlank(const std::string& s) { return s.find_first_of(" \n") != std::string::npos; }
}  // namespace

// Config::dict is static and outlives the call, so the checks read it directly after Set. The last
// Set with an empty text tests replacement and also leaves the map empty for the next input.
int ConfigSet(const uint8_t* data, size_t size) {
  const std::string_view text = TextOf(data, size);
  host::Config::Set(text);
  for (const auto& [key, value] : host::Config::dict) {
    CheckThat(!HasBlank(key) && !HasBlank(value), "Config keeps a blank or a line feed");
    CheckThat(key.find('#') == std::string::npos && value.find('#') == std::string::npos, "Config keeps a #");
    CheckThat(host::Config::Has(key) && host::Config::Get(key) == value, "Config::Get disagrees with the map");
  }
  // Set replaces, it does not add.
  host::Config::Set("");
  CheckThat(host::Config::dict.empty(), "Config::Set(\"\") keeps pairs");
  return 0;
}

int VersionFile(const uint8_t* data, size_t size) {
  const std::string content(TextOf(data, size));
  host::VersionDict dict;
  host::VersionSizes sizes;
  host::GameManager::DecodeVersionFile(content, dict, sizes);
  // The two tables must agree on names: a size may be absent for a name that has a digest, but a
  // size whose name is not in dict aborts.
  for (const auto& [name, bytes] : sizes) CheckThat(dict.Contains(name), "a size without a digest");
  for (const auto& [name, digest] : dict) {
    CheckThat(name.find('\n') == std::string::npos && name.find('|') == std::string::npos, "bad name kept");
    CheckThat(digest.find('|') == std::string::npos, "bad digest kept");
  }
  // An empty result means the table was accepted. The same content is judged with both flag
  // values: if the call with true complains, the call with false must complain as well, unless the
  // complaint is the emptiness message. So "the version table is empty" paired with "" passes,
  // while another message paired with "" aborts.
  const std::string wrong = host::GameManager::CheckVersionTable(content, true);
  const std::string wrongToo = host::GameManager::CheckVersionTable(content, false);
  CheckThat(wrong.empty() || !wrongToo.empty() || wrong == "the version table is empty",
            "CheckVersionTable is stricter only about emptiness");
  // The comparison walks the remote table against an empty local one: unsafe names are
  // refused there, never joined to the cache folder.
  FuzzWorld::Get();
  std::vector<std::string> files;
  host::GameManager::CompareDataVersionFile({}, dict, files);
  for (const auto& name : files) CheckThat(engine::IsSafeRelativePath(name), "an unsafe name to download");
  return 0;
}

namespace {
// Writes the streaming asset "assets.txt" and loads the name table from it, leaving the
// host's table as it was.
void LoadNameTable(const std::vector<uint8_t>& fileBytes) {
  FuzzWorld& world = FuzzWorld::Get();
  {
    // The inner scope closes the stream, and so flushes it, before Initialize reads the file;
    // trunc drops what the previous input left in it.
    std::ofstream out(world.streaming / host::MixHelper::kFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(fileBytes.data()), static_cast<std::streamsize>(fileBytes.size()));
  }
  world.eng().streamingAssets().Initialize(world.streaming.string());
  // nameMap is static, so a copy is taken before Initialize changes it and moved back after the
  // try block. A CryptoError skips the checks but still reaches the restore; another exception
  // type leaves the driver.
  auto saved = host::MixHelper::nameMap;
  try {
    host::MixHelper::Initialize();
    for (const auto& [key, value] : host::MixHelper::nameMap) {
      CheckThat(key.find('\n') == std::string::npos && value.find('\n') == std::string::npos, "a line feed in a name");
      CheckThat(key.find('|') == std::string::npos && value.find('|') == std::string::npos, "a bar in a name");
      // Looking a key up through GetValue must give the same value as walking the map, so lookup
      // and storage are compared for each pair.
      CheckThat(host::MixHelper::GetValue(key) == value, "GetValue disagrees with the table");
    }
  } catch (const engine::CryptoError&) {
  }
  host::MixHelper::nameMap = std::move(saved);
}
}  // namespace

int NameTable(const uint8_t* data, size_t size) {
  // The plain table, enciphered as the packer does: every input must decipher.
  std::vector<uint8_t> cipher = host::AesTool::Encrypt(std::span<const uint8_t>(data, size), host::build::kNameTablePass);
  LoadNameTable(cipher);
  return 0;
}

// The input is taken as the cipher text itself, so this target reaches the deciphering failures:
// 15 bytes, for example, are not whole AES blocks.
int NameTableCipher(const uint8_t* data, size_t size) {
  LoadNameTable(std::vector<uint8_t>(data, data + size));
  return 0;
}

// A bar or a line feed left in either half would mean that a separator of the table leaked into a
// name. The parser works on text in memory, so no FuzzWorld is made here; ZipExtract feeds the
// same parser.
int NameMap(const uint8_t* data, size_t size) {
  host::Zip::NameMap map = host::ParseNameMap(TextOf(data, size));
  for (const auto& [entry, written] : map) {
    CheckThat(entry.find('\n') == std::string::npos && written.find('\n') == std::string::npos, "a line feed in a name");
    CheckThat(entry.find('|') == std::string::npos && written.find('|') == std::string::npos, "a bar in a name");
  }
  return 0;
}

int AssetConfig(const uint8_t* data, size_t size) {
  const std::string_view text = TextOf(data, size);
  host::AssetConfigParse parsed = host::AssetBundleNaming::ParseConfig(text);
  for (const auto& [key, kind] : parsed.config) CheckThat(kind >= 1 && kind <= 4, "a packing kind out of range");
  // Every line of the input is also a path asked of the rule.
  for (std::string_view path : SplitParts(text, "\n")) {
    // The result is optional: a path that gets no bundle name is accepted, and the checks below
    // apply to a name that was given.
    auto name = host::AssetBundleNaming::BundleName(parsed.config, path);
    if (name) {
      // The size must exceed 3 so that something stands before the suffix: "x.ab" passes with 4
      // characters, a bare ".ab" does not.
      CheckThat(name->size() > 3 && name->compare(name->size() - 3, 3, ".ab") == 0, "a bundle name without .ab");
      for (char c : *name) CheckThat(!(c >= 'A' && c <= 'Z'), "a bundle name not lower-cased");
      (void)host::AssetBundleNaming::FontBundleFile(*name, path.substr(0, 4));
    }
  }
  return 0;
}

// ParseSetting may change the static AppConst values, so the four are copied first and written
// back afterwards; without that, one input would change the state the next one starts from. A new
// AppConst value set by the parser needs the same treatment.
int SettingXml(const uint8_t* data, size_t size) {
  FuzzWorld::Get();
  const std::string version = host::AppConst::AppVersion;
  const std::string uri = host::AppConst::ConfigURI;
  const std::string channel = host::AppConst::AppChannel;
  const int build = host::AppConst::AppBuild;
  (void)host::GameManager::ParseSetting(std::vector<uint8_t>(data, data + size), "Setting.xml");
  host::AppConst::AppVersion = version;
  host::AppConst::ConfigURI = uri;
  host::AppConst::AppChannel = channel;
  host::AppConst::AppBuild = build;
  return 0;
}

}  // namespace fuzz_drivers
