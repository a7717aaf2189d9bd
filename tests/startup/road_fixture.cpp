/*
 * Packs, serves and runs a small game from end to end for the start-up tests. The constructor
 * copies the demo game to a temporary folder and starts the server, Pack turns the source into
 * streaming and server files, StartProcess creates an engine on them, and RunUntil steps it until
 * a condition holds. The log, the progress list and the data folder belong to the fixture and
 * carry over between processes, while StopProcess clears global state that a real process would
 * lose on exit. The server must be up before Pack, which needs its address.
 */
#include "startup/road_fixture.h"

#include <lua.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/config.h"
#include "app/mix_helper.h"
#include "app/noti_const.h"
#include "app/preload_mediator.h"
#include "app/preload_view_data.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "engine/io/native_layer.h"
#include "engine/io/web_request_pump.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "pack/packer.h"

namespace startup_test {

namespace {
std::atomic<int> gCounter{0};

// A missing file reads as empty text, which lets PublishFile begin a table that doesn't exist yet.
std::string ReadFile(const fs::path& file) {
  auto text = engine::ReadAllText(file);
  return text ? *text : std::string();
}

// Binary mode keeps the bytes as given, so sizes and digests match. The temporary stream is closed
// at the end of its statement, before the file is read again.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// name -> digest of a table's lines.
std::map<std::string, std::string> Digests(const std::string& table) {
  std::map<std::string, std::string> out;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    size_t end = line.find('|', bar + 1);
    // In "a.ab|9f|3000" the bars are at 4 and 7, so the name is "a.ab" and the digest the 2
    // characters from 5, "9f". Without a second bar the digest runs to the end of the line. A name
    // listed twice keeps its last digest.
    out[line.substr(0, bar)] = line.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
  }
  return out;
}
}  // namespace

void PrintTo(const Progress& p, std::ostream* os) { *os << "{\"" << p.label << "\", " << p.progress << "}"; }

// ------------------------------------------------------------------ TimedLog

TimedLog::TimedLog() {
  engine::Log::SetConsoleEnabled(false);
  mSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
    engine::Engine* eng = engine::Engine::TryGet();
    std::lock_guard lock(mMutex);
    mLines.push_back({eng ? eng->time().time : -1, level, std::string(text)});
  });
}

// The sink captured this object, so it must be gone before the members are destroyed.
TimedLog::~TimedLog() { engine::Log::RemoveSink(mSink); }

std::vector<TimedLog::Line> TimedLog::lines() const {
  std::lock_guard lock(mMutex);
  return mLines;
}

