/*
 * Brings the client from its settings file to a started game: configuration, extraction of the
 * initial bundles, comparison of two version tables with the cache, downloads, then the start-up
 * notification. Awake starts this as a chain of routines, and a failed configuration or table
 * request waits and tries again. Settings go to AppConst and configuration pairs to Config; the
 * later paths and addresses are built from both, so the order matters. ExitGame and RepairGame
 * load scene 0 and enter the chain again at LoadConfig.
 */
#include "app/game_manager.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <pugixml.hpp>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/config.h"
#include "app/noti_const.h"
#include "app/preload_mediator.h"
#include "app/preload_view.h"
#include "app/thread_manager.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/io/file_util.h"
#include "engine/io/path_safety.h"
#include "engine/io/web_request.h"
#include "lua/lua_manager.h"
#include "managers/asset_manager.h"
#include "managers/layer_manager.h"
#include "managers/util.h"
#include "platform/sdk_adapter.h"

namespace host {

// Progress texts are picked by index, so their order is part of the code: DownloadFiles gets 8 and
// 9 for bundles, 10 and 11 for data. Entries 5, 7, 9 and 11 are prefixes to which an error or a
// file name is added.
const std::array<std::string, 13> GameManager::LANG = {
    "Loading config file",
    "Your client version is too low, please update!",
    "Extracting files",
    "Extract finish",
    "Check game version",
    "Failed to check game version: ",
    "Check config version",
    "Failed to check config version:",
    "Update file",
    "Failed to update: ",
    "Update config",
    "Failed to update: ",
    "Update complete",
};

namespace {

// "?r=" and the wall-clock milliseconds, new for every request.
std::string CacheBust() { return "?r=" + std::to_string(Util::GetTime()); }

// The lambda holds its own shared pointer, so the request stays alive as long as the wait does.
engine::WaitUntil Finished(const std::shared_ptr<engine::WebRequest>& req) {
  return engine::WaitUntil{[req] { return req->isDone(); }};
}

bool Failed(const engine::WebRequest& req) { return req.isNetworkError() || req.isHttpError(); }

// True only when the whole text is one number that fits Int. from_chars takes no leading plus, so
// it is skipped first: "+12" gives 12, while "", "12a" and a value too big for Int give false.
// After "12a" out may already hold 12, so use it only when the result is true.
template <class Int>
bool ParseDecimal(std::string_view text, Int& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

bool IsDigest(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;  // lower case, as MD5File gives
  return true;
}

// A temporary file that an interrupted write left beside its target (".<name>.tmp<pid>-<n>").
bool IsUnfinishedWrite(const std::string& fileName) {
  if (fileName.size() < 2 || fileName[0] != '.') return false;
  // The last ".tmp" counts, so a target whose own name contains one is still recognised. For
  // ".a.ab.tmp120-3" the rest is "120-3": digits with one dash between them. A match at 0 means
  // there is no target name.
  const size_t tmp = fileName.rfind(".tmp");
  if (tmp == std::string::npos || tmp == 0) return false;
  const std::string rest = fileName.substr(tmp + 4);
  const size_t dash = rest.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return false;
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return false;
  return true;
}

// A name as a listing of its folder spells it: no empty, "." or trailing segment.
bool IsPlainName(std::string_view name) {
  // "a/b.ab" passes; "a//b" and "a/" fail on an empty segment. Compare asks the file system about
  // names that fail, because a listing cannot contain them in that spelling.
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == ".") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// Adds the regular files below folder to out, named relative to the folder where the walk began.
// The prefix is empty or ends in a slash. A folder that cannot be opened adds nothing.
void ListInto(const std::string& folder, const std::string& prefix, int depth, GameManager::FileSet& out) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    const std::string_view leaf(entry->d_name);
    if (leaf == "." || leaf == "..") continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      // Links count as what they point at, as a check of the path would.
      struct stat info {};
      const std::string full = folder + "/" + std::string(leaf);
      if (::stat(full.c_str(), &info) != 0) continue;
      type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    // The depth limit ends the walk when a linked folder leads back to one above it. Sockets,
    // devices and the like match neither branch.
    if (type == DT_REG) {
      out.insert(prefix + std::string(leaf));
    } else if (type == DT_DIR && depth < 32) {
      ListInto(folder + "/" + std::string(leaf), prefix + std::string(leaf) + "/", depth + 1, out);
    }
  }
  ::closedir(dir);
}

// Appends each wanted remote name whose cached copy is absent or different. The local table is a
// shortcut: when the file exists and its recorded digest equals the remote one, nothing is hashed.
// Otherwise the file's own MD5 decides, so files stored by an interrupted run, which the old table
// does not know, are not fetched twice. With present null, existence is asked from the disk.
void Compare(const VersionDict& local, const VersionDict& remote, std::vector<std::string>& files,
             const GameManager::FileSet* present) {
  const std::string cache = AppConst::CachePath();
  for (const auto& [name, digest] : remote) {
    if (GameManager::FilterAssetBundle(name)) continue;
    // The name comes from a server and becomes a path below the cache, so it is checked before any
    // file is touched.
    if (!engine::IsSafeRelativePath(name)) {
      Util::LogError("Refused file name in version table: " + name);
      continue;
    }
    bool current = false;
    const bool exists = present && IsPlainName(name) ? present->count(name) != 0 : engine::FileExists(cache + name);
    if (exists) {
      const std::string* known = local.Find(name);
      if (known && *known == digest) {
        current = true;
      } else {
        try {
          current = Util::MD5File(cache + name) == digest;
        } catch (const std::exception& e) {
          // An unreadable cached file is fetched again.
          Util::LogWarning(e.what());
        }
      }
    }
    if (!current) files.push_back(name);
  }
}

}  // namespace

