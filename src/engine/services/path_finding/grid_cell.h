// A cell of a path-finding grid: integer column x and row y.
#pragma once

#include <string>

namespace engine {

struct GridCell {
  int x = 0;
  int y = 0;

  constexpr GridCell() = default;
  constexpr GridCell(int x_, int y_) : x(x_), y(y_) {}
  constexpr bool operator==(const GridCell&) const = default;
  constexpr GridCell operator+(GridCell o) const { return {x + o.x, y + o.y}; }

  // Text form used in path dumps: "Position: (x, y)".
  std::string ToString() const {
    return "Position: (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  }
};

}  // namespace engine
