// A clock that stands still until a test moves it; installed for the
// lifetime of the object. Timed waits on it end when a step reaches them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "win32/Time.h"

namespace testsupport {

class SteppedClock : public win32::Clock {
 public:
  // start: where the clock stands, so that it can take over from another
  // clock without going back.
  explicit SteppedClock(std::chrono::nanoseconds start = std::chrono::hours(1)) : now_(start.count()) {
    win32::SetClockForTesting(this);
  }
  ~SteppedClock() override { win32::SetClockForTesting(nullptr); }
  std::chrono::nanoseconds Steady() const override { return std::chrono::nanoseconds(now_.load()); }
  std::chrono::system_clock::time_point Wall() const override { return std::chrono::system_clock::time_point{}; }
  void Advance(std::chrono::milliseconds step) { now_ += std::chrono::nanoseconds(step).count(); }

 private:
  std::atomic<int64_t> now_;
};

}  // namespace testsupport
