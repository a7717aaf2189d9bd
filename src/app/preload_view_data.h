// What the preload view shows: a label and a progress from 0 to 1 (negative: no percentage).
#pragma once

#include <string>

namespace host {

struct PreloadViewData {
  std::string label;
  float progress = 0;
};

}  // namespace host
