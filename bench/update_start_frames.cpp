// From process start to the scripts' "main" with a current cache: the demo game packed by
// hostpack, served by hostserve, run as the player runs it (one engine frame, then the wait
// for network I/O until the next). Counts the frames and the time from the first scene's
// load to "main". Target: at most 6 frames, the road's own waits and nothing more.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/config.h"
#include "app/mix_helper.h"
#include "app/preload_mediator.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/web_request_pump.h"
#include "pack/packer.h"
#include "serve/server.h"
#include "update_support.h"

namespace {

using namespace update_bench;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path();
fs::path gDir;
hostserve::Server gServer;
bool gMainRan = false;
int gFramesToMain = 0;

// One start of the host over the data folder: frames until "main" ran.
int StartToMain(double* seconds) {
  engine::ManualClock clock;
  engine::EngineOptions options;
  options.clock = &clock;
  options.persistentDataPath = (gDir / "data").string();
  options.streamingAssetsPath = (gDir / "pack/streaming").string();
  const auto started = std::chrono::steady_clock::now();
  auto eng = std::make_unique<engine::Engine>(options);
  engine::Resources::SetFolder((kSource / "src/player/resources").string());
  eng->SetBuildList({(kSource / "src/player/resources/scene0.json").string()});
  int frames = -1;
  gMainRan = false;
  if (eng->LoadSceneNow(0)) {
    engine::WebRequestPump& pump = engine::WebRequestPump::Instance();
    for (frames = 0; frames < 10000 && !gMainRan;) {
      eng->StepFor(1.0 / 60);
      ++frames;
      if (!gMainRan && !pump.Idle()) pump.WaitForActivity(100);
    }
  }
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  engine::WebRequestPump::Instance().AbortAll();
  host::AppFacade::Instance().RemoveMediator(host::PreloadMediator::NAME);
  eng.reset();
  engine::AssetStore::Instance().Clear();
  engine::Resources::UnloadAll();
  host::AppFacade::ResetForTesting();
  host::AppConst::ResetForTesting();
  host::Config::dict.clear();
  host::MixHelper::nameMap.clear();
  return gMainRan ? frames : -1;
}

void BM_StartToMainWithCurrentCache(benchmark::State& state) {
  for (auto _ : state) {
    double seconds = 0;
    gFramesToMain = StartToMain(&seconds);
    if (gFramesToMain < 0) {
      state.SkipWithError("\"main\" did not run");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["frames"] = gFramesToMain;
}

BENCHMARK(BM_StartToMainWithCurrentCache)->Iterations(10)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(false);
  engine::Log::AddSink([](engine::LogLevel, std::string_view text) {
    if (text == "demo: main") gMainRan = true;
  });
  gDir = ScratchFolder("start-frames");
  fs::create_directories(gDir / "pack/server");
  const uint16_t port = gServer.Start(gDir / "pack/server", 0);
  hostpack::PackOptions options;
  options.source = kSource / "examples/demo";
  options.out = gDir / "pack";
  options.server = "http://127.0.0.1:" + std::to_string(port);
  hostpack::Packer packer(options);
  if (!packer.Run()) {
    for (const auto& e : packer.errors()) std::fprintf(stderr, "hostpack: %s\n", e.c_str());
    return 1;
  }
  double first = 0;
  const int firstFrames = StartToMain(&first);  // extraction and downloads: the cache is current after it
  if (firstFrames < 0) {
    std::fprintf(stderr, "the first start did not reach \"main\"\n");
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  gServer.Stop();
  fs::remove_all(gDir);

  std::printf("\nFrom the first scene's load to \"main\"\n");
  std::printf("  first start (extraction, downloads)  %3d frames  %8.2f ms\n", firstFrames, first * 1e3);
  std::printf("  with a current cache                 %3.0f frames  %8.2f ms  (target <= 6 frames)\n",
              reporter.Counter("BM_StartToMainWithCurrentCache/frames"),
              reporter.Seconds("BM_StartToMainWithCurrentCache") * 1e3);
  return 0;
}