void GameManager::Awake() {
  mViewData = std::make_shared<PreloadViewData>();
  // Shared, because the extraction callback keeps its own copies and may outlive this component.
  mExtractProgress = std::make_shared<std::atomic<float>>(0.0f);
  mExtractFinish = std::make_shared<std::atomic<bool>>(false);
  // A restart loads scene 0 and goes on in OnSceneLoaded, so this object has to survive the load.
  engine::Engine::Get().KeepAcrossLoads(sceneObject());
  mAdapter = SDKAdapter::GetInstance();
  // Started last, since the routines write through mViewData and read through mAdapter.
  StartRoutine(LoadSetting());
}

void GameManager::OnDestroy() {
  if (mSceneListener) engine::Engine::Get().RemoveSceneLoadedListener(mSceneListener);
  Util::Log("GameManager was destroyed");
}

void GameManager::UpdateView(const std::string& label, float progress) {
  mViewData->label = label;
  // Only the upper end is capped: a download bigger than its listed size would pass 1, while the
  // -1 of the build check goes through unchanged.
  mViewData->progress = std::min(1.0f, progress);
  if (facade) facade->SendNotification(NotiConst::UPDATE_PROGRESS, mViewData);
}

// ---------------------------------------------------------------- settings and configuration

engine::Routine GameManager::LoadSetting() {
  const std::string path = AppConst::SettingPath();
  Util::Log("Load Setting File...\n" + path);
  std::vector<uint8_t> bytes;
  // A path with a scheme cannot be opened as a plain file and is read through a request. Both
  // branches leave the whole file in bytes; a failure in either ends the chain without a retry.
  if (path.find("://") != std::string::npos) {
    auto req = engine::WebRequest::Get(path);
    req->Send();
    co_await Finished(req);
    if (Failed(*req)) {
      Util::Log("Failed to Load Setting Xml: " + path + "\n" + req->error());
      co_return;
    }
    bytes = req->data();
  } else {
    std::string error;
    auto read = engine::ReadAllBytes(path, &error);
    if (!read) {
      Util::Log("Failed to Load Setting Xml: " + path + "\n" + error);
      co_return;
    }
    bytes = std::move(*read);
  }
  Util::Log("Read Setting File...");
  if (!ParseSetting(bytes, path)) co_return;
  co_await LoadConfig();
}

