#include "engine/services/path_finding/a_star_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

bool ValidCost(float cost) { return !std::isnan(cost) && cost >= 0; }

// A 4-ary min-heap on f: half the depth of a binary heap and a branch-free choice among
// the children, which matters when costs vary and most of the work is the open list.
template <class N>
void HeapPush(std::vector<N>& heap, N node) {
  size_t i = heap.size();
  heap.push_back(node);
  while (i > 0) {
    const size_t parent = (i - 1) / 4;
    if (heap[parent].f <= node.f) break;
    heap[i] = heap[parent];
    i = parent;
  }
  heap[i] = node;
}

template <class N>
N HeapPop(std::vector<N>& heap) {
  const N top = heap.front();
  const N last = heap.back();
  heap.pop_back();
  const size_t n = heap.size();
  if (n == 0) return top;
  size_t i = 0;
  for (;;) {
    const size_t first = 4 * i + 1;
    if (first >= n) break;
    const size_t stop = std::min(first + 4, n);
    size_t best = first;
    double bestF = heap[first].f;
    for (size_t c = first + 1; c < stop; ++c) {
      const bool less = heap[c].f < bestF;
      best = less ? c : best;
      bestF = less ? heap[c].f : bestF;
    }
    if (last.f <= bestF) break;
    heap[i] = heap[best];
    i = best;
  }
  heap[i] = last;
  return top;
}

}  // namespace

AStarGrid::AStarGrid(int width, int height, float defaultCost)
    : mWidth(std::max(0, width)), mHeight(std::max(0, height)) {
  if (static_cast<int64_t>(mWidth) * mHeight > std::numeric_limits<int32_t>::max()) {
    Log::Error("Path grid of " + std::to_string(width) + " x " + std::to_string(height) + " cells is too large");
    mWidth = mHeight = 0;
  }
  if (!ValidCost(defaultCost)) defaultCost = 1.0f;
  const size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  mCosts.assign(count, defaultCost);
  mMinCost = defaultCost;
  mState.assign(count, CellState{});
}

float AStarGrid::GetCost(int x, int y) const {
  return Contains(x, y) ? mCosts[static_cast<size_t>(IndexOf(x, y))] : kBlocked;
}

bool AStarGrid::SetCost(int x, int y, float cost) {
  if (!Contains(x, y) || !ValidCost(cost)) return false;
  float& slot = mCosts[static_cast<size_t>(IndexOf(x, y))];
  if (cost < mMinCost) {
    mMinCost = cost;
  } else if (slot == mMinCost && cost > slot) {
    mMinCostStale = true;  // the cheapest cell may have been this one
  }
  slot = cost;
  return true;
}

bool AStarGrid::Fill(float cost) {
  if (!ValidCost(cost)) return false;
  std::fill(mCosts.begin(), mCosts.end(), cost);
  mMinCost = cost;
  mMinCostStale = false;
  return true;
}

double AStarGrid::MinimumCost() {
  if (mMinCostStale) {
    float least = kBlocked;
    for (float c : mCosts) least = std::min(least, c);
    mMinCost = least;
    mMinCostStale = false;
  }
  return mMinCost;
}

void AStarGrid::NextGeneration() {
  mGeneration += 2;
  if (mGeneration == 0) {  // wrapped: forget every old stamp
    for (CellState& c : mState) c.stamp = 0;
    mGeneration = 2;
  }
}

std::vector<GridCell> AStarGrid::FindPath(GridCell start, GridCell end, const MovementPattern& pattern) {
  std::vector<GridCell> path;
  FindPath(start, end, pattern, path);
  return path;
}

