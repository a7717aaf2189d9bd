/*
 * Tests AStarGrid with small drawn grids whose costs are worked out by hand, with random grids
 * compared against a plain Dijkstra search, and with costs that change between searches. Paths are
 * judged by their form and total cost and not cell by cell, because several routes can cost the
 * same. The expected numbers rest on one rule: a step costs the entered cell's cost times the
 * step's length, and the start cell is free.
 */
#include "engine/services/path_finding/a_star_grid.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/path_finding/plain_dijkstra.h"

namespace {

using engine::AStarGrid;
using engine::GridCell;
using engine::MovementPattern;

// Rows of a grid, row y = index in the list: '.' cost 1, '#' blocked, 'c' cost 0.1,
// '0' cost 0, '5' cost 5.
AStarGrid GridFrom(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  // The width comes from the first row, so the rows must all be at least that long. An empty list
  // gives a grid of 0 by 0.
  const int w = h ? static_cast<int>(rows[0].size()) : 0;
  AStarGrid grid(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      float cost = 1;
      if (c == '#') cost = AStarGrid::kBlocked;
      if (c == 'c') cost = 0.1f;
      if (c == '0') cost = 0;
      if (c == '5') cost = 5;
      grid.SetCost(x, y, cost);
    }
  return grid;
}

bool IsStepOf(const MovementPattern& pattern, GridCell from, GridCell to) {
  for (GridCell o : pattern.offsets())
    if (from + o == to) return true;
  return false;
}

// A path is well formed: start first, end last, every step a move of the pattern,
// no blocked cell after the start.
void ExpectWellFormed(const AStarGrid& grid, const std::vector<GridCell>& path, GridCell start, GridCell end,
                      const MovementPattern& pattern) {
  // A failed ASSERT leaves only this helper, which keeps front() and back() from being called on
  // an empty path.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), start);
  EXPECT_EQ(path.back(), end);
  // Starts at the second cell, because a path may begin on a blocked cell but not enter one.
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_TRUE(IsStepOf(pattern, path[i - 1], path[i])) << "step " << i;
    EXPECT_FALSE(grid.IsBlocked(path[i].x, path[i].y)) << "cell " << i;
  }
}

struct PathCase {
  const char* name;
  std::vector<std::string> rows;
  GridCell start;
  GridCell end;
  bool eightWay;
  double expectedCost;  // negative: no path
  // Counts the start too, so it is one more than the number of steps: four right and four down
  // make 8 steps and 9 cells.
  size_t expectedCells;
};

