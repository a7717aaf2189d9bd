// Clocks the runner injects: real time for the player, a manual clock for tests,
// and a wall clock (milliseconds since 1970) that tests can pin.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale; only differences matter.
  virtual double NowSeconds() const = 0;
};

class RealClock final : public Clock {
 public:
  double NowSeconds() const override;
};

class ManualClock final : public Clock {
 public:
  double NowSeconds() const override { return mNow; }
  void Advance(double seconds) { mNow += seconds; }

 private:
  double mNow = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual int64_t NowMillis() const = 0;
  // Fractional milliseconds since 1970 for callers that want them.
  virtual double NowMillisExact() const { return static_cast<double>(NowMillis()); }
};

class RealWallClock final : public WallClock {
 public:
  int64_t NowMillis() const override;
  double NowMillisExact() const override;
};

class PinnedWallClock final : public WallClock {
 public:
  explicit PinnedWallClock(int64_t millis = 0) : mMillis(millis) {}
  int64_t NowMillis() const override { return mMillis; }
  void Set(int64_t millis) { mMillis = millis; }
  void Advance(int64_t millis) { mMillis += millis; }

 private:
  int64_t mMillis;
};

}  // namespace engine
