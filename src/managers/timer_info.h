// A timer event: an action that the timer manager calls once per period while the event is
// neither stopped nor marked for removal. Owners and the manager share it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace host {

struct TimerInfo {
  explicit TimerInfo(std::function<void()> action) : callback(std::move(action)) {}

  int64_t tick = 0;      // calls so far
  bool stop = false;     // stopped: skipped, keeps its tick
  bool delete_ = false;  // marked for removal: leaves the list at the end of the next Run
  std::function<void()> callback;
};

}  // namespace host