// Copies the attributes of each setting element into AppConst; with several elements the last one
// stands. A missing attribute reads as an empty string, which is no build number and fails the
// call. With no element at all the result is true and AppConst keeps its values.
bool GameManager::ParseSetting(const std::vector<uint8_t>& bytes, const std::string& path) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    Util::Log("Failed to Load Setting Xml: " + path + "\n" + parsed.description());
    return false;
  }
  bool haveSetting = false;
  for (const pugi::xpath_node& found : doc.select_nodes("//setting")) {
    pugi::xml_node setting = found.node();
    haveSetting = true;
    AppConst::AppVersion = setting.attribute("version").as_string();
    const bool korean = engine::Engine::Get().app().systemLanguage == engine::SystemLanguage::Korean;
    AppConst::ConfigURI = setting.attribute(korean ? "server2" : "server").as_string();
    AppConst::AppChannel = setting.attribute("channel").as_string();
    int build = 0;
    if (!ParseDecimal(std::string(setting.attribute("build").as_string()), build)) {
      // Without a build number the start cannot compare it with the configuration.
      Util::LogError("Setting Xml has no valid build number: " + path);
      return false;
    }
    AppConst::AppBuild = build;
  }
  if (!haveSetting) Util::LogWarning("Setting Xml has no setting element: " + path);
  return true;
}

engine::Routine GameManager::LoadConfig() {
  const std::string address = AppConst::ConfigPath() + CacheBust();
  Util::Log("Load Config File: " + address);
  UpdateView(LANG[0], 0);
  auto req = engine::WebRequest::Get(address);
  req->Send();
  co_await Finished(req);
  if (Failed(*req)) {
    Util::Log("Failed to Load Config File: " + address + "\n" + req->error());
    req.reset();
    co_await engine::WaitSeconds{3};
    // The retry is a new routine, not a nested await, so repeated failures do not pile up
    // suspended routines.
    StartRoutine(LoadConfig());
    co_return;
  }
  UpdateView(LANG[0], 1);
  const std::string text = req->text();
  Util::Log("Load config finish\n" + text);
  Config::Set(text);
  req.reset();
  // A missing key reads as an empty string, so logging stays on unless LOGGER is "0", while debug
  // and verify stay off unless their value is "1".
  AppConst::IsLogger = Config::Get("LOGGER") != "0";
  AppConst::IsDebug = Config::Get("DEBUG") == "1";
  AppConst::IsVerify = Config::Get("VERIFY") == "1";
  // This mode goes straight to completion, past the build check, the extraction and both version
  // tables.
  if (AppConst::IsVerify) {
    UpdateComplete();
    co_return;
  }
  int lowest = 0;
  // With BUILD 12 and AppBuild 11 the chain stops here with the message showing. A missing or
  // malformed BUILD lets the start go on.
  if (ParseDecimal(Config::Get("BUILD"), lowest) && AppConst::AppBuild < lowest) {
    UpdateView(LANG[1], -1);
    co_return;
  }
  if (Config::Get("ASSET").empty()) {
    // Without the bundle address nothing can be checked: an error page served as a
    // success. The configuration is fetched again, as after a failed request.
    Util::Log("Failed to Load Config File: " + address + "\nno ASSET address in the configuration");
    co_await engine::WaitSeconds{3};
    StartRoutine(LoadConfig());
    co_return;
  }
  co_await ExtractFile();
}

// ---------------------------------------------------------------- extraction

