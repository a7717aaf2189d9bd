/*
 * Routes an asset name to one of three places: an absolute name goes straight to the file system,
 * a relative one to the folder or the package zip that Initialize chose. Initialize has to run
 * first, since it fills the folder, entry prefix and zip reader that the lookups share. Relative
 * names must pass IsSafeRelativePath before they are joined to the folder or prefix.
 */
#include "engine/core/streaming_assets.h"

#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/path_safety.h"
#include "engine/io/zip_archive.h"

namespace engine {

StreamingAssets::StreamingAssets() = default;
StreamingAssets::~StreamingAssets() = default;

void StreamingAssets::Initialize(const std::string& path) {
  mInitialized = true;
  // A repeated call starts over: the old reader and prefix are dropped, so switching to a plain
  // folder leaves no zip in use.
  mZip.reset();
  mFolder = path;
  mZipPrefix.clear();
  size_t scheme = path.find("://");
  if (scheme == std::string::npos) return;
  // "jar:file:///data/app/game.apk!/assets": the package file, then the folder inside it.
  std::string rest = path.substr(scheme + 3);
  size_t bang = rest.find('!');
  std::string package = bang == std::string::npos ? rest : rest.substr(0, bang);
  mZipPrefix = bang == std::string::npos ? "" : rest.substr(bang + 1);
  while (!mZipPrefix.empty() && mZipPrefix.front() == '/') mZipPrefix.erase(0, 1);
  // For the path above, "/assets" has become "assets" and now "assets/", so the name "a.json"
  // looks up the entry "assets/a.json".
  if (!mZipPrefix.empty() && mZipPrefix.back() != '/') mZipPrefix += '/';
  mZip = std::make_unique<ZipReader>();
  if (!mZip->Open(package)) {
    Log::Error("Cannot open the package of the streaming assets: " + mZip->error());
    mZip.reset();
  }
}

namespace {
// A full path lies outside the package: the host's own files, served from the file system.
bool IsAbsolute(const std::string& name) { return !name.empty() && name.front() == '/'; }
}  // namespace

bool StreamingAssets::Exists(const std::string& name) const {
  if (IsAbsolute(name)) return FileExists(name);
  if (!IsSafeRelativePath(name)) return false;
  if (mZip) return mZip->IndexOf(mZipPrefix + name).has_value();
  return FileExists(mFolder + "/" + name);
}

std::optional<std::vector<uint8_t>> StreamingAssets::ReadAllBytes(const std::string& name) const {
  if (IsAbsolute(name)) return engine::ReadAllBytes(name);
  if (!IsSafeRelativePath(name)) {
    Log::Error("Refused streaming asset name: " + name);
    return std::nullopt;
  }
  if (mFolder.find("://") != std::string::npos) {
    // A package that failed to open leaves mZip null, and the read ends here instead of trying the
    // "://" path as a folder.
    if (!mZip) return std::nullopt;
    return mZip->Read(mZipPrefix + name);
  }
  return engine::ReadAllBytes(mFolder + "/" + name);
}

std::optional<std::string> StreamingAssets::ReadAllText(const std::string& name) const {
  auto bytes = ReadAllBytes(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
