/*
 * Holds the one world the drivers share, and the helpers that split inputs and build zip archives
 * for them. The first Get makes temporary folders and an engine running on clocks the world owns,
 * and later calls return the same object. Shutdown takes it apart in a fixed order; a process that
 * ends without it still removes its folders through an exit handler. A failed CheckThat aborts the
 * process, so neither of these runs then.
 */
#include "fuzz_regressions/fuzz_world.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "fuzz_regressions/fuzz_drivers.h"

namespace fuzz_drivers {

namespace {
// Never destroyed by static destruction: libFuzzer may exit from inside an input.
FuzzWorld* gWorld = nullptr;
}  // namespace

// After Shutdown the pointer is null again, so a later call would build a fresh world with new
// folders.
FuzzWorld& FuzzWorld::Get() {
  if (!gWorld) gWorld = new FuzzWorld();
  return *gWorld;
}

// gWorld stays set until the end, so a hook may still call Get. Clearing mKept first lets
// ClearScene destroy the kept objects too, and one more frame runs before the engine goes. The
// folders are removed after the engine that was given their paths.
void FuzzWorld::Shutdown() {
  if (!gWorld) return;
  FuzzWorld* world = gWorld;
  for (auto it = world->mAtShutdown.rbegin(); it != world->mAtShutdown.rend(); ++it) (*it)();
  world->mKept.clear();
  world->ClearScene();
  world->Step();
  world->mEngine.reset();
  std::error_code ec;
  std::filesystem::remove_all(world->root, ec);
  delete world;
  gWorld = nullptr;
}

FuzzWorld::FuzzWorld() {
  QuietLog();
  // The process id keeps fuzz workers running side by side out of each other's folders. Ids are
  // reused, so leftovers under the same name are removed first.
  root = std::filesystem::temp_directory_path() / ("host-fuzz-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  data = root / "data";
  streaming = root / "streaming";
  scratch = root / "scratch";
  for (const auto& dir : {data, streaming, scratch}) std::filesystem::create_directories(dir);
  engine::EngineOptions options;
  // The engine is handed pointers to members. Both clocks are declared before mEngine, so they are
  // built before it and destroyed after it; keep that order.
  options.clock = &mClock;
  options.wallClock = &mWallClock;
  options.persistentDataPath = data.string();
  options.streamingAssetsPath = streaming.string();
  mEngine = std::make_unique<engine::Engine>(options);
  // The folders go with the process.
  std::atexit([] {
    // After Shutdown gWorld is null and there is nothing left to remove. The error_code overload
    // keeps a failed removal from throwing during exit.
    std::error_code ec;
    if (gWorld) std::filesystem::remove_all(gWorld->root, ec);
  });
}

void FuzzWorld::Step(int frames) { mEngine->StepFrames(frames, 1.0 / 60); }

void FuzzWorld::ClearScene() {
  for (engine::SceneObject* object : mEngine->RootObjects()) {
    bool kept = false;
    for (const auto& k : mKept) kept = kept || k.Get() == object;
    if (!kept) engine::DestroyImmediate(object);
  }
}

// Any value of FUZZ_LOG turns the log on, even an empty one, since just its presence is tested.
void QuietLog() { engine::Log::SetConsoleEnabled(std::getenv("FUZZ_LOG") != nullptr); }

void CheckThat(bool condition, std::string_view what) {
  if (condition) return;
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// There is at least one part: an empty text gives one empty part, and "a\n\nb" split at "\n" gives
// "a", "" and "b". ZipExtract relies on this when it reads parts[0]. The parts are views into
// text, which must outlive them, and sep must not be empty or the search would never advance.
std::vector<std::string_view> SplitParts(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

namespace {
// CRC-32 of zip entries (polynomial 0xEDB88320), bit by bit: inputs are small.
uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Zip fields are little-endian, so the low byte goes first: 0x04034b50 written by Put32 becomes 50
// 4b 03 04.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
}  // namespace

std::vector<uint8_t> StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> central;
  for (const auto& [name, body] : entries) {
    const uint32_t crc = Crc32(body);
    // Taken before the local header is written, because the central record must point at the start
    // of that header.
    const auto offset = static_cast<uint32_t>(out.size());
    const auto size = static_cast<uint32_t>(body.size());
    const auto nameSize = static_cast<uint32_t>(name.size());
    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, 0);  // flags
    Put16(out, 0);  // stored
    Put16(out, 0);  // time
    Put16(out, 0x21);  // date: 1980-01-01
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, nameSize);
    Put16(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), body.begin(), body.end());

    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0x21);
    Put32(central, crc);
    Put32(central, size);
    Put32(central, size);
    Put16(central, nameSize);
    Put16(central, 0);  // extra
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central.insert(central.end(), name.begin(), name.end());
  }
  // Measured before the central directory is appended. One entry "a" with the body "xy" takes 30 +
  // 1 + 2 bytes, so the directory starts at 33; it is 46 + 1 bytes long, and the 22-byte end
  // record brings the archive to 102.
  const auto centralOffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

}  // namespace fuzz_drivers