engine::Routine GameManager::ExtractFile() {
  engine::Engine& eng = engine::Engine::Get();
  // Extraction is done once per app version. The entry is written below only after the finish
  // event, so a run that stops midway extracts again.
  if (eng.prefs().GetString("Version") == AppConst::AppVersion) {
    co_await CheckVersion();
    co_return;
  }
  const double started = eng.realtimeSinceStartup();
  UpdateView(LANG[2], 0);
  if (engine::DirectoryExists(AppConst::CachePath())) RemoveUnfinishedWrites(AppConst::CachePath());
  std::string zipPath = AppConst::ABZipPath();
  const std::string streaming = eng.app().streamingAssetsPath + "/";
  // Cuts the folder off the full path, leaving "assets.fenwick" for the event.
  for (size_t at = zipPath.find(streaming); at != std::string::npos; at = zipPath.find(streaming, at))
    zipPath.erase(at, streaming.size());
  ThreadEvent ev{"ExtractStream", {zipPath, AppConst::CachePath()}};
  // Both are reset before the event is queued. Done afterwards, this could wipe out a finish
  // already reported, and the loop below would wait for ever.
  mExtractProgress->store(0);
  mExtractFinish->store(false);
  ThreadManager* threads = facade ? facade->GetManager<ThreadManager>() : nullptr;
  if (!threads) {
    // Only a restart can get here without the worker; the version check then fetches
    // what the zip would have given.
    Util::LogWarning("No thread manager to extract the initial bundles; checking versions instead");
    co_await CheckVersion();
    co_return;
  }
  threads->AddEvent(std::move(ev), [progress = mExtractProgress, finish = mExtractFinish](const NotiData& data) {
    if (data.evName == "ExtractUpdate") {
      if (auto* p = std::any_cast<float>(&data.evParam)) progress->store(*p);
    } else if (data.evName == "ExtractFinish") {
      finish->store(true);
    }
  });
  // The callback only stores into the two atomics; the view is updated here, once a frame.
  while (!mExtractFinish->load()) {
    UpdateView(LANG[2], mExtractProgress->load());
    co_await engine::EndOfFrame{};
  }
  eng.prefs().SetString("Version", AppConst::AppVersion);
  const auto elapsed = static_cast<int64_t>((eng.realtimeSinceStartup() - started) * 1000);
  Util::Log("TIME COUNT:" + std::to_string(elapsed));
  Util::Log("Extract zip file finish.");
  UpdateView(LANG[3], 1);
  co_await CheckVersion();
}

// ---------------------------------------------------------------- version tables

std::string GameManager::CheckVersionTable(const std::string& content, bool needsLines) {
  // The result is empty for a usable table, otherwise the reason for refusing it. Text without a
  // single entry is refused with its first line quoted. When there are only blank lines or
  // nothing, needsLines decides: CheckVersion accepts an empty data table but not an empty bundle
  // table.
  bool anyEntry = false;
  std::string_view firstLine;
  std::string_view rest(content);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    if (firstLine.empty()) firstLine = line.substr(0, 80);
    const size_t bar = line.find('|');
    // A line with a name only adds nothing, but a digest must be one.
    if (bar == std::string_view::npos) continue;
    std::string_view digest = line.substr(bar + 1);
    // Cuts off the size and later fields, so the digest of "ui.ab|d|2048" is "d".
    digest = digest.substr(0, digest.find('|'));
    if (bar == 0 || !IsDigest(digest)) return "not a version table: \"" + std::string(line.substr(0, 80)) + "\"";
    anyEntry = true;
  }
  if (!anyEntry && !firstLine.empty()) return "not a version table: \"" + std::string(firstLine) + "\"";
  if (!anyEntry && needsLines) return "the version table is empty";
  return {};
}

void GameManager::RemoveUnfinishedWrites(const std::string& folder) {
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(folder, ec), end;
  // Paths are collected first and deleted after the walk, because it is unspecified whether a
  // running directory iterator notices removals.
  std::vector<std::filesystem::path> found;
  for (; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsUnfinishedWrite(it->path().filename().string())) found.push_back(it->path());
  for (const auto& path : found) {
    Util::Log("Remove unfinished file: " + path.string());
    engine::DeleteFile(path);
  }
}

