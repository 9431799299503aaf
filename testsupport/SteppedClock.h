// A clock that stands still until a test moves it; installed for the
// lifetime of the object. Timed waits on it end when a step reaches them.
// A test proves that nothing follows a step by Settle: the threads waiting
// on the clock have seen the step and gone back to waiting with nothing to
// do, so whatever the step released has happened. SettleAll asks that of
// every thread that reads the clock and still runs, however many there are
// (none, once a stopped worker has ended).
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

#include "win32/Time.h"

namespace testsupport {

// Tells the stepped clocks when its thread, one that read them, ends.
struct SteppedClockDeparture {
  bool armed = false;
  ~SteppedClockDeparture();
};

class SteppedClock : public win32::Clock {
 public:
  // start: where the steady clock stands, so that it can take over from
  // another clock without going back. wallAtStart: what the wall clock
  // reads then; it moves with the steps.
  explicit SteppedClock(std::chrono::nanoseconds start = std::chrono::hours(1),
                        std::chrono::system_clock::time_point wallAtStart = {})
      : start_(start), wallAtStart_(wallAtStart), now_(start.count()) {
    {
      std::lock_guard lock(TheClocks().lock);
      TheClocks().clocks.insert(this);
    }
    win32::SetClockForTesting(this);
  }
  ~SteppedClock() override {
    win32::SetClockForTesting(nullptr);
    std::lock_guard lock(TheClocks().lock);
    TheClocks().clocks.erase(this);
  }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

  std::chrono::nanoseconds Steady() const override {
    if (t_readerOf != serial_) NoteReader();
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
  // Waits until every thread but the caller that has read this clock and
  // has not ended has read it since the call and then gone back to a wait
  // on it with nothing to do; false when that takes longer than `patience`.
  bool SettleAll(std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    std::unique_lock lock(settleLock_);
    round_ = ++s_rounds;
    rested_.clear();
    const std::thread::id caller = std::this_thread::get_id();
    return restedChanged_.wait_for(lock, patience, [&] {
      return std::all_of(readers_.begin(), readers_.end(),
                         [&](std::thread::id reader) { return reader == caller || rested_.count(reader) != 0; });
    });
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

  // The clocks alive, for a thread that ends to leave their readers. Never
  // destroyed: threads end after the static destructors have run too.
  struct Clocks {
    std::mutex lock;
    std::set<const SteppedClock*> clocks;
  };
  static Clocks& TheClocks() {
    static Clocks* const clocks = new Clocks;
    return *clocks;
  }
  friend struct SteppedClockDeparture;
  static inline thread_local SteppedClockDeparture t_departure;
  // The clock this thread is known to as a reader, by its serial number.
  static inline thread_local uint64_t t_readerOf = 0;
  static inline std::atomic<uint64_t> s_serials{0};

  void NoteReader() const {
    {
      std::lock_guard lock(settleLock_);
      readers_.insert(std::this_thread::get_id());
    }
    t_readerOf = serial_;
    t_departure.armed = true;
  }

  const uint64_t serial_ = ++s_serials;
  const std::chrono::nanoseconds start_;
  const std::chrono::system_clock::time_point wallAtStart_;
  std::atomic<int64_t> now_;
  std::atomic<uint64_t> round_{0};
  mutable std::mutex settleLock_;
  mutable std::condition_variable restedChanged_;
  mutable std::set<std::thread::id> rested_;
  mutable std::set<std::thread::id> readers_;
};

inline SteppedClockDeparture::~SteppedClockDeparture() {
  if (!armed) return;
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard lock(SteppedClock::TheClocks().lock);
  for (const SteppedClock* clock : SteppedClock::TheClocks().clocks) {
    std::lock_guard settle(clock->settleLock_);
    if (clock->readers_.erase(self) != 0) clock->restedChanged_.notify_all();
  }
}

}  // namespace testsupport
