// Helpers shared by the update road's benchmarks: a scratch folder, random file bodies,
// shell commands for the peer programs, and a reporter that keeps the median times so a
// benchmark can print its side-by-side figures at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace update_bench {

namespace fs = std::filesystem;

inline fs::path ScratchFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("host-bench-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Bytes that no compressor shrinks (xorshift), different for every seed.
inline std::string RandomBytes(std::size_t size, uint64_t seed) {
  std::string out(size, '\0');
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    out[i] = static_cast<char>(x >> 24);
  }
  return out;
}

inline std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs a shell command; its exit status (-1 when it could not run).
inline int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return status == -1 ? -1 : WEXITSTATUS(status);
}

inline bool HaveProgram(const std::string& name) { return Shell("command -v " + name + " >/dev/null 2>&1") == 0; }

// Keeps the median wall time of every benchmark, in seconds.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (median || single) seconds[run.run_name.function_name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
      for (const auto& [name, counter] : run.counters)
        if (median || single) counters[run.run_name.function_name + "/" + name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Seconds(const std::string& name) const {
    auto it = seconds.find(name);
    return it == seconds.end() ? 0 : it->second;
  }
  double Counter(const std::string& name) const {
    auto it = counters.find(name);
    return it == counters.end() ? 0 : it->second;
  }

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      default: return 1;
    }
  }
  std::map<std::string, double> seconds;
  std::map<std::string, double> counters;
};

}  // namespace update_bench