// Adds to what dict and size already hold. "ui.ab|d|2048" stores digest "d" and size 2048,
// "ui.ab|d" only the digest, and a name without a bar nothing. A bad size keeps the digest, so the
// file is still compared but adds nothing to the download total.
void GameManager::DecodeVersionFile(const std::string& content, VersionDict& dict, VersionSizes& size) {
  if (content.empty()) return;
  dict.reserve(dict.size() + static_cast<size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
  std::string_view rest(content);
  for (bool more = true; more;) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Set before the line is handled, so each continue below still ends the loop on the last line,
    // with or without a closing newline.
    more = end != std::string_view::npos;
    if (more) rest.remove_prefix(end + 1);
    // Fields 1 to 3 of the line; later ones are ignored.
    const size_t bar1 = line.find('|');
    std::string_view name = line.substr(0, bar1);
    if (dict.Contains(name)) {
      // The first line of a name is kept.
      Util::Log("Same key name:" + std::string(name));
      continue;
    }
    if (bar1 == std::string_view::npos) continue;
    std::string_view tail = line.substr(bar1 + 1);
    const size_t bar2 = tail.find('|');
    dict.Add(name, std::string(tail.substr(0, bar2)));
    if (bar2 == std::string_view::npos) continue;
    tail.remove_prefix(bar2 + 1);
    uint64_t bytes = 0;
    if (ParseDecimal(tail.substr(0, tail.find('|')), bytes))
      size.Add(name, bytes);
    else
      Util::LogWarning("Bad size in version table: " + std::string(line));
  }
}

// True for script bundles this process does not use. On 64 bits "lua32/a.ab" is filtered and
// "lua64/a.ab" kept. "luaconfig.ab" and names not starting with "lua" pass on both widths; a name
// like "lua.ab" is filtered on both.
bool GameManager::FilterAssetBundle(const std::string& abname) {
  const std::string own = AppConst::Is32Bit() ? "lua32" : "lua64";
  return abname.rfind("lua", 0) == 0 && abname != "luaconfig.ab" && abname.rfind(own, 0) != 0;
}

void GameManager::CompareVersionFile(const VersionDict& local, const VersionDict&, const VersionDict& remote,
                                     std::vector<std::string>& files, const FileSet* present) {
  Compare(local, remote, files, present);
}

void GameManager::CompareDataVersionFile(const VersionDict& local, const VersionDict& remote,
                                         std::vector<std::string>& files, const FileSet* present) {
  Compare(local, remote, files, present);
}

GameManager::FileSet GameManager::ListFiles(const std::string& folder) {
  FileSet out;
  // ListInto adds its own slashes, so trailing ones go; a lone "/" stays.
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  ListInto(root, "", 0, out);
  return out;
}

