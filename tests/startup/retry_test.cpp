// Failed requests of the road: the configuration and the tables again after 3 seconds,
// single files after 2 seconds, without limit; a damaged file never counts as fetched.
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "engine/io/file_util.h"
#include "startup/road_fixture.h"

namespace startup_test {
namespace {

class RoadRetry : public RoadTest {
 protected:
  // A finished first start, then a change on the server for the next one.
  void StartedOnce() {
    Pack();
    StartProcess();
    ASSERT_TRUE(RunUntilStartup());
    StopProcess();
    server.ClearLog();
    // The log belongs to the fixture and not to the process, so without this the first start's
    // lines would satisfy the next RunUntilStartup at once.
    log.Clear();
    progress.clear();
  }
  // Game time of every line that begins with `prefix`.
  std::vector<double> Times(const std::string& prefix) const {
    std::vector<double> out;
    for (const auto& l : log.Starting(prefix)) out.push_back(l.time);
    return out;
  }
  // Times are game time, so a gap should exceed the delay only by the few frames needed to notice
  // a failure; 0.1 is six frames of 1/60. The 1e-6 absorbs rounding. With fewer than two times
  // nothing is compared, so the number of attempts needs a check of its own.
  static void ExpectGaps(const std::vector<double>& times, double seconds) {
    for (size_t i = 1; i < times.size(); ++i) {
      EXPECT_GE(times[i] - times[i - 1], seconds - 1e-6) << "attempt " << i;
      EXPECT_LE(times[i] - times[i - 1], seconds + 0.1) << "attempt " << i;
    }
  }
  bool HasProgress(const Progress& p) const { return std::find(progress.begin(), progress.end(), p) != progress.end(); }
};

TEST_F(RoadRetry, TheConfigurationIsFetchedAgainEveryThreeSecondsUntilItComes) {
  Pack();
  // Two failures give three requests, and so two gaps to measure.
  server.FailRequests("/1.0.0/config.txt", 2, 503);
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(Requests("/1.0.0/config.txt"), 3u);
  auto tries = Times("Load Config File: ");
  ASSERT_EQ(tries.size(), 3u);
  ExpectGaps(tries, 3);
  auto failures = log.Starting("Failed to Load Config File: ");
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].text.find("\nHTTP/1.1 503 Service Unavailable"), std::string::npos) << failures[0].text;
  // The view shows the request with 0% meanwhile.
  EXPECT_EQ(progress[0], (Progress{"Loading config file", 0}));
  EXPECT_EQ(progress[1], (Progress{"Loading config file", 0}));
}

TEST_F(RoadRetry, AConfigurationServerThatIsDownAndThenUpIsWaitedFor) {
  Pack();
  // The system picked this port and it is part of the address that Pack handed to the packer, so
  // it is read before Stop and used again when the server returns.
  const uint16_t port = server.port();
  server.Stop();
  StartProcess();
  // Waiting for the second failure guarantees at least one full delay with the server down.
  ASSERT_TRUE(RunUntil([&] { return log.Count("Failed to Load Config File: ") >= 2; }));
  EXPECT_EQ(log.Count("App Startup..."), 0);
  server.Start(packDir / "server", port);
  ASSERT_TRUE(RunUntilStartup());
  ExpectGaps(Times("Load Config File: "), 3);
  ExpectCacheMatchesServer();
}

TEST_F(RoadRetry, AGameTableThatFailsOnceIsFetchedAgainAfterThreeSeconds) {
  StartedOnce();
  server.FailRequests("/android/version.txt", 1, 500);
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(Requests("/android/version.txt"), 2u);
  // The failed game table ends the attempt before the data table is requested, so only the second
  // attempt fetches that one.
  EXPECT_EQ(Requests("/data/xversion.txt"), 1u);
  ExpectGaps(Times("check game version: "), 3);
  EXPECT_EQ(log.Count("Failed to load version file: "), 1);
  EXPECT_TRUE(HasProgress({"Failed to check game version: HTTP/1.1 500 Internal Server Error", 0}));
  ExpectCacheMatchesServer();
}

TEST_F(RoadRetry, ADataTableThatFailsOnceRepeatsTheWholeCheck) {
  StartedOnce();
  server.FailRequests("/data/xversion.txt", 1, 404);
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  // The game table is fetched again with it.
  EXPECT_EQ(Requests("/android/version.txt"), 2u);
  EXPECT_EQ(Requests("/data/xversion.txt"), 2u);
  EXPECT_EQ(log.Count("Failed to load data version file: "), 1);
  // Labels are matched exactly, and this one has no space after its colon, unlike the one for the
  // game table.
  EXPECT_TRUE(HasProgress({"Failed to check config version:HTTP/1.1 404 Not Found", 0}));
  ExpectGaps(Times("check game version: "), 3);
  ExpectCacheMatchesServer();
}

TEST_F(RoadRetry, AFileThatFailsOnceIsFetchedAgainAfterTwoSecondsAndTheOthersStay) {
  StartedOnce();
  PublishFile("android", "a.ab", std::string(3000, 'a'));
  PublishFile("android", "b.ab", std::string(3000, 'b'));
  PublishFile("android", "c.ab", std::string(3000, 'c'));
  server.FailRequests("/android/b.ab", 1, 503);
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  // Files are fetched one after another in table order. The failed b.ab is repeated before c.ab
  // starts, and a.ab, already fetched, isn't requested again.
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/android/a.ab", "/android/b.ab", "/android/b.ab", "/android/c.ab"}));
  ExpectGaps(Times("Update file: " + server.baseUrl() + "android/b.ab"), 2);
  EXPECT_EQ(log.Count("Failed to load '" + server.baseUrl() + "android/b.ab"), 1);
  EXPECT_TRUE(HasProgress({"Failed to update: b.ab", 0}));
  ExpectCacheMatchesServer();
}

TEST_F(RoadRetry, ADataFileThatFailsShowsItsNameWithTheDataLabel) {
  StartedOnce();
  PublishFile("data", "rules.txt", "rules");
  server.FailRequests("/data/rules.txt", 1, 500);
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  // The label names the file alone, without its data folder.
  EXPECT_TRUE(HasProgress({"Failed to update: rules.txt", 0}));
  EXPECT_EQ(Requests("/data/rules.txt"), 2u);
  ExpectCacheMatchesServer();
}

TEST_F(RoadRetry, ADamagedFileIsAFailedDownloadAndIsFetchedAgain) {
  StartedOnce();
  PublishFile("android", "a.ab", std::string(4096, 'a'));
  // The wrong body has the same 4096 bytes as the real one, so a size check would pass and only
  // the digest tells them apart.
  server.ServeWrongBody("/android/a.ab", 1, std::string(4096, 'x'));
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(Requests("/android/a.ab"), 2u);
  auto failed = log.Starting("Failed to load '" + server.baseUrl() + "android/a.ab");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_NE(failed[0].text.find("MD5"), std::string::npos) << failed[0].text;
  EXPECT_TRUE(HasProgress({"Failed to update: a.ab", 0}));
  ExpectCacheMatchesServer();
}

}  // namespace
}  // namespace startup_test
