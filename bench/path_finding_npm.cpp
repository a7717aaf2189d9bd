// Grid A* (AStarGrid, four-way moves) against the npm package `pathfinding` (its A*
// finder without diagonal moves, run by the machine's Node.js) on the same grids: 512 x 512
// and 1024 x 1024 with 20% blocked cells from fixed seeds, corner to corner. The grids go
// to files that both sides read; prints milliseconds per path for both and the ratio
// (target: ours at least 10 times faster on both grids).
//
// bench/path_finding_npm/run.sh builds this in release, installs the npm package under
// build/ and runs it. Arguments:
//   --node-script=PATH    bench/path_finding_npm/astar.js (default: beside this file)
//   --node-modules=DIR    where the npm package is installed (NODE_PATH for the script)
//   --work=DIR            where the grid files go (default: ./path_finding_npm)
//   --reps=N --npm-reps=N timed searches per grid (defaults 40 and 10)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/services/path_finding/a_star_grid.h"

namespace {

using engine::AStarGrid;
using engine::GridCell;
using engine::MovementPattern;

struct Options {
  std::filesystem::path nodeScript = std::filesystem::path(__FILE__).parent_path() / "path_finding_npm" / "astar.js";
  std::filesystem::path nodeModules;
  std::filesystem::path work = "path_finding_npm";
  int reps = 40;
  int npmReps = 10;
};

// A size × size grid of unit cells, 20% blocked, corners open, with a corner-to-corner
// path (the seed moves on until one exists). Row y = 0 first, '1' blocked.
std::vector<std::string> MakeRows(int size, unsigned seed) {
  for (;; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<std::string> rows(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '0'));
    for (auto& row : rows)
      for (char& c : row) c = unit(rng) < 0.2f ? '1' : '0';
    rows.front().front() = '0';
    rows.back().back() = '0';
    AStarGrid grid(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '1') grid.Block(x, y);
    if (!grid.FindPath({0, 0}, {size - 1, size - 1}, MovementPattern::FourWay()).empty()) return rows;
  }
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Timing {
  double meanMs = 0;
  double bestMs = 0;
  size_t cells = 0;
  bool ok = false;
};

Timing TimeOurs(const std::vector<std::string>& rows, int reps) {
  const int size = static_cast<int>(rows.size());
  AStarGrid grid(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '1') grid.Block(x, y);
  const MovementPattern pattern = MovementPattern::FourWay();
  const GridCell start{0, 0};
  const GridCell end{size - 1, size - 1};
  Timing t;
  t.cells = grid.FindPath(start, end, pattern).size();  // warm-up
  double total = 0;
  t.bestMs = 1e300;
  for (int i = 0; i < reps; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<GridCell> path = grid.FindPath(start, end, pattern);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (path.size() != t.cells) std::fprintf(stderr, "path length changed between runs\n");
    total += ms;
    t.bestMs = std::min(t.bestMs, ms);
  }
  t.meanMs = total / reps;
  t.ok = true;
  return t;
}

Timing TimeNpm(const Options& opt, const std::filesystem::path& gridFile, int reps) {
  Timing t;
  std::string command;
  if (!opt.nodeModules.empty()) command += "NODE_PATH=" + Quote(opt.nodeModules.string()) + " ";
  command += "node " + Quote(opt.nodeScript.string()) + " " + Quote(gridFile.string()) + " " + std::to_string(reps);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return t;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    double mean = 0;
    double best = 0;
    size_t cells = 0;
    if (std::sscanf(line, "npm ms_mean=%lf ms_best=%lf cells=%zu", &mean, &best, &cells) == 3) {
      t = {mean, best, cells, true};
    } else {
      std::fputs(line, stderr);
    }
  }
  if (pclose(pipe) != 0) t.ok = false;
  return t;
}

bool ParseArgs(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* key) -> const char* {
      const std::string k = std::string(key) + "=";
      return a.rfind(k, 0) == 0 ? argv[i] + k.size() : nullptr;
    };
    if (const char* v = value("--node-script")) opt.nodeScript = v;
    else if (const char* v = value("--node-modules")) opt.nodeModules = v;
    else if (const char* v = value("--work")) opt.work = v;
    else if (const char* v = value("--reps")) opt.reps = std::max(1, std::atoi(v));
    else if (const char* v = value("--npm-reps")) opt.npmReps = std::max(1, std::atoi(v));
    else {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, opt)) return 2;
  std::filesystem::create_directories(opt.work);
  std::printf("%-11s %14s %14s %14s %14s %8s %8s\n", "grid", "ours ms/path", "ours best", "npm ms/path", "npm best",
              "ratio", "cells");
  bool allMet = true;
  for (const int size : {512, 1024}) {
    const std::vector<std::string> rows = MakeRows(size, 1000u + static_cast<unsigned>(size));
    const std::filesystem::path file = opt.work / ("grid_" + std::to_string(size) + ".txt");
    {
      std::ofstream out(file, std::ios::trunc);
      out << size << ' ' << size << '\n';
      for (const std::string& row : rows) out << row << '\n';
    }
    const Timing ours = TimeOurs(rows, opt.reps);
    const Timing npm = TimeNpm(opt, file, opt.npmReps);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    if (!npm.ok) {
      std::printf("%-11s %14.3f %14.3f %14s %14s %8s %8zu\n", name.c_str(), ours.meanMs, ours.bestMs, "failed", "-", "-",
                  ours.cells);
      allMet = false;
      continue;
    }
    const double ratio = npm.meanMs / ours.meanMs;
    std::printf("%-11s %14.3f %14.3f %14.3f %14.3f %7.1fx %8zu\n", name.c_str(), ours.meanMs, ours.bestMs, npm.meanMs,
                npm.bestMs, ratio, ours.cells);
    if (npm.cells != ours.cells)
      std::printf("  note: path lengths differ (ours %zu cells, npm %zu cells)\n", ours.cells, npm.cells);
    allMet = allMet && ratio >= 10;
  }
  std::printf("target (ours >= 10x faster on both grids): %s\n", allMet ? "met" : "NOT met");
  return 0;
}
