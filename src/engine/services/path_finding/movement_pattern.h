// The moves a path may make from a cell: a list of cell offsets, with the length of each
// step and the distance heuristic that stays a lower bound for this set of moves.
//
// The heuristic kind is chosen from the offsets:
//   - only unit steps along the axes            -> Manhattan distance
//   - only steps of the eight king moves        -> octile distance (diagonals √2)
//   - anything else (knight moves, long jumps)   -> straight-line distance
// Each is a lower bound on the summed step lengths of any path made of these moves, and
// it obeys the triangle inequality, so A* with it never needs to reopen a cell.
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/services/path_finding/grid_cell.h"

namespace engine {

class MovementPattern {
 public:
  enum class Metric { Manhattan, Octile, Euclidean };
  static constexpr double kOctileDiagonalExtra = 0.41421356237309504880;  // √2 − 1

  MovementPattern() = default;
  // Offsets of (0, 0) and repeated offsets are dropped.
  explicit MovementPattern(std::vector<GridCell> offsets);
  MovementPattern(std::initializer_list<GridCell> offsets) : MovementPattern(std::vector<GridCell>(offsets)) {}

  // (-1, 0), (0, -1), (+1, 0), (0, +1).
  static MovementPattern FourWay();
  // The four axis moves, then the four diagonals.
  static MovementPattern EightWay();

  const std::vector<GridCell>& offsets() const { return mOffsets; }
  // Euclidean length of offsets()[i].
  const std::vector<double>& stepLengths() const { return mLengths; }
  Metric metric() const { return mMetric; }
  bool empty() const { return mOffsets.empty(); }

  // Lower bound on the summed step length from a to b.
  double Distance(GridCell a, GridCell b) const;
  // The same for one metric and a difference of cells (inlined into searches).
  template <Metric kMetric>
  static double Distance(int dx, int dy) {
    const double ax = dx < 0 ? -dx : dx;
    const double ay = dy < 0 ? -dy : dy;
    if constexpr (kMetric == Metric::Manhattan) {
      return ax + ay;
    } else if constexpr (kMetric == Metric::Octile) {
      return (ax > ay ? ax : ay) + kOctileDiagonalExtra * (ax < ay ? ax : ay);
    } else {
      return std::sqrt(ax * ax + ay * ay);
    }
  }

 private:
  std::vector<GridCell> mOffsets;
  std::vector<double> mLengths;
  Metric mMetric = Metric::Manhattan;
};

}  // namespace engine
