// The whole start-up road in one process: a game source folder packed by hostpack, its
// server folder served by hostserve on an ephemeral loopback port, and "processes" of the
// host (an engine on a manual clock over the same data folder) started and stopped at will.
// Frames are stepped with the manual clock; network I/O is waited on, never slept for.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/facade/mediator.h"
#include "serve/server.h"

namespace startup_test {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;

struct Progress {
  std::string label;
  float progress = 0;
  bool operator==(const Progress&) const = default;
};
void PrintTo(const Progress& p, std::ostream* os);

// Log lines with the game time at which they were written.
class TimedLog {
 public:
  struct Line {
    double time;
    engine::LogLevel level;
    std::string text;
  };
  TimedLog();
  ~TimedLog();
  TimedLog(const TimedLog&) = delete;
  TimedLog& operator=(const TimedLog&) = delete;

  std::vector<Line> lines() const;
  // Lines that begin with `prefix`, in order.
  std::vector<Line> Starting(const std::string& prefix) const;
  int Count(const std::string& prefix) const { return static_cast<int>(Starting(prefix).size()); }
  bool Has(const std::string& text) const;
  std::vector<std::string> Errors() const;
  void Clear();

 private:
  int mSink;
  mutable std::mutex mMutex;
  std::vector<Line> mLines;
};

// Records every "UpdateProgress" report of the update manager.
class ProgressProbe final : public engine::Mediator {
 public:
  static constexpr const char* NAME = "RoadProgressProbe";
  explicit ProgressProbe(std::vector<Progress>* out) : Mediator(NAME), mOut(out) {}
  std::vector<std::string> ListNotificationInterests() const override;
  void HandleNotification(const engine::Notification& notification) override;

 private:
  std::vector<Progress>* mOut;
};

class RoadTest : public ::testing::Test {
 protected:
  RoadTest();
  ~RoadTest() override;

  // --- the game's source and its packing
  void WriteSource(const std::string& relative, const std::string& text);
  void RemoveSource(const std::string& relative);
  // main.lua: "main" records `tag` in the global "mainTag".
  void SetMainScript(const std::string& tag);
  // game.json with this version, build and configuration (ASSET is added by hostpack).
  void SetGame(const std::string& version, int build, const std::map<std::string, std::string>& config = {});
  // Packs the source into pack/streaming and pack/server; fails the test on errors.
  void Pack();

  // Files of the server folder (relative to pack/server).
  std::string ServerText(const std::string& relative) const;
  void WriteServer(const std::string& relative, const std::string& text);
  // Adds a file to a served folder ("android" or "data") and its line to that folder's
  // table; returns the line.
  std::string PublishFile(const std::string& folder, const std::string& name, const std::string& bytes);
  static std::string TableLine(const std::string& name, const std::string& bytes);

  // --- processes of the host
  void StartProcess();
  void StopProcess();
  bool running() const { return mEngine != nullptr; }
  engine::Engine& eng() { return *mEngine; }
  host::GameManager* gameManager() const;

  // Steps frames until `done` holds (true) or `maxFrames` pass (false), waiting on
  // network I/O between frames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000);
  // Steps frames for `seconds` of game time.
  void RunFor(double seconds);
  // The road's end: "App Startup..." logged `count` times in total.
  bool RunUntilStartup(int count = 1, int maxFrames = 4000);
  // The "mainTag" global of the running scripts, or empty.
  std::string MainTag() const;

  // --- the cache
  std::string CachePath() const;  // of the version last set with SetGame
  std::optional<std::string> CacheText(const std::string& relative) const;
  // Every file under the cache folder, relative, sorted.
  std::vector<std::string> CacheFiles() const;
  // The cache holds exactly the served tables and the files they list (less the other
  // width's scripts), each with its listed MD5, and nothing else.
  void ExpectCacheMatchesServer() const;
  // Requests the server saw for a path (query ignored).
  size_t Requests(const std::string& path) const { return server.RequestCount(path); }
  // Paths of file requests (not the configuration or tables) in order.
  std::vector<std::string> FileRequests() const;

  fs::path tempDir, gameDir, packDir, dataDir;
  std::string version = "1.0.0";
  hostserve::Server server;
  TimedLog log;
  std::vector<Progress> progress;

 private:
  engine::ManualClock mClock;
  std::unique_ptr<engine::Engine> mEngine;
};

}  // namespace startup_test
