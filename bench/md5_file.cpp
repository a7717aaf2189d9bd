// MD5 of a 256 MiB file: Util::MD5File (the hex digest the version check compares) against
// `openssl dgst -md5` on the same file, side by side in one run. Prints both throughputs and
// the ratio (target: >= 0.95).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "managers/util.h"

namespace {

// 268,435,456 bytes, a multiple of 8, which lets main fill the file in whole 8-byte words.
constexpr std::size_t kFileSize = std::size_t{256} << 20;
std::filesystem::path gPath;

// Returns the hex digest, or an empty string if the program can't be started or prints nothing. An
// empty result then differs from our digest and shows as a mismatch.
std::string OpenSslDigest(const std::filesystem::path& path) {
  std::string command = "openssl dgst -md5 -r '" + path.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char line[256] = {};
  std::string out = std::fgets(line, sizeof line, pipe) != nullptr ? line : "";
  ::pclose(pipe);
  // With -r the line starts with the digest, and 128 bits make 32 hex digits. On an empty string
  // substr(0, 32) is valid and stays empty.
  return out.substr(0, 32);
}

void BM_UtilMd5File(benchmark::State& state) {
  const std::string path = gPath.string();
  for (auto _ : state) {
    std::string digest = host::Util::MD5File(path);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

// Each iteration starts a shell and the openssl program and reads its output, so process start-up
// is part of the measured time.
void BM_OpenSslDgstMd5(benchmark::State& state) {
  for (auto _ : state) {
    auto digest = OpenSslDigest(gPath);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

// The other program's time is wall-clock time, so both are measured in real time.
BENCHMARK(BM_UtilMd5File)->Iterations(6)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslDgstMd5)->Iterations(6)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        // Dividing by 1e3 is right only while both benchmarks are registered in milliseconds.
        seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e3;  // ms -> s
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  gPath = std::filesystem::temp_directory_path() / ("bench-md5-" + std::to_string(::getpid()) + ".bin");
  {
    std::vector<uint8_t> bytes(kFileSize);
    // The state must not be zero, since the shifts and xors below would then yield only zeros. A
    // fixed start gives the same contents in each run.
    uint64_t x = 0x9e3779b97f4a7c15ull;
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      std::memcpy(bytes.data() + i, &x, 8);
    }
    if (!engine::WriteFileAtomic(gPath, bytes)) {
      std::fprintf(stderr, "cannot write %s\n", gPath.c_str());
      return 1;
    }
  }
  // Both digests are taken before timing starts, and their comparison also decides the exit status
  // at the end.
  std::string ours = host::Util::MD5File(gPath.string());  // also brings the file into the page cache
  std::string theirs = OpenSslDigest(gPath);
  std::printf("digest: Util %s, openssl %s%s\n", ours.c_str(), theirs.c_str(), ours == theirs ? "" : "  MISMATCH");

  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Removed before the results are looked at, so both returns below leave no file behind.
  std::filesystem::remove(gPath);

  double mib = static_cast<double>(kFileSize) / (1 << 20);
  double engineSeconds = reporter.seconds["BM_UtilMd5File"];
  double opensslSeconds = reporter.seconds["BM_OpenSslDgstMd5"];
  // A filtered-out benchmark reads as 0 from the map. The rates are then skipped, but the digest
  // check still sets the exit status.
  if (engineSeconds <= 0 || opensslSeconds <= 0) return ours == theirs ? 0 : 1;
  // A rate is the inverse of a time, so higher is better: 256 MiB in 0.4 s gives 640 MiB/s.
  double engineRate = mib / engineSeconds;
  double opensslRate = mib / opensslSeconds;
  std::printf("\nMD5 of a 256 MiB file (median of 3 x 6 runs, page cache warm)\n");
  std::printf("  Util::MD5File       %8.1f MiB/s\n", engineRate);
  std::printf("  openssl dgst -md5    %8.1f MiB/s\n", opensslRate);
  std::printf("  ratio Util/openssl   %8.3f  (target >= 0.95)\n", engineRate / opensslRate);
  return ours == theirs ? 0 : 1;
}
