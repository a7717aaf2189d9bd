// A grid of cell costs and an A* search for lowest-cost paths over it.
//
// Cost model
//   - Every cell has a cost, a float >= 0 (the default is given on creation, usually 1).
//     Positive infinity blocks the cell. Negative and NaN costs are refused by SetCost.
//   - A path is a list of cells, each reached from the one before by an offset of the
//     movement pattern. Moving from a cell by offset (dx, dy) into cell n costs
//         cost(n) × √(dx² + dy²)
//     so an axis step costs cost(n), a diagonal step cost(n) × √2. The start cell's own
//     cost is not counted. Offsets longer than one cell jump: the cells in between are
//     neither entered nor checked.
//   - FindPath returns a path of lowest total cost: start first, end last; the single cell
//     start when start == end; empty when either end lies outside the grid, the end cell
//     is blocked, or no path reaches it. The start cell may itself be blocked (a character
//     standing on a cell that was blocked under it can still walk off).
//
// Search
//   A* whose heuristic is  minCost × distance(n, end),  where minCost is the smallest
//   finite cell cost present in the grid and distance is the pattern's lower bound on the
//   summed step lengths (MovementPattern). Every step costs at least minCost × its length,
//   so the heuristic never overestimates, whatever costs are set, costs below 1 included;
//   with a minimum cost of 0 it is 0 and the search is Dijkstra's.
//   Buffers (costs so far, parents, the open heap) are flat arrays kept between searches
//   and invalidated by a generation stamp, so a search allocates nothing but its result.
//
// Not thread-safe: a search writes the grid's work buffers.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/services/path_finding/grid_cell.h"
#include "engine/services/path_finding/movement_pattern.h"

namespace engine {

class AStarGrid {
 public:
  static constexpr float kBlocked = std::numeric_limits<float>::infinity();

  // A grid of width × height cells, all at defaultCost (1 when that is negative or NaN).
  // Negative sizes count as 0; a grid of more than 2^31 − 1 cells is refused (logged) and
  // made empty.
  AStarGrid(int width, int height, float defaultCost = 1.0f);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
  bool Contains(GridCell c) const { return Contains(c.x, c.y); }

  // Cost of a cell; kBlocked outside the grid.
  float GetCost(int x, int y) const;
  // False (and no change) outside the grid or for a negative or NaN cost.
  bool SetCost(int x, int y, float cost);
  bool Block(int x, int y) { return SetCost(x, y, kBlocked); }
  bool IsBlocked(int x, int y) const { return GetCost(x, y) == kBlocked; }
  // Sets every cell; false (and no change) for a negative or NaN cost.
  bool Fill(float cost);

  std::vector<GridCell> FindPath(GridCell start, GridCell end, const MovementPattern& pattern);
  // The same into a caller's vector (cleared first); true when a path was found.
  bool FindPath(GridCell start, GridCell end, const MovementPattern& pattern, std::vector<GridCell>& out);

  // Total cost of a path under the cost model (+infinity when a cell is outside the grid).
  double PathCost(const std::vector<GridCell>& path) const;
  // Cells taken off the open list by the last search (for benchmarks and tests).
  int64_t lastExpandedCount() const { return mLastExpanded; }

 private:
  struct OpenNode {
    double f;
    int32_t index;
  };
  int32_t IndexOf(int x, int y) const { return y * mWidth + x; }
  double MinimumCost();
  template <MovementPattern::Metric kMetric>
  bool Search(GridCell start, GridCell end, const MovementPattern& pattern, double hScale, std::vector<GridCell>& out);
  void NextGeneration();

  int mWidth;
  int mHeight;
  std::vector<float> mCosts;
  double mMinCost;
  bool mMinCostStale = false;

  // Search state per cell, packed so one look at a neighbour touches one cache line.
  // The entry is valid when stamp is mGeneration (open) or mGeneration + 1 (closed).
  struct CellState {
    double g = 0;
    int32_t parent = -1;
    uint32_t stamp = 0;
  };
  std::vector<CellState> mState;
  std::vector<OpenNode> mOpen;  // 4-ary heap on f
  std::vector<OpenNode> mTies;  // cells tied with the one being expanded
  uint32_t mGeneration = 0;     // even; advances by 2 per search
  int64_t mLastExpanded = 0;
};

}  // namespace engine
