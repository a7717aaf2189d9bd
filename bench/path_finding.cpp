// Grid path finding: AStarGrid against a plain Dijkstra on the same 256 × 256 grids,
// corner to corner, four-way moves. Two grids: unit costs with 20% blocked cells, and
// mixed costs from 0.5 to 2 (a weaker heuristic) with 20% blocked cells. Fixed seeds.
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "../tests/services/path_finding/plain_dijkstra.h"
#include "engine/services/path_finding/a_star_grid.h"

namespace {

using engine::AStarGrid;
using engine::GridCell;
using engine::MovementPattern;

constexpr int kSize = 256;

AStarGrid MakeGrid(bool mixedCosts, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  AStarGrid grid(kSize, kSize);
  for (;;) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool blocked = unit(rng) < 0.2f;
        grid.SetCost(x, y, blocked ? AStarGrid::kBlocked : (mixedCosts ? 0.5f + 1.5f * unit(rng) : 1.0f));
      }
    grid.SetCost(0, 0, 1);
    grid.SetCost(kSize - 1, kSize - 1, 1);
    if (!grid.FindPath({0, 0}, {kSize - 1, kSize - 1}, MovementPattern::FourWay()).empty()) return grid;
  }
}

const AStarGrid& Grid(bool mixed) {
  static const AStarGrid unitGrid = MakeGrid(false, 7);
  static const AStarGrid mixedGrid = MakeGrid(true, 11);
  return mixed ? mixedGrid : unitGrid;
}

void BM_AStarGrid(benchmark::State& state) {
  AStarGrid grid = Grid(state.range(0) != 0);
  const MovementPattern pattern = MovementPattern::FourWay();
  std::vector<GridCell> path;
  for (auto _ : state) {
    grid.FindPath({0, 0}, {kSize - 1, kSize - 1}, pattern, path);
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["cost"] = grid.PathCost(path);
  state.counters["expanded"] = static_cast<double>(grid.lastExpandedCount());
}

void BM_PlainDijkstra(benchmark::State& state) {
  const AStarGrid& grid = Grid(state.range(0) != 0);
  const MovementPattern pattern = MovementPattern::FourWay();
  testing_support::DijkstraResult result;
  for (auto _ : state) {
    result = testing_support::PlainDijkstra(grid, {0, 0}, {kSize - 1, kSize - 1}, pattern);
    benchmark::DoNotOptimize(result.path.data());
  }
  state.counters["cost"] = result.cost;
}

}  // namespace

// Argument 0: unit costs; 1: mixed costs 0.5 to 2.
BENCHMARK(BM_AStarGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainDijkstra)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
