// The version check of two 10,000-line tables (game and data), side by side in one run:
//  - every file current (local lines carry the remote digests, nothing is hashed) against
//    reading the same two cached tables and splitting them into fields in a plain loop;
//    target: at most 3 times the plain loop;
//  - every file hashed (no cached tables) against `md5sum` over the same files;
//    target: at least 0.9 of md5sum's throughput.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_const.h"
#include "app/game_manager.h"
#include "engine/core/engine.h"
#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "update_support.h"

namespace {

using namespace update_bench;

// One table's worth; main builds two, so the check covers 20,000 files of 8 KiB, about 156 MiB in
// all.
constexpr int kLines = 10000;
constexpr std::size_t kFileSize = 8 * 1024;

fs::path gDir;
// File names are appended to this path as plain text, with no separator added.
std::string gCache;
std::string gGameTable, gDataTable;  // as the server sends them
fs::path gFileList;
// Total size of both tables' bodies, summed while Table writes them. One hashing pass reads this
// much, so both throughput figures rest on it.
uint64_t gHashedBytes = 0;

// Writes kLines files into the cache and returns their table, one "name|md5|size" line each, such
// as "game/1/f1234.ab|...|8192". The seed base keeps the bodies of the two tables apart: game uses
// seeds 0 to 9999, data 10000 to 19999.
std::string Table(const std::string& folder, int seedBase) {
  std::string table;
  for (int i = 0; i < kLines; ++i) {
    std::string name = folder + "/" + std::to_string(i / 1000) + "/f" + std::to_string(i) + ".ab";
    std::string body = RandomBytes(kFileSize, static_cast<uint64_t>(seedBase + i));
    fs::create_directories(fs::path(gCache + name).parent_path());
    std::ofstream(gCache + name, std::ios::binary) << body;
    // The digest is taken from the same bytes that went to disk, which is why a correct check
    // finds nothing to fetch.
    table += name + "|" + engine::Md5Hex(body) + "|" + std::to_string(body.size()) + "\n";
    gHashedBytes += body.size();
  }
  return table;
}

// What the check routine does with the tables once the remote texts have arrived: the
// cached tables read and decoded, the remote ones decoded, one listing of the cache, the
// two comparisons.
size_t Check(const std::string& localGame, const std::string& localData) {
  // Fresh dictionaries on each call, so no run profits from entries decoded by an earlier one.
  host::VersionDict local, remote, localD, remoteD;
  host::VersionSizes localSizes, remoteSizes, localDSizes, remoteDSizes;
  std::vector<std::string> gameFiles, dataFiles;
  // An empty path leaves the local dictionary empty, which is how the hashed benchmark runs
  // without cached tables. Any other path must name a readable file, because the result is
  // dereferenced at once.
  if (!localGame.empty()) host::GameManager::DecodeVersionFile(*engine::ReadAllText(localGame), local, localSizes);
  host::GameManager::DecodeVersionFile(gGameTable, remote, remoteSizes);
  const host::GameManager::FileSet present = host::GameManager::ListFiles(gCache);
  host::GameManager::CompareVersionFile(local, {}, remote, gameFiles, &present);
  if (!localData.empty()) host::GameManager::DecodeVersionFile(*engine::ReadAllText(localData), localD, localDSizes);
  host::GameManager::DecodeVersionFile(gDataTable, remoteD, remoteDSizes);
  host::GameManager::CompareDataVersionFile(localD, remoteD, dataFiles, &present);
  // The number of files the check would download. Both benchmarks expect 0, since the files on
  // disk match the remote tables.
  return gameFiles.size() + dataFiles.size();
}

void BM_CheckEveryFileCurrent(benchmark::State& state) {
  for (auto _ : state) {
    size_t fetch = Check(gCache + "version.txt", gCache + "xversion.txt");
    if (fetch != 0) state.SkipWithError("files to fetch");
  }
}

// The part of the check that asks the file system which files exist.
void BM_ListCache(benchmark::State& state) {
  // Timed alone so that main can subtract it from the full check.
  for (auto _ : state) {
    auto present = host::GameManager::ListFiles(gCache);
    benchmark::DoNotOptimize(present.size());
  }
}

// The yardstick for the check: the same two files read and cut at each '|' and newline, with no
// dictionary built. Three fields a line make 30,000 a table and 60,000 an iteration.
void BM_PlainReadAndSplit(benchmark::State& state) {
  for (auto _ : state) {
    size_t fields = 0;
    for (const char* name : {"version.txt", "xversion.txt"}) {
      std::string text = *engine::ReadAllText(gCache + name);
      std::vector<std::string> parts;
      size_t start = 0;
      for (size_t i = 0; i < text.size(); ++i) {
        // Each line ends in a newline, so the last field is closed inside the loop and no tail is
        // left over.
        if (text[i] == '|' || text[i] == '\n') {
          parts.push_back(text.substr(start, i - start));
          start = i + 1;
        }
      }
      fields += parts.size();
      benchmark::DoNotOptimize(parts.data());
    }
    benchmark::DoNotOptimize(fields);
  }
}

void BM_CheckEveryFileHashed(benchmark::State& state) {
  for (auto _ : state) {
    size_t fetch = Check("", "");
    if (fetch != 0) state.SkipWithError("files to fetch");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gHashedBytes));
}