TEST(AStarGrid, FindsLowestCostPathsOnTableOfGrids) {
  const double kSqrt2 = std::sqrt(2.0);
  const float kCheap = 0.1f;
  // The wall case goes 4 right, 2 down through the gap and 4 back, for a cost of 10. The cheap
  // detour enters five cells of 0.1 and then the end at cost 1, about 1.5 in all. The zero-cost
  // detour pays only for the end, while its top row would cost 8. With expensive cells the way
  // round costs 6 against 16 straight through.
  const std::vector<PathCase> cases = {
      {"open field, four way", {".....", ".....", ".....", ".....", "....."}, {0, 0}, {4, 4}, false, 8, 9},
      {"open field, eight way", {".....", ".....", ".....", ".....", "....."}, {0, 0}, {4, 4}, true, 4 * kSqrt2, 5},
      {"wall with a gap", {".....", "####.", "....."}, {0, 0}, {0, 2}, false, 10, 11},
      {"blocked end", {"...", ".#.", "..."}, {0, 0}, {1, 1}, false, -1, 0},
      {"unreachable end", {".....", "..###", "..#.#", "..###"}, {0, 0}, {3, 2}, false, -1, 0},
      {"start equals end", {"...", "...", "..."}, {1, 1}, {1, 1}, false, 0, 1},
      {"end outside the grid", {"...", "..."}, {0, 0}, {3, 0}, false, -1, 0},
      {"start outside the grid", {"...", "..."}, {-1, 0}, {2, 0}, false, -1, 0},
      // A heuristic that assumes cost >= 1 walks the top row (cost 4); the cheap detour costs less.
      {"cheap detour below cost 1", {".....", "ccccc", "....."}, {0, 0}, {4, 0}, false, 5 * kCheap + 1, 7},
      {"zero-cost cells", {"..5..", "00000", "....."}, {0, 0}, {4, 0}, false, 1, 7},
      {"expensive cells avoided", {".555.", ".....", "....."}, {0, 0}, {4, 0}, false, 6, 7},
      {"blocked start may walk off", {"#..", "...", "..."}, {0, 0}, {2, 0}, false, 2, 3},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    AStarGrid grid = GridFrom(c.rows);
    // Guards the case itself: if the drawn start were not blocked, the search would succeed
    // without testing anything.
    if (std::string(c.name) == "blocked start may walk off") {
      ASSERT_TRUE(grid.IsBlocked(0, 0));
    }
    const MovementPattern pattern = c.eightWay ? MovementPattern::EightWay() : MovementPattern::FourWay();
    std::vector<GridCell> path = grid.FindPath(c.start, c.end, pattern);
    if (c.expectedCost < 0) {
      EXPECT_TRUE(path.empty());
      continue;
    }
    ExpectWellFormed(grid, path, c.start, c.end, pattern);
    EXPECT_EQ(path.size(), c.expectedCells);
    EXPECT_NEAR(grid.PathCost(path), c.expectedCost, 1e-6);
  }
}

TEST(AStarGrid, MatchesPlainDijkstraOnRandomGrids) {
  // The fixed seed draws the same grids on each run with the same standard library, so a failure
  // can be found again by its round and search number.
  std::mt19937 rng(20240611);
  // The third pattern mixes knight moves with a step to the right and one towards smaller y,
  // without their opposites. A search that took moves to be reversible would give wrong costs on
  // it.
  const std::vector<MovementPattern> patterns = {
      MovementPattern::FourWay(), MovementPattern::EightWay(),
      MovementPattern{{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}, {1, 0}, {0, -1}}};
  std::uniform_real_distribution<float> unit(0, 1);
  int found = 0;
  for (int round = 0; round < 300; ++round) {
    const int w = 1 + static_cast<int>(rng() % 24);
    const int h = 1 + static_cast<int>(rng() % 24);
    AStarGrid grid(w, h);
    // Costs from 0 to 5, with a share of cheap cells below 1 and of blocked cells.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float r = unit(rng);
        // About a fifth of the cells are blocked, a fifth cost between 0 and 1, and the rest
        // between 1 and 5.
        grid.SetCost(x, y, r < 0.2f ? AStarGrid::kBlocked : (r < 0.4f ? unit(rng) : 1 + 4 * unit(rng)));
      }
    const MovementPattern& pattern = patterns[static_cast<size_t>(round) % patterns.size()];
    // Several searches on one grid with costs changed between them, so stale buffers or a
    // stale minimum cost would show.
    for (int search = 0; search < 4; ++search) {
      const GridCell start{static_cast<int>(rng() % static_cast<unsigned>(w)), static_cast<int>(rng() % static_cast<unsigned>(h))};
      const GridCell end{static_cast<int>(rng() % static_cast<unsigned>(w)), static_cast<int>(rng() % static_cast<unsigned>(h))};
      const auto expected = testing_support::PlainDijkstra(grid, start, end, pattern);
      const auto path = grid.FindPath(start, end, pattern);
      SCOPED_TRACE("round " + std::to_string(round) + " search " + std::to_string(search));
      if (!std::isfinite(expected.cost)) {
        EXPECT_TRUE(path.empty());
      } else {
        ExpectWellFormed(grid, path, start, end, pattern);
        // The tolerance grows with the cost, since longer sums gather more rounding: a cost of 100
        // allows about 1e-7.
        EXPECT_NEAR(grid.PathCost(path), expected.cost, 1e-9 * (1 + expected.cost));
        ++found;
      }
      const int cx = static_cast<int>(rng() % static_cast<unsigned>(w));
      const int cy = static_cast<int>(rng() % static_cast<unsigned>(h));
      // Sets 3 after an even search and 0.01 after an odd one, so the grid's minimum can both fall
      // and rise. The chosen cell may have been blocked and is then opened.
      grid.SetCost(cx, cy, search % 2 ? 0.01f : 3.0f);
    }
  }
  EXPECT_GT(found, 300);  // the comparison covered many real paths, not just empty answers
}

