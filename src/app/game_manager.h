// The update manager: from its creation it drives the road from the packaged settings to
// the "Startup" notification: settings, configuration, first-run extraction, version
// check and downloads, completion. It also restarts and repairs the game.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/manager.h"
#include "app/preload_view_data.h"
#include "app/version_table.h"
#include "engine/core/routine.h"

namespace host {

class SDKAdapter;

class GameManager final : public Manager {
 public:
  static constexpr const char* kTypeName = "GameManager";
  const char* TypeName() const override { return kTypeName; }

  static const std::array<std::string, 13> LANG;

  void UpdateView(const std::string& label, float progress);

  engine::Routine LoadSetting();
  engine::Routine LoadConfig();
  engine::Routine ExtractFile();
  engine::Routine CheckVersion();
  engine::Routine RestartGame();
  void UpdateComplete();
  void ExitGame();
  void RepairGame();

  // Reads the settings XML into AppConst (version, server address for the system language,
  // channel, build). False, with the reason logged, for bytes that are not XML or a setting
  // without a valid build number: the start goes no further then.
  static bool ParseSetting(const std::vector<uint8_t>& bytes, const std::string& path);
  static void DecodeVersionFile(const std::string& content, VersionDict& dict, VersionSizes& size);
  static bool FilterAssetBundle(const std::string& abname);
  // Names of the regular files under a folder, relative to it ("a/b.ab").
  using FileSet = std::unordered_set<std::string>;
  static FileSet ListFiles(const std::string& folder);
  // `present`, when given, is a listing of the cache that answers which files exist;
  // without it each file is looked up.
  static void CompareVersionFile(const VersionDict& local, const VersionDict& assets, const VersionDict& remote,
                                 std::vector<std::string>& files, const FileSet* present = nullptr);
  static void CompareDataVersionFile(const VersionDict& local, const VersionDict& remote,
                                     std::vector<std::string>& files, const FileSet* present = nullptr);

  // Empty when `content` is a version table (lines of name, 32-digit digest and optional
  // size); else what is wrong with it. `needsLines`: an empty table is wrong too.
  static std::string CheckVersionTable(const std::string& content, bool needsLines);
  // Deletes the temporary files that interrupted writes left under folder.
  static void RemoveUnfinishedWrites(const std::string& folder);

  const PreloadViewData& viewData() const { return *mViewData; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Fetches every name of files from baseUri into the cache, one bar over both lists.
  engine::Routine DownloadFiles(std::vector<std::string> files, std::string baseUri, const VersionDict* digests,
                                int label, int failLabel);
  void OnSceneLoaded(int scene);

  std::shared_ptr<PreloadViewData> mViewData;
  SDKAdapter* mAdapter = nullptr;
  uint64_t totalBytes = 0;
  uint64_t downloadBytes = 0;
  int mSceneListener = 0;
  // Written by the extraction worker, read here once per frame.
  std::shared_ptr<std::atomic<float>> mExtractProgress;
  std::shared_ptr<std::atomic<bool>> mExtractFinish;
};

}  // namespace host
