// A clock that stands still until a test moves it; installed for the
// lifetime of the object. Timed waits on it end when a step reaches them.
// A test proves that nothing follows a step by Settle: the threads waiting
// on the clock have seen the step and gone back to waiting with nothing to
// do, so whatever the step released has happened.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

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

  std::chrono::nanoseconds Steady() const override {
    t_readIn = round_.load();
    return std::chrono::nanoseconds(now_.load());
  }
  std::chrono::system_clock::time_point Wall() const override {
    return wallAtStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(Steady() - start_);
  }
  void Advance(std::chrono::nanoseconds step) { now_ += step.count(); }

  // Waits until `threads` threads other than the caller have each read
  // this clock since the call and then gone back to a wait on it with
  // nothing to do; false when that takes longer than `patience` of real
  // time.
  bool Settle(size_t threads = 1, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    std::unique_lock lock(settleLock_);
    round_ = ++s_rounds;
    rested_.clear();
    return restedChanged_.wait_for(lock, patience, [&] { return rested_.size() >= threads; });
  }

 protected:
  // A waiting thread found nothing to do: it rests in this round when it
  // read the time after the round began.
  std::chrono::nanoseconds RealSlice(std::chrono::nanoseconds remaining) const override {
    {
      std::lock_guard lock(settleLock_);
      if (t_readIn == round_ && rested_.insert(std::this_thread::get_id()).second) restedChanged_.notify_all();
    }
    return Clock::RealSlice(remaining);
  }

 private:
  // Rounds are numbered across clocks, so that a thread's read of an
  // earlier clock never counts for this one.
  static inline std::atomic<uint64_t> s_rounds{0};
  // The round in which this thread last read the time.
  static inline thread_local uint64_t t_readIn = 0;

  const std::chrono::nanoseconds start_;
  const std::chrono::system_clock::time_point wallAtStart_;
  std::atomic<int64_t> now_;
  std::atomic<uint64_t> round_{0};
  mutable std::mutex settleLock_;
  mutable std::condition_variable restedChanged_;
  mutable std::set<std::thread::id> rested_;
};

}  // namespace testsupport
