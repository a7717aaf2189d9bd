// The whole road on every start: settings, configuration, (extraction), version check,
// downloads, completion and "Startup", against a game packed by hostpack and served by
// hostserve.
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/game_manager.h"
#include "app/preload_mediator.h"
#include "app/thread_manager.h"
#include "engine/core/prefs.h"
#include "engine/io/file_util.h"
#include "startup/road_fixture.h"

namespace startup_test {
namespace {

using host::GameManager;

// The road's own lines, in order, without the dynamic parts of their addresses.
std::vector<std::string> RoadLines(const TimedLog& log) {
  // A log line counts as the road's own only if it starts with one of these prefixes. Everything
  // else the engine logs is dropped, so unrelated messages can't upset the comparison of order. A
  // new road line stays invisible to the test until its prefix is added here.
  static const char* kPrefixes[] = {"Load Setting File...", "Read Setting File...", "Load Config File: ",
                                    "Load config finish",   "Extract zip file finish.", "check game version: ",
                                    "check data version: ", "Total Download Bytes: ",  "Update file: ",
                                    "Check version finish...", "App Startup..."};
  std::vector<std::string> out;
  for (const auto& l : log.lines()) {
    for (const char* p : kPrefixes) {
      if (l.text.rfind(p, 0) == 0) {
        std::string t = l.text;
        // The query after "?r=" differs from run to run, so "…/config.txt?r=123" is compared as
        // "…/config.txt".
        if (size_t q = t.find("?r="); q != std::string::npos) t.resize(q);
        // Messages may run over several lines; only the first is compared.
        if (size_t nl = t.find('\n'); nl != std::string::npos) t.resize(nl);
        out.push_back(t);
        // One log line gives at most one entry, even if two prefixes were to match it.
        break;
      }
    }
  }
  return out;
}

// Adds nothing to RoadTest; it gives these tests a suite name of their own. They all work on the
// server, log, progress list and process controls inherited from it.
class RoadFlow : public RoadTest {};

TEST_F(RoadFlow, FirstStartExtractsChecksFetchesWhatTheZipLacksAndStartsTheScripts) {
  Pack();
  StartProcess();
  // An assertion and not an expectation: the checks below read what a finished start leaves behind
  // and would mean nothing after a stalled one.
  ASSERT_TRUE(RunUntilStartup());
  const std::string base = server.baseUrl();
  EXPECT_EQ(RoadLines(log), (std::vector<std::string>{
                                "Load Setting File...",
                                "Read Setting File...",
                                "Load Config File: " + base + "1.0.0/config.txt",
                                "Load config finish",
                                "Extract zip file finish.",
                                "check game version: " + base + "android/version.txt",
                                "check data version: " + base + "data/xversion.txt",
                                "Total Download Bytes: 0 KB...",
                                "Update file: " + base + "data/welcome.txt",
                                "Check version finish...",
                                "App Startup...",
                            }));
  EXPECT_EQ(MainTag(), "v1");
  // The zip gave every bundle; only the data file was fetched.
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/data/welcome.txt"}));
  // The version is stored in the preferences once the road is done; the tests of VERIFY and of a
  // low build check that it stays absent there.
  EXPECT_EQ(eng().prefs().GetString("Version"), "1.0.0");
  ExpectCacheMatchesServer();
  // The message is only built when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  // The thread manager went with the update; the preload view with "Startup".
  EXPECT_EQ(host::AppFacade::Instance().GetManager<host::ThreadManager>(), nullptr);
  EXPECT_FALSE(host::AppFacade::Instance().HasMediator(host::PreloadMediator::NAME));
  EXPECT_EQ(progress.back(), (Progress{"Update complete", 1}));
}

// Runs the road twice over the same folders. Nothing changes between the runs, so the second start
// must find the cache current and leave it untouched.
TEST_F(RoadFlow, LaterStartNeitherExtractsNorDownloadsNorRewritesTheTables) {
  Pack();
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  StopProcess();
  // Taken after the first process has stopped and before the second starts, so a later write can
  // only come from the second start.
  const auto tableTime = fs::last_write_time(CachePath() + "version.txt");
  const auto dataTime = fs::last_write_time(CachePath() + "xversion.txt");
  // Log, requests and progress gather across processes. Without clearing all three, the zero
  // counts below would see the first start's extraction and download.
  server.ClearLog();
  log.Clear();
  progress.clear();

  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(log.Count("Extract zip file finish."), 0);
  EXPECT_EQ(log.Count("Total Download Bytes"), 0);
  EXPECT_TRUE(FileRequests().empty());
  // Comparing write times catches a table rewritten with the same bytes, which a comparison of
  // contents would miss.
  EXPECT_EQ(fs::last_write_time(CachePath() + "version.txt"), tableTime);
  EXPECT_EQ(fs::last_write_time(CachePath() + "xversion.txt"), dataTime);
  EXPECT_EQ(MainTag(), "v1");
  ExpectCacheMatchesServer();
  for (const auto& p : progress) EXPECT_NE(p.label, "Extracting files");
}

// With VERIFY set to 1 in the configuration, the road goes from the configuration straight to
// "Startup": no extraction, no version tables and no stored version, though the line "Check
// version finish..." is still logged.
TEST_F(RoadFlow, VerifySendsStartupWithoutExtractionOrVersionRequests) {
  SetGame("1.0.0", 1, {{"VERIFY", "1"}});
  Pack();
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_TRUE(host::AppConst::IsVerify);
  EXPECT_EQ(server.requestLog().size(), 1u);  // the configuration only
  EXPECT_EQ(Requests("/1.0.0/config.txt"), 1u);
  EXPECT_EQ(log.Count("Extract zip file finish."), 0);
  EXPECT_FALSE(eng().prefs().HasKey("Version"));
  EXPECT_EQ(log.Count("Check version finish..."), 1);
}

// The game is built as 4 while the configuration asks for 5, and 4 < 5 ends the road. The refusal
// reaches the player as a progress report with a value of -1.
TEST_F(RoadFlow, ABuildBelowTheConfigurationsStopsWithTheUpdateLabel) {
  SetGame("1.0.0", 4, {{"BUILD", "5"}});
  Pack();
  StartProcess();
  // The emptiness test comes first because back() on an empty list is undefined, and no report
  // exists before the first frames run.
  ASSERT_TRUE(RunUntil([&] { return !progress.empty() && progress.back().progress < 0; }));
  EXPECT_EQ(progress.back(), (Progress{"Your client version is too low, please update!", -1}));
  // Keeps running after the refusal, so that a "Startup" that comes late would still be caught
  // below.
  RunFor(10);
  EXPECT_EQ(log.Count("App Startup..."), 0);
  EXPECT_EQ(server.requestLog().size(), 1u);
  EXPECT_FALSE(eng().prefs().HasKey("Version"));
  // The label stays on the preload view, without a percentage.
  auto mediator = host::AppFacade::Instance().RetrieveMediator(host::PreloadMediator::NAME);
  ASSERT_NE(mediator, nullptr);
  // The cast is unchecked: it relies on the mediator registered under this name being a
  // PreloadMediator.
  auto* view = static_cast<host::PreloadMediator*>(mediator.get())->view();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->text(), nullptr);
  EXPECT_EQ(view->text()->text(), "Your client version is too low, please update!");
  EXPECT_EQ(view->progressImage()->fillAmount(), 0);
}

// The boundary of the previous test: 5 against 5 is not too low, so only a strictly smaller build
// is turned away.
TEST_F(RoadFlow, ABuildEqualToTheConfigurationsGoesOn) {
  SetGame("1.0.0", 5, {{"BUILD", "5"}});
  Pack();
  StartProcess();
  EXPECT_TRUE(RunUntilStartup());
}

TEST_F(RoadFlow, ProgressReportsFollowTheRoadInOrder) {
  Pack();
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  // Collapse repeats of a label into its first and last values.
  std::vector<std::string> labels;
  // Only neighbours are merged. A label that came back after another one would appear twice in the
  // list and fail the comparison.
  for (const auto& p : progress)
    if (labels.empty() || labels.back() != p.label) labels.push_back(p.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading config file", "Extracting files", "Extract finish",
                                              "Check game version", "Check config version", "Update config",
                                              "Update complete"}));
  EXPECT_EQ(progress[0], (Progress{"Loading config file", 0}));
  EXPECT_EQ(progress[1], (Progress{"Loading config file", 1}));
  // Extraction may repeat a value but never step back, and starting from 0 also rules out a
  // negative report.
  float last = 0;
  for (const auto& p : progress) {
    if (p.label != "Extracting files") continue;
    EXPECT_GE(p.progress, last);
    last = p.progress;
  }
}

