// Textbook Dijkstra over the same cost model as AStarGrid, kept deliberately plain
// (std::priority_queue, fresh buffers per call): the reference for tests and the baseline
// of the benchmark.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "engine/services/path_finding/a_star_grid.h"

namespace testing_support {

// An infinite cost with an empty path means that the end can't be reached. Callers test the cost
// with isfinite.
struct DijkstraResult {
  double cost = std::numeric_limits<double>::infinity();
  std::vector<engine::GridCell> path;
};

inline DijkstraResult PlainDijkstra(const engine::AStarGrid& grid, engine::GridCell start, engine::GridCell end,
                                    const engine::MovementPattern& pattern) {
  DijkstraResult result;
  // Only a blocked end is refused. A blocked start may be left, as in the search this is compared
  // with.
  if (!grid.Contains(start) || !grid.Contains(end) || grid.IsBlocked(end.x, end.y)) return result;
  const int w = grid.width();
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(grid.height());
  std::vector<double> dist(count, std::numeric_limits<double>::infinity());
  std::vector<int> parent(count, -1);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const int s = start.y * w + start.x;
  const int e = end.y * w + end.x;
  dist[static_cast<size_t>(s)] = 0;
  open.push({0.0, s});
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    // A cell is pushed again when a shorter way to it is found, and its old entry stays in the
    // queue. Such an entry holds more than the recorded distance and is skipped here.
    if (d > dist[static_cast<size_t>(i)]) continue;
    // Costs are not negative, so the distance of the end is final once it is taken from the queue.
    if (i == e) break;
    const int x = i % w, y = i / w;
    for (size_t k = 0; k < pattern.offsets().size(); ++k) {
      const int nx = x + pattern.offsets()[k].x, ny = y + pattern.offsets()[k].y;
      if (!grid.Contains(nx, ny) || grid.IsBlocked(nx, ny)) continue;
      const double nd = d + static_cast<double>(grid.GetCost(nx, ny)) * pattern.stepLengths()[k];
      const int n = ny * w + nx;
      if (nd < dist[static_cast<size_t>(n)]) {
        dist[static_cast<size_t>(n)] = nd;
        parent[static_cast<size_t>(n)] = i;
        open.push({nd, n});
      }
    }
  }
  if (!std::isfinite(dist[static_cast<size_t>(e)])) return result;
  result.cost = dist[static_cast<size_t>(e)];
  // The start keeps parent -1, because no distance can fall below its 0, and that ends the walk
  // back.
  for (int i = e; i >= 0; i = parent[static_cast<size_t>(i)]) result.path.push_back({i % w, i / w});
  std::reverse(result.path.begin(), result.path.end());
  return result;
}

}  // namespace testing_support