// rfind with position 0 can match only at the start of a line. Count is built on this and so
// counts prefixes, while Has needs the whole line.
std::vector<TimedLog::Line> TimedLog::Starting(const std::string& prefix) const {
  std::lock_guard lock(mMutex);
  std::vector<Line> out;
  for (const auto& l : mLines)
    if (l.text.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

bool TimedLog::Has(const std::string& text) const {
  std::lock_guard lock(mMutex);
  return std::any_of(mLines.begin(), mLines.end(), [&](const Line& l) { return l.text == text; });
}

std::vector<std::string> TimedLog::Errors() const {
  std::lock_guard lock(mMutex);
  std::vector<std::string> out;
  for (const auto& l : mLines)
    if (l.level == engine::LogLevel::Error) out.push_back(l.text);
  return out;
}

void TimedLog::Clear() {
  std::lock_guard lock(mMutex);
  mLines.clear();
}

// ------------------------------------------------------------------ ProgressProbe

std::vector<std::string> ProgressProbe::ListNotificationInterests() const { return {host::NotiConst::UPDATE_PROGRESS}; }

void ProgressProbe::HandleNotification(const engine::Notification& notification) {
  // The body may be of another type, and the shared pointer itself may be empty. The values are
  // copied, so later changes to the view data don't alter the record.
  if (auto* data = notification.BodyAs<std::shared_ptr<host::PreloadViewData>>(); data && *data)
    mOut->push_back({(*data)->label, (*data)->progress});
}

// ------------------------------------------------------------------ RoadTest

RoadTest::RoadTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Name, process id and counter keep repeated tests and parallel test programs apart.
  tempDir = fs::temp_directory_path() / "host-tests" /
            (std::string(info ? info->name() : "road") + "-" + std::to_string(getpid()) + "-" +
             std::to_string(gCounter++));
  fs::remove_all(tempDir);
  gameDir = tempDir / "game";
  packDir = tempDir / "pack";
  dataDir = tempDir / "data";
  fs::create_directories(packDir / "server");
  fs::create_directories(dataDir);
  // The demo game is the base; tests change its script, settings and files.
  fs::copy(fs::path(HOST_SOURCE_DIR) / "examples/demo", gameDir, fs::copy_options::recursive);
  fs::remove(gameDir / "native_rules.json");
  // Port 0 lets the system pick a free port, so parallel runs don't collide.
  server.Start(packDir / "server", 0);
  SetGame(version, 1);
  SetMainScript("v1");
}

RoadTest::~RoadTest() {
  StopProcess();
  server.Stop();
  std::error_code ec;
  // The error code overload keeps a failed cleanup from throwing out of the destructor.
  fs::remove_all(tempDir, ec);
}

void RoadTest::WriteSource(const std::string& relative, const std::string& text) { WriteFile(gameDir / relative, text); }

void RoadTest::RemoveSource(const std::string& relative) { fs::remove_all(gameDir / relative); }

void RoadTest::SetMainScript(const std::string& tag) {
  WriteSource("Lua/main.lua", "function main()\n  mainTag = \"" + tag + "\"\nend\n");
}

// Keys and values go into the JSON unescaped, so they must not contain quotes or backslashes. The
// version also moves CachePath, and the server's files don't change until the next Pack.
void RoadTest::SetGame(const std::string& v, int build, const std::map<std::string, std::string>& config) {
  version = v;
  std::string json = "{\n  \"version\": \"" + v + "\",\n  \"channel\": \"test\",\n  \"build\": " +
                     std::to_string(build) + ",\n  \"config\": {";
  bool first = true;
  for (const auto& [key, value] : config) {
    json += std::string(first ? "" : ",") + "\n    \"" + key + "\": \"" + value + "\"";
    first = false;
  }
  json += "}\n}\n";
  WriteSource("game.json", json);
}

void RoadTest::Pack() {
  hostpack::PackOptions options;
  options.source = gameDir;
  options.out = packDir;
  std::string base = server.baseUrl();
  options.server = base.substr(0, base.size() - 1);
  hostpack::Packer packer(options);
  bool ok = packer.Run();
  std::string errors;
  for (const auto& e : packer.errors()) errors += e + "\n";
  ASSERT_TRUE(ok) << errors;
}

std::string RoadTest::ServerText(const std::string& relative) const { return ReadFile(packDir / "server" / relative); }

void RoadTest::WriteServer(const std::string& relative, const std::string& text) {
  WriteFile(packDir / "server" / relative, text);
}

std::string RoadTest::TableLine(const std::string& name, const std::string& bytes) {
  return name + "|" + engine::Md5Hex(bytes) + "|" + std::to_string(bytes.size());
}

std::string RoadTest::PublishFile(const std::string& folder, const std::string& name, const std::string& bytes) {
  WriteServer(folder + "/" + name, bytes);
  const std::string table = folder + "/" + (folder == "data" ? "xversion.txt" : "version.txt");
  std::string line = TableLine(name, bytes);
  // The line is appended, so the table must be empty or end with a line break. A second call for
  // the same name leaves both lines in it.
  WriteServer(table, ServerText(table) + line + "\n");
  return line;
}

void RoadTest::StartProcess() {
  ASSERT_FALSE(mEngine) << "a process is running";
  engine::EngineOptions options;
  options.clock = &mClock;
  options.persistentDataPath = dataDir.string();
  options.streamingAssetsPath = (packDir / "streaming").string();
  // The options point at mClock, which is declared before mEngine and so outlives it.
  mEngine = std::make_unique<engine::Engine>(options);
  mEngine->app().screen.width = 720;
  mEngine->app().screen.height = 1280;
  // Messages that an earlier process left queued go nowhere.
  engine::NativeMessages::Deliver();
  engine::Resources::SetFolder((fs::path(HOST_SOURCE_DIR) / "src/player/resources").string());
  mEngine->SetBuildList({(fs::path(HOST_SOURCE_DIR) / "src/player/resources/scene0.json").string()});
  // Registered before the scene loads, so that the first progress report is caught too.
  host::AppFacade::Instance().RegisterMediator(std::make_shared<ProgressProbe>(&progress));
  ASSERT_TRUE(mEngine->LoadSceneNow(0));
}

void RoadTest::StopProcess() {
  if (!mEngine) return;
  // A stopped process finishes nothing: running transfers end with it.
  engine::WebRequestPump::Instance().AbortAll();
  host::AppFacade& facade = host::AppFacade::Instance();
  facade.RemoveMediator(ProgressProbe::NAME);
  facade.RemoveMediator(host::PreloadMediator::NAME);
  mEngine.reset();
  // Catches any transfer begun while the engine was shutting down.
  engine::WebRequestPump::Instance().AbortAll();
  engine::AssetStore::Instance().Clear();
  engine::Resources::UnloadAll();
  // These singletons and static tables outlive the engine; without clearing them the next process
  // would start with the old one's state.
  host::AppFacade::ResetForTesting();
  host::AppConst::ResetForTesting();
  host::Config::dict.clear();
  host::MixHelper::nameMap.clear();
}

host::GameManager* RoadTest::gameManager() const {
  return mEngine ? host::AppFacade::Instance().GetManager<host::GameManager>() : nullptr;
}

bool RoadTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  engine::WebRequestPump& pump = engine::WebRequestPump::Instance();
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    // The wait uses no game time: only StepFor moves the clock, by one frame. A retry delay of 3
    // seconds therefore takes about 180 frames, however slow the network is. The condition is
    // tested before each frame and once more after the last.
    if (!pump.Idle()) pump.WaitForActivity(50);
    mEngine->StepFor(kFrame);
  }
  return done();
}