// The tables live in this routine's frame through the waits, so DownloadFiles can point into them.
// No file is downloaded until both remote tables have arrived and passed their check.
engine::Routine GameManager::CheckVersion() {
  // A failed table request starts the whole check again after 3 seconds.
  for (;;) {
    UpdateView(LANG[4], 1);
    const std::string cache = AppConst::CachePath();
    VersionDict local;
    VersionSizes localSizes;
    const std::string localPath = cache + AppConst::VerionName;
    if (engine::FileExists(localPath))
      DecodeVersionFile(mAdapter->LoadAssetText(localPath), local, localSizes);
    else if (!engine::DirectoryExists(cache))
      engine::CreateDirectories(cache);

    const std::string address = AppConst::AssetBundleURI() + AppConst::VerionName + CacheBust();
    Util::Log("check game version: " + address);
    auto req = engine::WebRequest::Get(address);
    req->Send();
    co_await Finished(req);
    if (Failed(*req)) {
      Util::Log("Failed to load version file: " + address + "\n" + req->error());
      UpdateView(LANG[5] + req->error(), 0);
      req.reset();
      co_await engine::WaitSeconds{3};
      continue;
    }
    // Kept as text, because exactly this is written to the cache once the bundles are in.
    const std::string remoteText = req->text();
    req.reset();
    // An error page or an empty answer served as a success would be cached as the table.
    if (std::string wrong = CheckVersionTable(remoteText, true); !wrong.empty()) {
      Util::Log("Failed to load version file: " + address + "\n" + wrong);
      UpdateView(LANG[5] + wrong, 0);
      co_await engine::WaitSeconds{3};
      continue;
    }
    VersionDict remote;
    VersionSizes remoteSizes;
    DecodeVersionFile(remoteText, remote, remoteSizes);
    std::vector<std::string> gameFiles;
    // One listing of the cache answers which files exist, for both tables.
    const FileSet present = ListFiles(cache);
    CompareVersionFile(local, {}, remote, gameFiles, &present);

    UpdateView(LANG[6], 1);
    VersionDict localData;
    VersionSizes localDataSizes;
    const std::string localDataPath = cache + AppConst::XVersionName;
    if (engine::FileExists(localDataPath))
      DecodeVersionFile(mAdapter->LoadAssetText(localDataPath), localData, localDataSizes);
    const std::string dataAddress = AppConst::DataURI() + AppConst::XVersionName + CacheBust();
    Util::Log("check data version: " + dataAddress);
    auto dataReq = engine::WebRequest::Get(dataAddress);
    dataReq->Send();
    co_await Finished(dataReq);
    if (Failed(*dataReq)) {
      UpdateView(LANG[7] + dataReq->error(), 0);
      Util::Log("Failed to load data version file: " + dataAddress + "\n" + dataReq->error());
      dataReq.reset();
      co_await engine::WaitSeconds{3};
      continue;
    }
    const std::string remoteDataText = dataReq->text();
    dataReq.reset();
    if (std::string wrong = CheckVersionTable(remoteDataText, false); !wrong.empty()) {
      UpdateView(LANG[7] + wrong, 0);
      Util::Log("Failed to load data version file: " + dataAddress + "\n" + wrong);
      co_await engine::WaitSeconds{3};
      continue;
    }
    VersionDict remoteData;
    VersionSizes remoteDataSizes;
    DecodeVersionFile(remoteDataText, remoteData, remoteDataSizes);
    std::vector<std::string> dataFiles;
    // The listing made before the data request is still good here, as this routine has downloaded
    // nothing since.
    CompareDataVersionFile(localData, remoteData, dataFiles, &present);

    if (gameFiles.empty() && dataFiles.empty()) {
      UpdateComplete();
      co_return;
    }
    // A name without a listed size adds nothing, so the sum can be lower than what is really
    // fetched.
    totalBytes = 0;
    for (const auto& name : gameFiles)
      if (const uint64_t* s = remoteSizes.Find(name)) totalBytes += *s;
    for (const auto& name : dataFiles)
      if (const uint64_t* s = remoteDataSizes.Find(name)) totalBytes += *s;
    Util::Log("Total Download Bytes: " + std::to_string(totalBytes / 1024) + " KB...");
    downloadBytes = 0;
    // A run stopped while writing leaves temporary files; they go before new ones come.
    RemoveUnfinishedWrites(cache);

    // Each table is written only after its files. A run that stops earlier keeps the old table,
    // and the next comparison recognises the finished files by their MD5. Saving the bundle table
    // before the data files begin means a stop among those does not cost the bundle table.
    co_await DownloadFiles(gameFiles, AppConst::AssetBundleURI(), &remote, 8, 9);
    std::string error;
    if (!engine::WriteFileAtomic(cache + AppConst::VerionName, remoteText, &error))
      Util::LogError("Cannot write " + cache + AppConst::VerionName + ": " + error);
    co_await DownloadFiles(dataFiles, AppConst::DataURI(), &remoteData, 10, 11);
    if (!engine::WriteFileAtomic(cache + AppConst::XVersionName, remoteDataText, &error))
      Util::LogError("Cannot write " + cache + AppConst::XVersionName + ": " + error);
    UpdateComplete();
    co_return;
  }
}

// files and baseUri are taken by value so that they live in this routine's frame. digests is only
// borrowed and must last until the routine ends. A failing file is tried again without limit, so
// the routine returns only when each file has succeeded.
engine::Routine GameManager::DownloadFiles(std::vector<std::string> files, std::string baseUri,
                                           const VersionDict* digests, int label, int failLabel) {
  const std::string cache = AppConst::CachePath();
  for (const std::string& name : files) {
    for (;;) {
      const std::string address = baseUri + name + CacheBust();
      const std::string target = cache + name;
      Util::Log("Update file: " + address);
      engine::CreateDirectories(std::filesystem::path(target).parent_path());
      auto req = engine::WebRequest::Download(address, target);
      // A downloaded bundle may carry scripts: it is kept only when it matches its table digest.
      if (const std::string* digest = digests ? digests->Find(name) : nullptr) req->SetExpectedMd5(*digest);
      req->Send();
      for (;;) {
        // With 1000 bytes finished, 500 in progress and a total of 3000 this gives 0.5. The
        // division is done in double because float cannot hold large byte counts exactly.
        const float progress =
            totalBytes ? static_cast<float>(static_cast<double>(downloadBytes + req->downloadedBytes()) /
                                            static_cast<double>(totalBytes))
                       : 0.0f;
        UpdateView(LANG[label], progress);
        // Tested after the view update, so a request that ends at once still shows its progress
        // and costs no extra frame.
        if (req->isDone()) break;
        co_await engine::NextFrame{};
      }
      if (Failed(*req)) {
        Util::Log("Failed to load '" + address + "'.\n" + req->error());
        UpdateView(LANG[failLabel] + name, 0);
        co_await engine::WaitSeconds{2};
        continue;
      }
      // Counted only on success, so the bytes of a failed try drop out of the progress again.
      downloadBytes += req->downloadedBytes();
      break;
    }
  }
}

