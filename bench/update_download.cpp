// Downloads of the update road, side by side in one run:
//  - 2,000 files of 8 KiB fetched by the host's version check from hostserve, against one
//    curl process fetching the same URLs from the same server (target: at least 0.9 of
//    curl's files per second);
//  - hostserve itself against nginx serving the same folder to the same curl (target: at
//    least half of nginx's rate). nginx is used when installed (scripts/bench_update.sh
//    installs it); without it that line is skipped.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/config.h"
#include "app/game_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "engine/io/web_request_pump.h"
#include "serve/server.h"
#include "update_support.h"

// Serves a generated folder over loopback and times three clients of it: the host's own version
// check, curl against hostserve and curl against nginx. main creates the files, starts the servers
// and writes the settings that point the host at the chosen port, all before the benchmarks run.
// Benchmark functions receive only their state, so paths, ports and curl commands reach them
// through globals. Afterwards main stops the servers, compares a sample of the downloaded files
// with the served ones and prints rates from the medians.
extern char** environ;

namespace {

using namespace update_bench;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 2000;
constexpr std::size_t kFileSize = 8 * 1024;

fs::path gDir, gServer, gStreaming, gData;
hostserve::Server gHostserve;
std::string gCurlConfigHostserve, gCurlConfigNginx;
uint16_t gNginxPort = 0;
// -1 means that no nginx is running; the nginx benchmark and StopNginx both test for it.
pid_t gNginx = -1;

// Puts 250 files in each folder: 0 becomes f/0/0.bin and 1999 becomes f/7/1999.bin. The shell
// pattern in main relies on this depth of two.
std::string FileName(int i) { return "f/" + std::to_string(i / 250) + "/" + std::to_string(i) + ".bin"; }

// Writes the files and a table with one line per file of name, MD5 and size, such as
// f/0/0.bin|<md5>|8192. Each file gets its own second argument to RandomBytes, fixed by its index.
void MakeServerFolder() {
  std::string table;
  for (int i = 0; i < kFiles; ++i) {
    std::string body = RandomBytes(kFileSize, static_cast<uint64_t>(i) + 7);
    fs::path file = gServer / "android" / FileName(i);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << body;
    table += FileName(i) + "|" + engine::Md5Hex(body) + "|" + std::to_string(body.size()) + "\n";
  }
  engine::WriteFileAtomic(gServer / "android/version.txt", table);
  fs::create_directories(gServer / "data");
  engine::WriteFileAtomic(gServer / "data/xversion.txt", "");
}

// Writes a config of url and output pairs and returns the command that runs it, so one curl
// process fetches everything without a huge command line. The stream closes on return, so the
// config is complete before the command can be used.
std::string CurlConfig(uint16_t port, const std::string& name) {
  fs::path config = gDir / (name + ".curl");
  std::ofstream out(config);
  for (int i = 0; i < kFiles; ++i) {
    out << "url = \"http://127.0.0.1:" << port << "/android/" << FileName(i) << "\"\n";
    out << "output = \"" << (gDir / ("curl-" + name) / FileName(i)).string() << "\"\n";
  }
  return "curl -s -f --create-dirs -K " + Quote(config);
}

// The name must be the one given to CurlConfig, because both build the output folder from it. That
// folder is deleted with the timer paused, so each iteration creates its files anew and the
// deletion is not counted.
void RunCurl(benchmark::State& state, const std::string& command, const std::string& name) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(gDir / ("curl-" + name));
    state.ResumeTiming();
    if (Shell(command) != 0) {
      state.SkipWithError("curl failed");
      return;
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

// ------------------------------------------------------------------ the host's road

// Times of the road's log lines, taken as they are written.
struct RoadClock {
  // The time points mean something only while their flags are set. One object serves all
  // iterations, so the flags are cleared before each start.
  std::mutex mutex;
  Clock::time_point downloadsStart, checkFinish;
  bool started = false, finished = false;
};

// Reports the span between two log lines as manual time, from the announced download size to the
// end of the check. Engine construction and the work before the first line are therefore not
// counted.
void BM_HostVersionCheckDownloads(benchmark::State& state) {
  RoadClock road;
  // The sink holds a reference to the local road, so it must be removed before this function
  // returns. That is why a failure below leaves the loop with break and not with return.
  int sink = engine::Log::AddSink([&road](engine::LogLevel, std::string_view text) {
    std::lock_guard lock(road.mutex);
    if (text.starts_with("Total Download Bytes: ")) {
      road.downloadsStart = Clock::now();
      road.started = true;
    } else if (text == "Check version finish...") {
      road.checkFinish = Clock::now();
      road.finished = true;
    }
  });
  for (auto _ : state) {
    // Without this, files kept from the previous iteration could satisfy the check and leave
    // little to download.
    fs::remove_all(gData / "cache");
    engine::ManualClock clock;
    engine::EngineOptions options;
    options.clock = &clock;
    options.persistentDataPath = gData.string();
    options.streamingAssetsPath = gStreaming.string();
    auto eng = std::make_unique<engine::Engine>(options);
    eng->prefs().SetString("Version", "1.0.0");  // the zip was unpacked before
    road.started = road.finished = false;
    // The update manager on its own: the frames are stepped as fast as the I/O allows.
    engine::SceneObject* main = engine::SceneObject::Create("Main");
    host::AppFacade::Instance().Startup(main);
    host::AppFacade::Instance().AddManager<host::GameManager>();
    engine::WebRequestPump& pump = engine::WebRequestPump::Instance();
    // The frame limit ends the loop if the finish line never appears; the test after it then
    // reports the error.
    for (int frame = 0; frame < 1000000 && !road.finished; ++frame) {
      // Waits for the network only while requests are open, so the loop neither spins through
      // empty frames nor blocks when the next step is the engine's own work.
      if (!pump.Idle()) pump.WaitForActivity(100);
      eng->StepFor(1.0 / 60);
    }
    if (!road.finished || !road.started) {
      state.SkipWithError("the road did not finish");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(road.checkFinish - road.downloadsStart).count());
    // The engine is destroyed before the process-wide state is reset. Those resets let the next
    // iteration start like the first instead of with the facade, constants and settings of this
    // one.
    eng.reset();
    host::AppFacade::ResetForTesting();
    host::AppConst::ResetForTesting();
    host::Config::dict.clear();
  }
  engine::Log::RemoveSink(sink);
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_CurlFromHostserve(benchmark::State& state) { RunCurl(state, gCurlConfigHostserve, "hostserve"); }

void BM_CurlFromNginx(benchmark::State& state) {
  if (gNginx < 0) {
    state.SkipWithError("nginx is not installed (scripts/bench_update.sh installs it)");
    return;
  }
  RunCurl(state, gCurlConfigNginx, "nginx");
}

// Three fixed iterations in each of three repetitions, which give the medians main reads.
BENCHMARK(BM_HostVersionCheckDownloads)->Iterations(3)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// Wall time is needed because curl works in a child process, whose effort does not appear in this
// process's CPU time.
BENCHMARK(BM_CurlFromHostserve)->Iterations(3)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlFromNginx)->Iterations(3)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ nginx

uint16_t FreePort() {
  // Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back. The
  // socket is closed so that nginx can bind the number itself.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// True when something listens on the loopback port. The connection is closed at once, so this
// serves as a readiness probe.
bool Accepts(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// Looks at two fixed places, not along PATH; an empty result means that neither exists.
std::string NginxProgram() {
  for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (fs::exists(candidate)) return candidate;
  return {};
}

// Ends either with a server that accepts connections and its curl command set, or with gNginx at
// -1 so that the benchmark is skipped.
void StartNginx() {
  const std::string program = NginxProgram();
  if (program.empty()) return;
  const fs::path prefix = gDir / "nginx";
  fs::create_directories(prefix / "logs");
  gNginxPort = FreePort();
  const fs::path conf = prefix / "nginx.conf";
  // With the daemon and master process off, the spawned process is itself the server, so its pid
  // is the right one to signal and wait for. The high keepalive limit lets one connection carry
  // all 2,000 requests.
  std::ofstream(conf) << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                      << "error_log " << (prefix / "logs/error.log").string() << ";\n"
                      << "pid " << (prefix / "nginx.pid").string() << ";\n"
                      << "events { worker_connections 64; }\n"
                      << "http {\n  access_log off;\n  sendfile on;\n  keepalive_requests 100000;\n"
                      << "  server {\n    listen 127.0.0.1:" << gNginxPort << ";\n    root " << gServer.string()
                      << ";\n  }\n}\n";
  // Named strings, because the argument array holds only their c_str pointers, which must stay
  // valid until the spawn.
  std::string p = prefix.string(), c = conf.string();
  const char* args[] = {program.c_str(), "-p", p.c_str(), "-c", c.c_str(), nullptr};
  if (posix_spawn(&gNginx, program.c_str(), nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
    // After a failed spawn the pid variable has no defined content, so the marker is set again.
    gNginx = -1;
    return;
  }
  // Polls up to 500 times with 10 ms between tries, about 5 seconds in all.
  for (int i = 0; i < 500 && !Accepts(gNginxPort); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!Accepts(gNginxPort)) {
    std::fprintf(stderr, "nginx did not start; see %s\n", (prefix / "logs/error.log").c_str());
    ::kill(gNginx, SIGTERM);
    ::waitpid(gNginx, nullptr, 0);
    gNginx = -1;
    return;
  }
  gCurlConfigNginx = CurlConfig(gNginxPort, "nginx");
}

void StopNginx() {
  // More than a shortcut: kill with pid -1 would signal every process this user is allowed to
  // signal.
  if (gNginx < 0) return;
  ::kill(gNginx, SIGTERM);
  ::waitpid(gNginx, nullptr, 0);
  // Restores the marker, so a second call does nothing.
  gNginx = -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HaveProgram("curl")) {
    std::fprintf(stderr, "curl is needed for the peer\n");
    return 1;
  }
  engine::Log::SetConsoleEnabled(false);
  gDir = ScratchFolder("download");
  gServer = gDir / "server";
  gStreaming = gDir / "streaming";
  gData = gDir / "data";
  fs::create_directories(gStreaming);
  MakeServerFolder();
  // The server has to start before the files below are written, since the settings, the config and
  // the curl command all contain its port.
  const uint16_t port = gHostserve.Start(gServer, 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  // The version here is the one the benchmark stores in the prefs and also names the config folder
  // below and the cache folder compared at the end, so all of them must change together.
  engine::WriteFileAtomic(gStreaming / "Setting.xml", "<settings><setting version=\"1.0.0\" server=\"" + base +
                                                          "\" channel=\"bench\" build=\"1\"/></settings>");
  fs::create_directories(gServer / "1.0.0");
  engine::WriteFileAtomic(gServer / "1.0.0/config.txt", "LOGGER#1\nASSET#" + base + "/\n");
  gCurlConfigHostserve = CurlConfig(port, "hostserve");
  StartNginx();
  // Reads every served file once, so that the first benchmark does not alone pay for bringing them
  // into the page cache. The pattern stays outside the quotes for the shell to expand it.
  Shell("cat " + Quote(gServer) + "/android/f/*/*.bin > /dev/null");

  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  StopNginx();
  gHostserve.Stop();

  // The host's downloads are checked file by file against the served ones.
  bool same = true;
  // A sample of every 111th file, 0, 111 and so on to 1998: 19 files that touch all eight folders.
  // It reads the cache left by the last iteration, so it must come before the scratch folder is
  // removed.
  for (int i = 0; i < kFiles; i += 111)
    same = same && engine::Md5FileHex(gData / "cache/1.0.0" / FileName(i)) ==
                       engine::Md5FileHex(gServer / "android" / FileName(i));
  fs::remove_all(gDir);

  // Turns a median time into files per second: 0.5 s gives 4000. A benchmark without a time yields
  // 0, which the tests below use to avoid dividing by it.
  auto rate = [&](const char* name) {
    double s = reporter.Seconds(name);
    return s > 0 ? kFiles / s : 0.0;
  };
  const double host = rate("BM_HostVersionCheckDownloads");
  const double curlHostserve = rate("BM_CurlFromHostserve");
  const double curlNginx = rate("BM_CurlFromNginx");
  std::printf("\n%d files of %zu KiB over loopback (medians)\n", kFiles, kFileSize / 1024);
  std::printf("  host version check from hostserve  %8.0f files/s\n", host);
  std::printf("  curl from hostserve                %8.0f files/s\n", curlHostserve);
  if (curlHostserve > 0) std::printf("  ratio host/curl                    %8.3f  (target >= 0.9)\n", host / curlHostserve);
  if (curlNginx > 0) {
    std::printf("  curl from nginx                    %8.0f files/s\n", curlNginx);
    std::printf("  ratio hostserve/nginx              %8.3f  (target >= 0.5)\n", curlHostserve / curlNginx);
  } else {
    std::printf("  curl from nginx                    skipped: nginx is not installed\n");
  }
  std::printf("  host downloads checked: %s\n", same ? "same bytes" : "MISMATCH");
  // The exit code reflects only the byte comparison; a missed speed target is printed but does not
  // fail the run.
  return same ? 0 : 1;
}
