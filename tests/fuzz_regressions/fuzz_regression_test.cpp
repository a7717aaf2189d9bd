// Replays the inputs the fuzz targets found (fuzz/crashers/<target>/) and their starting
// corpora (fuzz/seeds/<target>/) through the targets' own drivers, so a mended fault stays
// mended. A driver aborts on a failed check, which fails the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "fuzz_regressions/fuzz_drivers.h"
#include "fuzz_regressions/fuzz_world.h"

namespace fuzz_drivers {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(HOST_SOURCE_DIR) / "fuzz";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs every file of folder/<target>/ through the target's driver; the count of files run.
int Replay(const fs::path& folder, const Driver& driver) {
  const fs::path dir = folder / std::string(driver.name);
  if (!fs::is_directory(dir)) return 0;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string input = Read(entry.path());
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(driver.run(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
    ++count;
  }
  return count;
}

class WorldEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { FuzzWorld::Shutdown(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

TEST(FuzzRegression, FoundInputsStayHarmless) {
  for (const Driver& driver : AllDrivers()) Replay(kFuzzDir / "crashers", driver);
}

TEST(FuzzRegression, SeedsRunClean) {
  for (const Driver& driver : AllDrivers())
    EXPECT_GT(Replay(kFuzzDir / "seeds", driver), 0) << "no seeds for " << driver.name;
}

TEST(FuzzRegression, EmptyInputsRunClean) {
  for (const Driver& driver : AllDrivers()) EXPECT_EQ(driver.run(nullptr, 0), 0) << driver.name;
}

// A folder of found inputs under a name no driver has would never be replayed.
TEST(FuzzRegression, CrasherFoldersNameTargets) {
  std::set<std::string> names;
  for (const Driver& driver : AllDrivers()) names.emplace(driver.name);
  for (const auto& entry : fs::directory_iterator(kFuzzDir / "crashers")) {
    if (entry.is_directory()) {
      EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
    }
  }
}

}  // namespace
}  // namespace fuzz_drivers
