// A job for the extraction worker: a key naming the work and its parameters.
#pragma once

#include <any>
#include <string>
#include <vector>

namespace host {

struct ThreadEvent {
  std::string Key;
  std::vector<std::any> evParams;
};

}  // namespace host