// The second element sits inside a group, so the settings are found at any depth shown here and
// the later one wins. The first names a server that the test doesn't run, so taking its address
// would stop the start.
TEST_F(RoadFlow, TwoSettingElementsTakeEveryValueFromTheSecond) {
  Pack();
  const std::string base = server.baseUrl();
  // Written after Pack() and before StartProcess(), so the start reads this file. The server
  // attribute is given without the trailing slash that baseUrl() carries, hence the substr.
  engine::WriteFileAtomic(packDir / "streaming/Setting.xml",
                          "<root><setting version=\"0.9\" server=\"http://127.0.0.1:1\" channel=\"a\" build=\"1\"/>"
                          "<group><setting version=\"1.0.0\" server=\"" + base.substr(0, base.size() - 1) +
                              "\" channel=\"b\" build=\"7\"/></group></root>");
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(host::AppConst::AppVersion, "1.0.0");
  EXPECT_EQ(host::AppConst::AppChannel, "b");
  EXPECT_EQ(host::AppConst::AppBuild, 7);
}

// The only setting element has a server but no server2. A Korean device doesn't fall back to
// server: the base address is empty and the request becomes "/1.0.0/config.txt".
TEST_F(RoadFlow, AKoreanDeviceTakesServer2AndWithoutItTheAddressBeginsWithASlash) {
  Pack();
  engine::WriteFileAtomic(packDir / "streaming/Setting.xml",
                          "<settings><setting version=\"1.0.0\" server=\"http://127.0.0.1:1\" channel=\"a\" "
                          "build=\"1\"/></settings>");
  StartProcess();
  // Set before any further frames run, because the language decides which attribute is taken when
  // the settings are read.
  eng().app().systemLanguage = engine::SystemLanguage::Korean;
  // The result is ignored on purpose: the load can't succeed, and the two checks below judge what
  // was tried.
  RunUntil([&] { return log.Count("Failed to Load Config File: ") >= 1; });
  EXPECT_EQ(host::AppConst::ConfigURI, "");
  ASSERT_EQ(log.Count("Load Config File: /1.0.0/config.txt?r="), 1);
}

