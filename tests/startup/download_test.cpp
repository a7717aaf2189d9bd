// Downloads of the version check: what is fetched, one progress bar over both lists, and
// when the cached tables are written.
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/game_manager.h"
#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "startup/road_fixture.h"

namespace startup_test {
namespace {

// Shares one starting point among the download tests: a first run leaves a current cache, then a
// test changes the server, the cache or nothing and starts a second process.
class RoadDownload : public RoadTest {
 protected:
  void StartedOnce() {
    Pack();
    StartProcess();
    ASSERT_TRUE(RunUntilStartup());
    StopProcess();
    // Drops the traces of the first run, so later counts of requests, log lines and reports belong
    // to the second start alone.
    server.ClearLog();
    log.Clear();
    progress.clear();
  }
  std::vector<Progress> WithLabel(const std::string& label) const {
    std::vector<Progress> out;
    for (const auto& p : progress)
      if (p.label == label) out.push_back(p);
    return out;
  }
};

TEST_F(RoadDownload, OneBarCoversBothListsByBytes) {
  StartedOnce();
  // The two files weigh the same, so the lists meet at 2500 / 5000 = 0.5 on the bar. The sum, 5000
  // bytes, is 4.88 KB and is logged cut down to 4.
  PublishFile("android", "extra.ab", std::string(2500, 'g'));
  PublishFile("data", "extra.txt", std::string(2500, 'd'));
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_TRUE(log.Has("Total Download Bytes: 4 KB..."));
  auto game = WithLabel("Update file");
  auto data = WithLabel("Update config");
  ASSERT_FALSE(game.empty());
  ASSERT_FALSE(data.empty());
  // Loopback answers may already be in when the first report is made.
  EXPECT_LE(game.front().progress, 0.5f);
  EXPECT_FLOAT_EQ(game.back().progress, 0.5f);
  // The data list goes on from the game list's bytes.
  EXPECT_GE(data.front().progress, 0.5f);
  EXPECT_FLOAT_EQ(data.back().progress, 1.0f);
  for (size_t i = 1; i < game.size(); ++i) EXPECT_GE(game[i].progress, game[i - 1].progress);
  for (size_t i = 1; i < data.size(); ++i) EXPECT_GE(data[i].progress, data[i - 1].progress);
  ExpectCacheMatchesServer();
}

TEST_F(RoadDownload, TheScriptsOfTheOtherWidthAreNeverFetchedButLuaconfigIs) {
  StartedOnce();
  // New scripts for both widths, a new script list and a stray "lua" name.
  PublishFile("android", "lua32_new.ab", "32");
  PublishFile("android", "lua64_new.ab", "64");
  PublishFile("android", "luax.ab", "x");
  std::string table = ServerText("android/version.txt");
  // Cuts out the one line of luaconfig.ab, up to but not including its newline. Both searches must
  // succeed: with npos, substr and resize would throw.
  std::string luaconfigLine = table.substr(table.find("luaconfig.ab|"));
  luaconfigLine.resize(luaconfigLine.find('\n'));
  WriteServer("android/luaconfig.ab", "changed");
  // The client learns of the change from the table, so the line has to describe the new bytes. The
  // old newline stays in place behind it.
  table.replace(table.find(luaconfigLine), luaconfigLine.size(), RoadTest::TableLine("luaconfig.ab", "changed"));
  WriteServer("android/version.txt", table);
  StartProcess();
  // Waits for the end of the check instead of startup, so the result does not hang on whether
  // these few-byte stubs load as bundles.
  ASSERT_TRUE(RunUntil([&] { return log.Count("Check version finish...") >= 1; }));
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/android/luaconfig.ab", "/android/lua64_new.ab"}));
  EXPECT_FALSE(engine::FileExists(CachePath() + "lua32_new.ab"));
  EXPECT_FALSE(engine::FileExists(CachePath() + "luax.ab"));
}

TEST_F(RoadDownload, AFileDeletedByHandIsFetchedAgainAndNothingElse) {
  StartedOnce();
  // The cached table still lists the file, so comparing tables finds no difference; the check has
  // to look at the disk as well.
  std::filesystem::remove(CachePath() + "ui_hello.ab");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/android/ui_hello.ab"}));
  ExpectCacheMatchesServer();
}

TEST_F(RoadDownload, ACurrentFileIsNotHashed) {
  StartedOnce();
  // Same length, other bytes: only hashing would notice.
  auto bytes = *engine::ReadAllBytes(CachePath() + "ui_hello.ab");
  // Flipping all bits of the middle byte is sure to change the content, while the length and the
  // cached table stay as they were.
  bytes[bytes.size() / 2] ^= 0xFF;
  engine::WriteFileAtomic(CachePath() + "ui_hello.ab", bytes);
  StartProcess();
  ASSERT_TRUE(RunUntil([&] { return log.Count("Check version finish...") >= 1; }));
  EXPECT_TRUE(FileRequests().empty());
}

TEST_F(RoadDownload, ZeroFilesToFetchCompletesWithoutTouchingTheTables) {
  StartedOnce();
  // Compares the time of writing, because a rewrite with identical text would not show in the
  // content.
  const auto before = std::filesystem::last_write_time(CachePath() + "version.txt");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(log.Count("Total Download Bytes"), 0);
  EXPECT_TRUE(WithLabel("Update file").empty());
  EXPECT_EQ(std::filesystem::last_write_time(CachePath() + "version.txt"), before);
  ExpectCacheMatchesServer();
}

TEST_F(RoadDownload, TheGameTableIsWrittenOnlyAfterItsLastFileAndTheDataTableAfterItsOwn) {
  StartedOnce();
  const std::string oldGame = *CacheText("version.txt");
  const std::string oldData = *CacheText("xversion.txt");
  PublishFile("android", "a.ab", "aaaa");
  PublishFile("android", "last.ab", "llll");
  PublishFile("data", "d.txt", "dddd");
  server.FailRequests("/android/last.ab", 1, 500);
  server.FailRequests("/data/d.txt", 1, 500);
  StartProcess();
  // While the last game file waits for its retry, both tables are the old ones.
  ASSERT_TRUE(RunUntil([&] { return log.Count("Failed to load '") >= 1; }));
  EXPECT_EQ(CacheText("version.txt"), oldGame);
  EXPECT_EQ(CacheText("xversion.txt"), oldData);
  EXPECT_TRUE(engine::FileExists(CachePath() + "a.ab"));
  // While the data file waits, the game table is new and the data table old.
  ASSERT_TRUE(RunUntil([&] { return log.Count("Failed to load '") >= 2; }));
  EXPECT_EQ(CacheText("version.txt"), ServerText("android/version.txt"));
  EXPECT_EQ(CacheText("xversion.txt"), oldData);
  ASSERT_TRUE(RunUntilStartup());
  // a.ab succeeds at once and the two failed files are asked for twice, which makes 1 + 2 + 2 = 5
  // requests.
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/android/a.ab", "/android/last.ab", "/android/last.ab",
                                                      "/data/d.txt", "/data/d.txt"}));
  ExpectCacheMatchesServer();
}

TEST_F(RoadDownload, FilesInSubfoldersGetTheirFolders) {
  StartedOnce();
  // The slashes in the name become folders, so maps and maps/world must exist before the file can
  // be written.
  PublishFile("android", "maps/world/m1.ab", "map one");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(CacheText("maps/world/m1.ab"), "map one");
  ExpectCacheMatchesServer();
}

}  // namespace
}  // namespace startup_test
