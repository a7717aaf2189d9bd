// What the drivers share: one engine on a manual clock with its own temporary folders,
// made on first use and kept for the life of the process, and the checks of a driver.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace fuzz_drivers {

class FuzzWorld {
 public:
  static FuzzWorld& Get();
  // Ends what the drivers made, the engine and the folders (a test program's end). The
  // hooks run first, newest first.
  static void Shutdown();
  void AtShutdown(std::function<void()> hook) { mAtShutdown.push_back(std::move(hook)); }

  engine::Engine& eng() { return *mEngine; }
  void Step(int frames = 1);
  // Destroys every root object but the kept ones (the next input starts clean).
  void ClearScene();
  void Keep(engine::SceneObject* object) { mKept.emplace_back(object); }

  std::filesystem::path root;       // everything of this process lives under it
  std::filesystem::path data;       // persistent data
  std::filesystem::path streaming;  // streaming assets
  std::filesystem::path scratch;    // free for a driver; it empties it itself

 private:
  FuzzWorld();
  engine::ManualClock mClock;
  engine::PinnedWallClock mWallClock{1'700'000'000'000};
  std::unique_ptr<engine::Engine> mEngine;
  std::vector<engine::Ref<engine::SceneObject>> mKept;
  std::vector<std::function<void()>> mAtShutdown;
};

// Aborts with the message when a driver's expectation fails: libFuzzer keeps the input.
void CheckThat(bool condition, std::string_view what);

inline std::string_view TextOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
inline std::vector<uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Splits at every occurrence of sep (no part dropped).
std::vector<std::string_view> SplitParts(std::string_view text, std::string_view sep);

// A zip archive in memory with stored (uncompressed) entries, names as given.
std::vector<uint8_t> StoredZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace fuzz_drivers
