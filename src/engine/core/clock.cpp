/*
 * Reads elapsed time from the steady clock, which never runs backwards, and wall time from the
 * system clock, which can be adjusted.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace engine {

double RealClock::NowSeconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t RealWallClock::NowMillis() const {
  using namespace std::chrono;
  // The cast drops the fraction: 1234.9 ms gives 1234.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double RealWallClock::NowMillisExact() const {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