// ---------------------------------------------------------------- completion, restart, repair

void GameManager::UpdateComplete() {
  Util::Log("Check version finish...");
  Util::CollectGarbage();
  UpdateView(LANG[12], 1);
  if (facade) {
    // The manager is forgotten at once, which is why ExtractFile allows for its absence after a
    // restart. The start-up notification goes last, when the update work is over.
    facade->RemoveManager<ThreadManager>();
    facade->SendNotification(NotiConst::STARTUP);
  }
}

void GameManager::ExitGame() {
  Util::Log("Exit Game...");
  engine::Engine& eng = engine::Engine::Get();
  // A second call before the scene has loaded replaces the listener, so the game is not restarted
  // twice.
  if (mSceneListener) eng.RemoveSceneLoadedListener(mSceneListener);
  // The engine keeps the lambda, so it holds a Ref, which reads null once the manager is gone, and
  // not a bare this.
  engine::Ref<GameManager> self(this);
  mSceneListener = eng.AddSceneLoadedListener([self](int scene) {
    if (GameManager* gm = self.Get()) gm->OnSceneLoaded(scene);
  });
  eng.LoadScene(0);
}

void GameManager::OnSceneLoaded(int) {
  // Runs once: later scene loads must not restart the game. Zero marks that no listener is set for
  // OnDestroy and ExitGame.
  engine::Engine::Get().RemoveSceneLoadedListener(mSceneListener);
  mSceneListener = 0;
  StartRoutine(RestartGame());
}

engine::Routine GameManager::RestartGame() {
  if (LuaManager* lua = facade->GetManager<LuaManager>()) co_await lua->Restart();
  // The layers are initialised before their UI root is used as the parent of the new preload view.
  // The view gets its mediator before LoadConfig sends progress again.
  LayerManager* layers = facade->GetManager<LayerManager>();
  if (layers) layers->Initialize();
  co_await engine::NextFrame{};
  if (layers && layers->UIRoot()) {
    if (const engine::Template* tpl = engine::Resources::LoadTemplate("PreloadView")) {
      if (auto* view = Util::AddChild<PreloadView>(layers->UIRoot(), tpl))
        facade->RegisterMediator(std::make_shared<PreloadMediator>(view));
    }
  }
  co_await engine::NextFrame{};
  if (AssetManager* assets = facade->GetManager<AssetManager>()) assets->UnloadAllAssetBundle(true);
  co_await engine::NextFrame{};
  Util::CollectGarbage();
  co_await engine::NextFrame{};
  // LoadSetting is not repeated, so the version, channel and server address in AppConst stay as
  // first read.
  co_await LoadConfig();
}

// Without the local tables CheckVersion has no recorded digests and hashes each cached file it
// wants against the remote table: damaged files are fetched again, good ones stay. The "Version"
// entry is untouched, so this alone does not bring on a new extraction.
void GameManager::RepairGame() {
  Util::Log("Repair Game...");
  const std::string cache = AppConst::CachePath();
  for (const std::string& name : {AppConst::VerionName, AppConst::XVersionName})
    if (engine::FileExists(cache + name)) engine::DeleteFile(cache + name);
  ExitGame();
}

}  // namespace host