void RoadTest::RunFor(double seconds) {
  const double end = mEngine->time().time + seconds;
  // Summed frames of 1/60 can end a hair below the target, hence the 1e-9. The limit leaves 10
  // spare frames, so 2 seconds allow about 130.
  RunUntil([&] { return mEngine->time().time >= end - 1e-9; }, static_cast<int>(seconds / kFrame) + 10);
}

// Counts from the last log.Clear, not from this call: after one finished start, a restart has to
// wait for a count of 2.
bool RoadTest::RunUntilStartup(int count, int maxFrames) {
  return RunUntil([&] { return log.Count("App Startup...") >= count; }, maxFrames);
}

std::string RoadTest::MainTag() const {
  host::LuaManager* lua = mEngine ? host::AppFacade::Instance().GetManager<host::LuaManager>() : nullptr;
  if (!lua || !lua->state()) return {};
  lua_State* L = lua->state()->L();
  lua_getglobal(L, "mainTag");
  // The text is copied before the pop, after which Lua may free it. A number also passes
  // lua_isstring and is returned as text.
  std::string tag = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return tag;
}

std::string RoadTest::CachePath() const { return (dataDir / "cache" / version).string() + "/"; }

std::optional<std::string> RoadTest::CacheText(const std::string& relative) const {
  return engine::ReadAllText(CachePath() + relative);
}

std::vector<std::string> RoadTest::CacheFiles() const {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path root = CachePath();
  if (!fs::is_directory(root, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

void RoadTest::ExpectCacheMatchesServer() const {
  const std::string game = ServerText("android/version.txt");
  const std::string data = ServerText("data/xversion.txt");
  EXPECT_EQ(CacheText("version.txt"), game);
  EXPECT_EQ(CacheText("xversion.txt"), data);
  std::set<std::string> expected = {"version.txt", "xversion.txt"};
  for (const auto* table : {&game, &data}) {
    for (const auto& [name, digest] : Digests(*table)) {
      // Filtered names aren't added to the expected set, so finding such a file in the cache fails
      // the comparison at the end, as does a leftover that no table lists.
      if (host::GameManager::FilterAssetBundle(name)) continue;
      expected.insert(name);
      const std::string file = CachePath() + name;
      ASSERT_TRUE(engine::FileExists(file)) << name << " is missing";
      EXPECT_EQ(engine::Md5FileHex(file), digest) << name << " is not the listed file";
    }
  }
  std::vector<std::string> files = CacheFiles();
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected);
}

std::vector<std::string> RoadTest::FileRequests() const {
  std::vector<std::string> out;
  for (const auto& r : server.requestLog()) {
    // Without a query, find returns npos and the whole target is kept. Repeated requests stay in
    // the list, which is how the tests see a retry.
    std::string path = r.target.substr(0, r.target.find('?'));
    if (path.ends_with("/config.txt") || path.ends_with("/version.txt") || path.ends_with("/xversion.txt")) continue;
    out.push_back(path);
  }
  return out;
}

}  // namespace startup_test
