/*
 * Turns a list of offsets into a pattern that keeps each offset's Euclidean length at the same
 * index, and picks the largest of three distance formulas that is still a lower bound for all of
 * them.
 */
#include "engine/services/path_finding/movement_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

MovementPattern::MovementPattern(std::vector<GridCell> offsets) {
  bool axisOnly = true;
  bool kingOnly = true;
  for (GridCell o : offsets) {
    if (o == GridCell{} || std::find(mOffsets.begin(), mOffsets.end(), o) != mOffsets.end()) continue;
    mOffsets.push_back(o);
    mLengths.push_back(std::sqrt(static_cast<double>(o.x) * o.x + static_cast<double>(o.y) * o.y));
    const int ax = std::abs(o.x), ay = std::abs(o.y);
    // A knight move (1, 2) has ax + ay = 3 and ay > 1, so both flags clear and the metric is
    // Euclidean; (1, 1) clears only axisOnly and gives octile. An empty list leaves both set and
    // gives Manhattan.
    if (ax + ay != 1) axisOnly = false;
    if (ax > 1 || ay > 1) kingOnly = false;
  }
  mMetric = axisOnly ? Metric::Manhattan : (kingOnly ? Metric::Octile : Metric::Euclidean);
}

MovementPattern MovementPattern::FourWay() { return MovementPattern{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}; }

MovementPattern MovementPattern::EightWay() {
  return MovementPattern{{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
}

double MovementPattern::Distance(GridCell a, GridCell b) const {
  switch (mMetric) {
    case Metric::Manhattan:
      return Distance<Metric::Manhattan>(a.x - b.x, a.y - b.y);
    case Metric::Octile:
      return Distance<Metric::Octile>(a.x - b.x, a.y - b.y);
    case Metric::Euclidean:
      break;
  }
  return Distance<Metric::Euclidean>(a.x - b.x, a.y - b.y);
}

}  // namespace engine
