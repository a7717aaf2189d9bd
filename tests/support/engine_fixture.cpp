/*
 * Builds an engine over fresh temporary folders before each test, and tears the engine down before
 * deleting them.
 */
#include "support/engine_fixture.h"

#include <atomic>
#include <unistd.h>

namespace testing_support {

namespace {
std::atomic<int> gCounter{0};
}

EngineTest::EngineTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps parallel test runs apart, and the counter separates repeats within one
  // process.
  std::string leaf = std::string(info ? info->name() : "test") + "-" + std::to_string(getpid()) + "-" +
                     std::to_string(gCounter++);
  tempDir = std::filesystem::temp_directory_path() / "host-tests" / leaf;
  std::filesystem::remove_all(tempDir);
  dataDir = tempDir / "data";
  streamingDir = tempDir / "streaming";
  std::filesystem::create_directories(dataDir);
  std::filesystem::create_directories(streamingDir);
  engine::EngineOptions options;
  options.clock = &clock;
  options.wallClock = &wallClock;
  options.persistentDataPath = dataDir.string();
  options.streamingAssetsPath = streamingDir.string();
  mEngine = std::make_unique<engine::Engine>(options);
}

EngineTest::~EngineTest() {
  // The engine goes first, while its folders and clocks still exist.
  mEngine.reset();
  std::error_code ec;
  // The error code form doesn't throw, which a destructor must not do.
  std::filesystem::remove_all(tempDir, ec);
}

}  // namespace testing_support