TEST_F(RoadFlow, AMissingSettingsFileStopsTheStartWithOneLine) {
  Pack();
  fs::remove(packDir / "streaming/Setting.xml");
  StartProcess();
  RunFor(5);
  const std::string path = (packDir / "streaming/Setting.xml").string();
  // The newline after the path pins where the path ends in the message.
  ASSERT_EQ(log.Count("Failed to Load Setting Xml: " + path + "\n"), 1);
  EXPECT_TRUE(server.requestLog().empty());
}

// The two switches have opposite defaults. LOGGER is off only for "0", so "false" and "1" both
// leave it on; DEBUG is on only for "1", so "true" and "0" both leave it off.
TEST_F(RoadFlow, ConfigurationSwitchesTakeOnlyTheirExactValues) {
  struct Case {
    std::string logger, debug;
    bool isLogger, isDebug;
  };
  for (const Case& c : std::vector<Case>{{"0", "1", false, true}, {"false", "true", true, false}, {"1", "0", true, false}}) {
    SCOPED_TRACE(c.logger + " " + c.debug);
    SetGame("1.0.0", 1, {{"LOGGER", c.logger}, {"DEBUG", c.debug}});
    Pack();
    StartProcess();
    // The switches are already set when this line is logged, so there is no need to wait for the
    // whole road.
    ASSERT_TRUE(RunUntil([&] { return log.Count("Load config finish") >= 1; }));
    EXPECT_EQ(host::AppConst::IsLogger, c.isLogger);
    EXPECT_EQ(host::AppConst::IsDebug, c.isDebug);
    StopProcess();
    // Without this the next case's wait would be met at once by this case's "Load config finish",
    // before its own configuration had been read.
    log.Clear();
  }
}

TEST_F(RoadFlow, UpdateViewCapsProgressAtOneAndPassesNegativeValues) {
  Pack();
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  // Drops the reports of the start itself, leaving just the two made by hand.
  progress.clear();
  gameManager()->UpdateView("x", 1.5f);
  // Negative values must pass unchanged, since the preload view shows -1 as a label without a
  // percentage.
  gameManager()->UpdateView("y", -1);
  EXPECT_EQ(progress, (std::vector<Progress>{{"x", 1}, {"y", -1}}));
}

TEST_F(RoadFlow, ANewApplicationVersionExtractsIntoItsOwnCacheFolder) {
  Pack();
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  StopProcess();
  // Read before SetGame() moves to 1.1.0: the cache path contains the version, and the old folder
  // is needed for the last check.
  const std::string oldCache = CachePath();

  SetGame("1.1.0", 2);
  SetMainScript("v2");
  Pack();
  server.ClearLog();
  log.Clear();
  StartProcess();
  ASSERT_TRUE(RunUntilStartup());
  EXPECT_EQ(log.Count("Extract zip file finish."), 1);
  EXPECT_EQ(eng().prefs().GetString("Version"), "1.1.0");
  EXPECT_EQ(MainTag(), "v2");
  EXPECT_EQ(CachePath(), (dataDir / "cache/1.1.0/").string());
  ExpectCacheMatchesServer();
  // The new folder starts without the file fetched for 1.0.0 and the zip lacks it, so it is
  // downloaded again.
  EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/data/welcome.txt"}));
  // The old version's cache is left as it was.
  EXPECT_TRUE(engine::FileExists(oldCache + "version.txt"));
}

}  // namespace
}  // namespace startup_test