TEST(AStarGrid, RefusesCellsOutsideTheGridAndInvalidCosts) {
  AStarGrid grid(3, 2);
  EXPECT_FALSE(grid.SetCost(3, 0, 2));
  EXPECT_FALSE(grid.SetCost(0, -1, 2));
  EXPECT_FALSE(grid.SetCost(1, 1, -1));
  // Comparisons with NaN are false, so a check for negative costs alone would let it in.
  EXPECT_FALSE(grid.SetCost(1, 1, std::nanf("")));
  EXPECT_EQ(grid.GetCost(1, 1), 1.0f);
  // Cells outside the grid count as blocked, so a caller need not test the bounds first.
  EXPECT_TRUE(grid.IsBlocked(5, 5));
  EXPECT_TRUE(grid.Block(1, 1));
  EXPECT_TRUE(grid.IsBlocked(1, 1));
  EXPECT_TRUE(grid.SetCost(1, 1, 1));
  EXPECT_FALSE(grid.IsBlocked(1, 1));
}

TEST(AStarGrid, RaisingTheCheapestCellKeepsPathsOptimal) {
  // The minimum cost drops to 0.1 and comes back to 1: the heuristic must follow both ways.
  AStarGrid grid(8, 3);
  const MovementPattern pattern = MovementPattern::FourWay();
  grid.SetCost(3, 1, 0.1f);
  // Seven cells are entered along the row, six at 1 and one at 0.1, which makes 6.1. After the
  // fill with 0.5 the same seven cost 3.5.
  EXPECT_NEAR(grid.PathCost(grid.FindPath({0, 1}, {7, 1}, pattern)), 6.1, 1e-6);
  grid.SetCost(3, 1, 1);
  EXPECT_NEAR(grid.PathCost(grid.FindPath({0, 1}, {7, 1}, pattern)), 7, 1e-6);
  grid.Fill(0.5f);
  EXPECT_NEAR(grid.PathCost(grid.FindPath({0, 1}, {7, 1}, pattern)), 3.5, 1e-6);
}

TEST(MovementPattern, ChoosesTheTightestLowerBound) {
  EXPECT_EQ(MovementPattern::FourWay().metric(), MovementPattern::Metric::Manhattan);
  EXPECT_EQ(MovementPattern::EightWay().metric(), MovementPattern::Metric::Octile);
  // These moves are neither straight nor diagonal single steps, so the bound is the straight-line
  // distance: offsets of 3 and 4 give 5. For eight-way moves, (3, 1) takes one diagonal and two
  // straight steps.
  const MovementPattern knight{{1, 2}, {2, 1}};
  EXPECT_EQ(knight.metric(), MovementPattern::Metric::Euclidean);
  EXPECT_DOUBLE_EQ(knight.Distance({0, 0}, {3, 4}), 5);
  EXPECT_DOUBLE_EQ(MovementPattern::EightWay().Distance({0, 0}, {3, 1}), 2 + std::sqrt(2.0));
  // The offset that stays in place and the repeated one are both dropped, which leaves just (1,
  // 0).
  const MovementPattern dupes{{0, 0}, {1, 0}, {1, 0}};
  EXPECT_EQ(dupes.offsets().size(), 1u);
}

TEST(GridCell, TextFormNamesThePosition) { EXPECT_EQ(GridCell(3, -2).ToString(), "Position: (3, -2)"); }

}  // namespace
