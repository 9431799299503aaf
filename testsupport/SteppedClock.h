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
  // start: where the steady clock stands, so that it can take over from
  // another clock without going back. wallAtStart: what the wall clock
  // reads then; it moves with the steps.
  explicit SteppedClock(std::chrono::nanoseconds start = std::chrono::hours(1),
                        std::chrono::system_clock::time_point wallAtStart = {})
      : start_(start), wallAtStart_(wallAtStart), now_(start.count()) {
    win32::SetClockForTesting(this);
  }
  ~SteppedClock() override { win32::SetClockForTesting(nullptr); }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

  std::chrono::nanoseconds Steady() const override { return std::chrono::nanoseconds(now_.load()); }
  std::chrono::system_clock::time_point Wall() const override {
    return wallAtStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(Steady() - start_);
  }
  void Advance(std::chrono::nanoseconds step) { now_ += step.count(); }

 private:
  const std::chrono::nanoseconds start_;
  const std::chrono::system_clock::time_point wallAtStart_;
  std::atomic<int64_t> now_;
};

}  // namespace testsupport
