// Loading and unloading a bundle of 1,000 small text assets through the asset manager,
// against opening the same zip with libzip and reading the same entries. Prints both
// figures and the ratio (target: at most 1.5). The two run interleaved and the best of
// the repetitions counts, so a busy machine disturbs the ratio as little as it can.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/text_asset.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "managers/asset_manager.h"
#include "pack/bundle_writer.h"

namespace {

constexpr int kAssets = 1000;

std::filesystem::path gRoot;
std::string gBundlePath;
// For i = 7 main adds "Texts/t0007.txt" here and "data/Texts/t0007.txt" to gEntries, in the same
// step, so both sides read the same assets in the same order.
std::vector<std::string> gPaths;    // asset paths as scripts name them
std::vector<std::string> gEntries;  // the same assets' zip entries
// Not owned. It is set once the manager has been added to the facade, so the benchmark that uses
// it may run only after that point in main.
host::AssetManager* gAssets = nullptr;

void BM_AssetManagerLoadUnload(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    gAssets->LoadAssetBundle("texts.ab");
    for (const auto& path : gPaths) {
      engine::TextAsset* text = gAssets->LoadText(path);
      // A load that yields null adds 0 bytes and the run goes on.
      bytes += text ? text->bytes().size() : 0;
    }
    // Unloading sits inside the timed loop, so its cost counts against the manager.
    gAssets->UnloadAllAssetBundle(true);
  }
  benchmark::DoNotOptimize(bytes);
}

// Opens and closes the archive in each iteration, so that it pays for the zip directory just as
// the manager pays for loading its bundle.
void BM_LibzipDirectRead(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    int error = 0;
    zip_t* z = zip_open(gBundlePath.c_str(), ZIP_RDONLY, &error);
    for (const auto& entry : gEntries) {
      zip_int64_t index = zip_name_locate(z, entry.c_str(), 0);
      zip_stat_t st;
      zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &st);
      // st.size is the uncompressed size, so one zip_fread can fill the buffer. The buffer is
      // allocated anew per entry and that cost is part of the figure.
      std::vector<uint8_t> data(st.size);
      zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(index), 0);
      zip_fread(f, data.data(), st.size);
      zip_fclose(f);
      bytes += data.size();
    }
    zip_close(z);
  }
  benchmark::DoNotOptimize(bytes);
}

// Receives one time per repetition. The empty check is needed because min_element would return
// end(), which must not be dereferenced.
double Best(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// The name "best" has to match the one RecordingReporter looks for, and the unit decides what its
// map holds.
BENCHMARK(BM_AssetManagerLoadUnload)->Repetitions(9)->ComputeStatistics("best", Best)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibzipDirectRead)->Repetitions(9)->ComputeStatistics("best", Best)->Unit(benchmark::kMillisecond);

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Picks the "best" aggregate out of the results, then hands all runs on to the base class so
  // that the console table still appears.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "best")
        millis[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> millis;
};

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(false);
  gRoot = std::filesystem::temp_directory_path() / ("bench-bundle-" + std::to_string(::getpid()));
  std::filesystem::create_directories(gRoot);
  // Declared before the engine, which gets its address through the options, and so still alive
  // when the engine is destroyed.
  engine::ManualClock clock;
  engine::EngineOptions options;
  options.clock = &clock;
  options.persistentDataPath = gRoot.string();
  options.streamingAssetsPath = gRoot.string();
  auto eng = std::make_unique<engine::Engine>(options);
  host::AppConst::AppVersion = "bench";
  host::AppConst::IsLogger = false;
  std::string cache = host::AppConst::CachePath();
  std::filesystem::create_directories(cache);

  hostpack::BundleWriter texts("texts.ab");
  for (int i = 0; i < kAssets; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Texts/t%04d.txt", i);
    gPaths.push_back(name);
    gEntries.push_back(std::string("data/") + name);
    texts.AddText(name, "return { id = " + std::to_string(i) + ", text = \"a small script chunk of some length\" }\n");
  }
  // The file name is appended without a separator, so the cache path has to end in one.
  gBundlePath = cache + "texts.ab";
  hostpack::BundleWriter config("assetconfig.ab");
  config.AddText("AssetConfig", "Texts|1");
  hostpack::BundleWriter index("index.ab");
  // The manifest lists one bundle with an empty dependency list.
  std::string manifest = engine::BundleManifest::FromDirectDependencies({{"texts.ab", {}}})->ToJson().dump();
  index.Add("AssetBundleManifest", engine::AssetKind::Manifest, std::vector<uint8_t>(manifest.begin(), manifest.end()));
  // Stops at the first write that fails and leaves before the facade is started.
  if (!texts.Write(gBundlePath) || !config.Write(cache + "assetconfig.ab") || !index.Write(cache + "index.ab")) {
    std::fprintf(stderr, "cannot write the bundles under %s\n", cache.c_str());
    return 1;
  }

  host::AppFacade::Instance().Startup(engine::SceneObject::Create("Main"));
  gAssets = host::AppFacade::Instance().AddManager<host::AssetManager>();
  gAssets->Initialize();

  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // Goes after the caller's own arguments. The text is a char array because Initialize takes
  // char**, and it must stay alive as long as args points to it.
  args.push_back(interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A benchmark that a filter left out has no entry, so operator[] gives 0 and the check below
  // skips the ratio and its division.
  double manager = reporter.millis["BM_AssetManagerLoadUnload"];
  double direct = reporter.millis["BM_LibzipDirectRead"];
  if (manager > 0 && direct > 0)
    std::printf("\nasset manager %.3f ms, libzip %.3f ms, ratio %.2f (target <= 1.5)\n", manager, direct,
                manager / direct);

  // The facade is reset while the engine still exists, then the store is cleared, then the engine
  // goes, and the directory it was given is deleted last.
  host::AppFacade::ResetForTesting();
  engine::AssetStore::Instance().Clear();
  eng.reset();
  std::filesystem::remove_all(gRoot);
  return 0;
}