bool AStarGrid::FindPath(GridCell start, GridCell end, const MovementPattern& pattern, std::vector<GridCell>& out) {
  out.clear();
  mLastExpanded = 0;
  if (!Contains(start) || !Contains(end)) return false;
  const int32_t endIndex = IndexOf(end.x, end.y);
  if (mCosts[static_cast<size_t>(endIndex)] == kBlocked) return false;
  if (start == end) {
    out.push_back(start);
    return true;
  }

  const double minCost = MinimumCost();
  // An infinite minimum cannot happen here (the end cell is finite); 0 turns A* into Dijkstra.
  const double hScale = (minCost > 0 && std::isfinite(minCost)) ? minCost : 0.0;
  switch (hScale > 0 ? pattern.metric() : MovementPattern::Metric::Manhattan) {
    case MovementPattern::Metric::Manhattan:
      return Search<MovementPattern::Metric::Manhattan>(start, end, pattern, hScale, out);
    case MovementPattern::Metric::Octile:
      return Search<MovementPattern::Metric::Octile>(start, end, pattern, hScale, out);
    case MovementPattern::Metric::Euclidean:
      break;
  }
  return Search<MovementPattern::Metric::Euclidean>(start, end, pattern, hScale, out);
}

// Open cells live in two places: a heap, and a stack of cells whose f equals the f of
// the cell being expanded. With a consistent heuristic no cell can beat those, so they are
// taken before the heap, last in first out; on open ground, where most successors tie,
// this skips nearly all heap work and walks straight on.
//
// Invariant: every f on the stack <= every f in the heap. A closed cell is final (the
// heuristic is consistent), so a duplicate entry of it is skipped when it comes up.
template <MovementPattern::Metric kMetric>
bool AStarGrid::Search(GridCell start, GridCell end, const MovementPattern& pattern, double hScale,
                       std::vector<GridCell>& out) {
  const std::vector<GridCell>& offsets = pattern.offsets();
  const std::vector<double>& lengths = pattern.stepLengths();
  const size_t moveCount = offsets.size();
  const int32_t endIndex = IndexOf(end.x, end.y);
  auto heuristic = [&](int x, int y) { return hScale * MovementPattern::Distance<kMetric>(x - end.x, y - end.y); };

  NextGeneration();
  mOpen.clear();
  mTies.clear();
  const uint32_t open = mGeneration;
  const uint32_t closed = mGeneration + 1;
  const int32_t startIndex = IndexOf(start.x, start.y);
  mState[static_cast<size_t>(startIndex)] = {0.0, -1, open};
  mTies.push_back({heuristic(start.x, start.y), startIndex});

  for (;;) {
    OpenNode node;
    if (!mTies.empty()) {
      node = mTies.back();
      mTies.pop_back();
    } else if (!mOpen.empty()) {
      node = HeapPop(mOpen);
    } else {
      return false;
    }
    CellState& current = mState[static_cast<size_t>(node.index)];
    if (current.stamp == closed) continue;
    current.stamp = closed;
    ++mLastExpanded;

    if (node.index == endIndex) {
      for (int32_t i = endIndex; i >= 0; i = mState[static_cast<size_t>(i)].parent) out.push_back({i % mWidth, i / mWidth});
      std::reverse(out.begin(), out.end());
      return true;
    }

    const double g0 = current.g;
    const int x = node.index % mWidth;
    const int y = node.index / mWidth;
    for (size_t k = 0; k < moveCount; ++k) {
      const int nx = x + offsets[k].x;
      const int ny = y + offsets[k].y;
      if (!Contains(nx, ny)) continue;
      const int32_t ni = IndexOf(nx, ny);
      const float cost = mCosts[static_cast<size_t>(ni)];
      if (cost == kBlocked) continue;
      CellState& next = mState[static_cast<size_t>(ni)];
      if (next.stamp == closed) continue;
      const double g = g0 + static_cast<double>(cost) * lengths[k];
      if (next.stamp == open && g >= next.g) continue;
      next = {g, node.index, open};
      const double f = g + heuristic(nx, ny);
      if (f <= node.f) {
        mTies.push_back({f, ni});
      } else {
        HeapPush(mOpen, OpenNode{f, ni});
      }
    }
  }
}

double AStarGrid::PathCost(const std::vector<GridCell>& path) const {
  double total = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    if (!Contains(path[i])) return kBlocked;
    const double dx = path[i].x - path[i - 1].x;
    const double dy = path[i].y - path[i - 1].y;
    total += static_cast<double>(GetCost(path[i].x, path[i].y)) * std::sqrt(dx * dx + dy * dy);
  }
  return total;
}

}  // namespace engine