void BM_Md5sumSameFiles(benchmark::State& state) {
  // The listed names are relative to the cache, hence the cd. With -d, xargs takes each line as
  // one argument; it may split the list over several md5sum processes.
  const std::string command = "cd " + Quote(gCache) + " && xargs -d '\\n' -a " + Quote(gFileList) + " md5sum > /dev/null";
  for (auto _ : state)
    if (Shell(command) != 0) state.SkipWithError("md5sum failed");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gHashedBytes));
}

BENCHMARK(BM_CheckEveryFileCurrent)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListCache)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAndSplit)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckEveryFileHashed)->Iterations(3)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
// Wall time matters here: md5sum works in child processes, whose CPU time would not count as this
// process's own.
BENCHMARK(BM_Md5sumSameFiles)->Iterations(3)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  gDir = ScratchFolder("version-check");
  // The engine options hold the clock's address, so the clock is declared first and destroyed
  // after the engine.
  engine::ManualClock clock;
  engine::EngineOptions options;
  options.clock = &clock;
  options.persistentDataPath = (gDir / "data").string();
  options.streamingAssetsPath = (gDir / "streaming").string();
  engine::Engine eng(options);
  host::AppConst::AppVersion = "1.0.0";
  gCache = host::AppConst::CachePath();
  fs::create_directories(gCache);
  gGameTable = Table("game", 0);
  gDataTable = Table("data", kLines);
  engine::WriteFileAtomic(gCache + "version.txt", gGameTable);
  engine::WriteFileAtomic(gCache + "xversion.txt", gDataTable);
  {
    // The inner block closes the stream, so the list is fully written before a shell command reads
    // it.
    std::ofstream list(gFileList = gDir / "files.txt");
    for (const std::string* table : {&gGameTable, &gDataTable}) {
      size_t start = 0;
      while (start < table->size()) {
        // Table ends each line with a newline, so this search succeeds on each pass. The name is
        // the text before the first '|'.
        size_t end = table->find('\n', start);
        list << table->substr(start, table->find('|', start) - start) << "\n";
        start = end + 1;
      }
    }
  }
  Shell("cat " + Quote(gFileList) + " > /dev/null");

  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::remove_all(gDir);

  const double current = reporter.Seconds("BM_CheckEveryFileCurrent");
  const double plain = reporter.Seconds("BM_PlainReadAndSplit");
  const double listing = reporter.Seconds("BM_ListCache");
  const double hashed = reporter.Seconds("BM_CheckEveryFileHashed");
  const double md5sum = reporter.Seconds("BM_Md5sumSameFiles");
  const double mib = static_cast<double>(gHashedBytes) / (1 << 20);
  std::printf("\nVersion check of two %d-line tables (medians)\n", kLines);
  // Seconds gives 0 for a benchmark that did not run, for example one filtered out on the command
  // line. The ratios are printed only when both times exist, which also avoids dividing by zero.
  if (current > 0 && plain > 0) {
    std::printf("  every file current        %8.2f ms\n", current * 1e3);
    std::printf("  plain read and split      %8.2f ms\n", plain * 1e3);
    std::printf("  ratio check/plain         %8.2f  (target <= 3)\n", current / plain);
    // With a check of 30 ms, a listing of 12 ms and a plain loop of 10 ms, the ratio is 3.00, and
    // 1.80 without the listing.
    std::printf("  of which the cache listing %7.2f ms (%d files); without it %.2f\n", listing * 1e3, 2 * kLines,
                (current - listing) / plain);
  }
  if (hashed > 0 && md5sum > 0) {
    std::printf("  every file hashed         %8.1f MiB/s (%d files of %zu KiB)\n", mib / hashed, 2 * kLines,
                kFileSize / 1024);
    std::printf("  md5sum over the same      %8.1f MiB/s\n", mib / md5sum);
    // Both sides process the same bytes, so the speed ratio is the inverse of the time ratio: 0.45
    // s for md5sum against 0.50 s for the host gives 0.9.
    std::printf("  ratio host/md5sum speed   %8.3f  (target >= 0.9)\n", md5sum / hashed);
  }
  return 0;
}
