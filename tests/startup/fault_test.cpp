// The faults that users of update systems hit most. Each one ends with a cache that holds
// only whole, checked files and the served tables.
#include <gtest/gtest.h>

#include <chrono>

#include "app/app_const.h"
#include "app/game_manager.h"
#include "engine/core/prefs.h"
#include "engine/io/aes.h"
#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "engine/io/zip_archive.h"
#include "app/aes_tool.h"
#include "startup/road_fixture.h"

namespace startup_test {
namespace {

class RoadFault : public RoadTest {
 protected:
  // Leaves a current cache and empty records, so the counts in a test cover the second start
  // alone. ASSERT_TRUE returns from this method only; the calling test runs on after a failure.
  void StartedOnce() {
    Pack();
    StartProcess();
    ASSERT_TRUE(RunUntilStartup());
    StopProcess();
    server.ClearLog();
    log.Clear();
    progress.clear();
  }
};

TEST_F(RoadFault, ABodyCutShortIsFetchedAgainWhole) {
  StartedOnce();
  PublishFile("android", "big.ab", std::string(100000, 'b'));
  // The first answer ends after 30000 of 100000 bytes, the next one is whole: two requests and one
  // logged failure.
  server.CutBody("/android/big.ab", 1, 30000);
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(Requests("/android/big.ab"), 2u);
  EXPECT_EQ(log.Count("Failed to load '" + server.baseUrl() + "android/big.ab"), 1);
  ExpectCacheMatchesServer();
}

TEST_F(RoadFault, AnErrorPageAnsweredWithStatus200NeverCountsAsAFile) {
  StartedOnce();
  PublishFile("android", "a.ab", "the real bundle");
  // The status says success both times, so the body has to be checked against the table. Two wrong
  // answers and the good one make three requests.
  server.ServeWrongBody("/android/a.ab", 2, "<html><body>Service unavailable</body></html>");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(Requests("/android/a.ab"), 3u);
  ExpectCacheMatchesServer();
}

// The parameter is the path of the table that is answered wrongly.
class RoadFaultTable : public RoadFault, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoadFaultTable, AnErrorPageInPlaceOfATableIsAFailedCheck) {
  StartedOnce();
  // Gives the repeated check something to find, so the test shows that the good answer is really
  // used.
  PublishFile("android", "new.ab", "new");
  server.ServeWrongBody(GetParam(), 1, "<html><body>Maintenance</body></html>");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  // Either failure repeats the whole check.
  EXPECT_EQ(Requests("/android/version.txt"), 2u);
  EXPECT_EQ(Requests(GetParam()), 2u);
  EXPECT_EQ(Requests("/android/new.ab"), 1u);
  ExpectCacheMatchesServer();
}

INSTANTIATE_TEST_SUITE_P(Tables, RoadFaultTable, ::testing::Values("/android/version.txt", "/data/xversion.txt"));

TEST_F(RoadFault, AnErrorPageInPlaceOfTheConfigurationIsFetchedAgain) {
  // No first run here: the requests of a single start are counted, the wrong answer and the good
  // one.
  Pack();
  server.ServeWrongBody("/1.0.0/config.txt", 1, "<html><style>p{color:#333}</style>Down</html>");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(Requests("/1.0.0/config.txt"), 2u);
  EXPECT_EQ(log.Count("Failed to Load Config File: "), 1);
  ExpectCacheMatchesServer();
}

TEST_F(RoadFault, AnEmptyAnswerIsAFailedFileAndAFailedGameTable) {
  StartedOnce();
  PublishFile("android", "a.ab", "bundle bytes");
  server.ServeWrongBody("/android/a.ab", 1, "");
  // The failures come one after the other: the empty table fails the first check before a file is
  // requested; the second check succeeds, and only then does a.ab get its empty answer.
  server.ServeWrongBody("/android/version.txt", 1, "");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(Requests("/android/version.txt"), 2u);
  EXPECT_EQ(Requests("/android/a.ab"), 2u);
  // The failed check is reported as progress 0, and the search compares label and value together.
  EXPECT_TRUE(std::find(progress.begin(), progress.end(),
                        Progress{"Failed to check game version: the version table is empty", 0}) != progress.end());
  ExpectCacheMatchesServer();
}

TEST_F(RoadFault, ATablePublishedBeforeItsFilesWaitsForThem) {
  StartedOnce();
  const std::string oldTable = *CacheText("version.txt");
  const std::string bytes(5000, 'n');
  // The line is there, the file is not: 404 until it appears.
  WriteServer("android/version.txt", ServerText("android/version.txt") + RoadTest::TableLine("late.ab", bytes) + "\n");
  StartProcess();
  // A third request proves that at least two 404 answers did not stop the retries.
  ASSERT_TRUE(RunUntil([&] { return Requests("/android/late.ab") >= 3; }));
  EXPECT_EQ(log.Count("App Startup..."), 0);
  EXPECT_EQ(CacheText("version.txt"), oldTable);
  EXPECT_FALSE(engine::FileExists(CachePath() + "late.ab"));
  // The waiting process picks the file up by its own retry, without a restart.
  WriteServer("android/late.ab", bytes);
  ASSERT_TRUE(RunUntilStartup());
  ExpectCacheMatchesServer();
}

TEST_F(RoadFault, NamesThatClimbOutOfTheCacheAreRefusedAndTheRestIsFetched) {
  StartedOnce();
  const std::string evil = "escaped";
  // One name climbs with dots, the other is absolute; joined to the cache path, each could lead
  // outside. The lines are otherwise well formed, so the name is the only ground for refusal.
  WriteServer("android/version.txt", ServerText("android/version.txt") + RoadTest::TableLine("../../escaped.ab", evil) +
                                         "\n" + RoadTest::TableLine("/tmp/escaped.ab", evil) + "\n");
  PublishFile("android", "good.ab", "good");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_TRUE(log.Has("Refused file name in version table: ../../escaped.ab"));
  EXPECT_TRUE(log.Has("Refused file name in version table: /tmp/escaped.ab"));
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/android/good.ab"}));
  EXPECT_FALSE(std::filesystem::exists(dataDir / "escaped.ab"));
  EXPECT_FALSE(std::filesystem::exists(dataDir / "cache/escaped.ab"));
  EXPECT_EQ(CacheText("good.ab"), "good");
  // The table is kept as served, with the refused lines in it.
  EXPECT_EQ(CacheText("version.txt"), ServerText("android/version.txt"));
}

// The zip of initial bundles gets an entry and a map line that climb out of the cache.
TEST_F(RoadFault, ZipEntriesAndMapNamesThatClimbOutAreRefused) {
  Pack();
  const std::filesystem::path zipPath = packDir / "streaming/assets.fenwick";
  engine::ZipReader original;
  ASSERT_TRUE(original.Open(zipPath));
  // Everything is read into memory and the reader closed first, because Create() below writes to
  // the same path.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  for (const auto& name : original.Names()) entries.emplace_back(name, *original.Read(name));
  original.Close();
  const std::string plain = "evil";
  // Enciphered with the regular key, so a refusal can only come from the name.
  auto cipher = host::AesTool::Encrypt({reinterpret_cast<const uint8_t*>(plain.data()), plain.size()},
                                       host::AppConst::KEY);
  engine::ZipWriter zip;
  zip.SetAllowUnsafeNames(true);
  ASSERT_TRUE(zip.Create(zipPath));
  for (const auto& [name, bytes] : entries) zip.AddBytes(name, bytes);
  zip.AddBytes("../../../zip_escaped.ab", cipher);
  zip.AddBytes("/tmp/zip_abs_escaped.ab", cipher);
  // This name stays inside the target; the map line added below is what leads it out.
  zip.AddBytes("hash-evil", cipher);
  ASSERT_TRUE(zip.Close());
  std::string map = *engine::ReadAllText(packDir / "streaming/map.txt");
  // Without the newline the added line would run on from the last one, turning ui.ab|h into
  // ui.ab|h../map_escaped.ab|hash-evil.
  if (!map.empty() && map.back() != '\n') map += '\n';
  engine::WriteFileAtomic(packDir / "streaming/map.txt", map + "../map_escaped.ab|hash-evil\n");

  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_TRUE(log.Has("Refused zip entry outside the target folder: ../../../zip_escaped.ab"));
  EXPECT_TRUE(log.Has("Refused zip entry outside the target folder: /tmp/zip_abs_escaped.ab"));
  EXPECT_TRUE(log.Has("Refused zip entry outside the target folder: ../map_escaped.ab"));
  EXPECT_FALSE(std::filesystem::exists(dataDir / "zip_escaped.ab"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/zip_abs_escaped.ab"));
  EXPECT_FALSE(std::filesystem::exists(dataDir / "cache/map_escaped.ab"));
  ExpectCacheMatchesServer();
  // The regular entries came whole from the rewritten zip, so welcome.txt is the one file left to
  // download.
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/data/welcome.txt"}));
}

// A zip big enough that the process can be stopped while the worker is in the middle.
TEST_F(RoadFault, AProcessStoppedInTheMiddleOfTheExtractionExtractsAgainWholeNextTime) {
  constexpr int kFillers = 200;
  constexpr size_t kFillerSize = 24 * 1024;
  // Makes 200 * 24576 = 4915200 bytes, written before Pack() so that the copies under server/data
  // exist for the zip below.
  for (int i = 0; i < kFillers; ++i) {
    std::string body(kFillerSize, static_cast<char>('a' + i % 26));
    WriteSource("Data/filler/f" + std::to_string(i) + ".txt", body);
  }
  Pack();
  // The data files ride in the zip as well, so the extraction has plenty to do.
  {
    const std::filesystem::path zipPath = packDir / "streaming/assets.fenwick";
    engine::ZipReader original;
    ASSERT_TRUE(original.Open(zipPath));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
    for (const auto& name : original.Names()) entries.emplace_back(name, *original.Read(name));
    original.Close();
    engine::ZipWriter zip;
    ASSERT_TRUE(zip.Create(zipPath));
    // The fillers go in ahead of the original entries, so a stop soon after the first report falls
    // among them.
    for (int i = 0; i < kFillers; ++i) {
      std::string name = "filler/f" + std::to_string(i) + ".txt";
      zip.AddFile(name, packDir / "server/data" / name, engine::ZipWriter::Compression::Store);
    }
    for (const auto& [name, bytes] : entries) zip.AddBytes(name, bytes);
    ASSERT_TRUE(zip.Close());
  }
  StartProcess();
  ASSERT_TRUE(RunUntil([&] { return !progress.empty() && progress.back().label == "Extracting files" &&
                                    progress.back().progress > 0; },
                       100000));
  const float stoppedAt = progress.back().progress;
  StopProcess();
  EXPECT_LT(stoppedAt, 1.0f);
  // Whatever was written is whole; the version is not recorded.
  size_t written = 0;
  for (const auto& name : CacheFiles()) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    if (name.rfind("filler/", 0) == 0) {
      ++written;
      EXPECT_EQ(std::filesystem::file_size(CachePath() + name), kFillerSize) << name;
    }
  }
  // If all fillers were there, the stop came too late and the test would show nothing about an
  // interrupted extraction.
  EXPECT_LT(written, static_cast<size_t>(kFillers));

  log.Clear();
  StartProcess();
  // With no version recorded, this start extracts again from the beginning.
  EXPECT_FALSE(eng().prefs().HasKey("Version"));
  ASSERT_TRUE(RunUntilStartup(1, 100000));
  EXPECT_EQ(log.Count("Extract zip file finish."), 1);
  EXPECT_EQ(eng().prefs().GetString("Version"), "1.0.0");
  ExpectCacheMatchesServer();
  // The fillers arrive with the zip, so none of them is downloaded.
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/data/welcome.txt"}));
}

TEST_F(RoadFault, AProcessStoppedInTheMiddleOfADownloadFetchesThatFileAgainAndKeepsTheOthers) {
  StartedOnce();
  const std::string oldData = *CacheText("xversion.txt");
  PublishFile("data", "a.bin", std::string(40000, 'a'));
  PublishFile("data", "b.bin", std::string(40000, 'b'));
  PublishFile("data", "c.bin", std::string(40000, 'c'));
  // b.bin stops after 10000 bytes until ReleaseHeld(). The bar then stands at (40000 + 10000) /
  // 120000, about 0.417, just past the 0.4 awaited below.
  server.HoldBody("/data/b.bin", 1, 10000, std::chrono::milliseconds(-1));
  StartProcess();
  ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1 && log.Count("Update file: " + server.baseUrl() + "data/b.bin") == 1; }));
  // Let the client take the first bytes, then the process ends.
  RunUntil([&] { return gameManager()->viewData().progress > 0.4f; }, 200);
  StopProcess();
  // Released only after the process is gone, so the rest of the body cannot complete b.bin.
  server.ReleaseHeld();
  // What a killed process leaves beside its target.
  engine::WriteFileAtomic(CachePath() + ".b.bin.tmp4242-0", std::string(10000, 'b'));
  EXPECT_EQ(CacheText("a.bin"), std::string(40000, 'a'));
  EXPECT_FALSE(engine::FileExists(CachePath() + "b.bin"));
  EXPECT_EQ(CacheText("xversion.txt"), oldData);

  // Forgets the requests of the stopped process, which include a.bin and b.bin.
  server.ClearLog();
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  // a.bin is not fetched again although the cached table is still the old one: the check accepts
  // the whole file it finds in the cache.
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/data/b.bin", "/data/c.bin"}));
  EXPECT_TRUE(log.Has("Remove unfinished file: " + CachePath() + ".b.bin.tmp4242-0"));
  ExpectCacheMatchesServer();
}

}  // namespace
}  // namespace startup_test
