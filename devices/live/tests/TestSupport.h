// Shared helpers of the engine tests: a stepped clock, a live control that
// records what it is told, a fresh temporary folder and a dump's order.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "devices/live/CQZRLiveIntimate.h"
#include "SteppedClock.h"

namespace live_test {

// A stepped clock for the test's lifetime, its wall time in the 2020s as
// the engine's file stamps expect.
struct SteppedClockScope {
  // 56 years of 365 days are 20440 days after the 1970 epoch. The 14 leap days left out put the
  // date at 18 December 2025, and the extra hour makes it 01:00 UTC.
  testsupport::SteppedClock clock{std::chrono::hours(1),
                                  std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56 + 1))};
};

// Notices are either counted in atomics or appended to lists under the lock, so they may arrive on
// another thread than the test's. The settings are plain fields that the test assigns directly and
// the getters hand back.
class RecordingLive : public CQZRLiveIntimate {
 public:
  // The first argument is dropped here and in the other notices, so entries from several sources
  // would share one list in order of arrival.
  void EventSwitch(int32_t, int32_t tick) override { Note(eventSwitches, tick); }
  void EventSwitchOff(int32_t, int32_t tick) override { Note(eventSwitchOffs, tick); }
  void EncoderStateChange(int32_t, int32_t state) override { Note(states, state); }
  void DataError(int32_t, int32_t) override { ++dataErrors; }
  void DataTimeOut(int32_t, int32_t) override { ++timeOuts; }
  void DataGap(int32_t, int32_t, int32_t size) override { Note(gaps, size); }
  void EventOutputFailure(int32_t, bool) override { ++outputFailures; }
  void ChannelData(int32_t, int32_t) override { ++dataNotices; }
  void DataOverflow(int32_t, int32_t) override { ++overflows; }
  void SensorStateChange(int32_t, int32_t) override {}
  void ImpCheckResults(int32_t, int32_t) override { ++impCheckResults; }

  bool IsRunning() const override { return running; }
  int32_t GlobalTickRate() const override { return tickRate; }
  float GapFillValue() const override { return gapFill; }
  bool GapChannelFill() const override { return channelFill; }
  bool GapChannelForceFill() const override { return false; }
  bool GapEncoderOfflineFill() const override { return false; }
  bool GapEncoderFill() const override { return encoderFill; }
  bool GapEncoderLateFill() const override { return lateFill; }
  int32_t GapLateFillLatency() const override { return lateFillLatencyMs; }
  int32_t SDASyncMode() const override { return 0; }

  // Pass one of this object's own lists, since the lock guards no others. The copy is complete
  // before the guard releases the lock, so the caller can compare it while notices go on arriving.
  std::vector<int32_t> Snapshot(const std::vector<int32_t>& list) const {
    std::lock_guard guard(lock);
    return list;
  }

  bool running = false;
  int32_t tickRate = 2048;
  float gapFill = -1e6f;
  bool channelFill = false;
  bool encoderFill = true;
  bool lateFill = false;
  int32_t lateFillLatencyMs = 0;
  std::vector<int32_t> states, gaps, eventSwitches, eventSwitchOffs;
  std::atomic<int> dataErrors{0}, timeOuts{0}, outputFailures{0}, dataNotices{0}, overflows{0}, impCheckResults{0};
  // Mutable so that the const Snapshot can take it.
  mutable std::mutex lock;

 private:
  // Callers must not hold the lock already, because std::mutex cannot be locked twice by one
  // thread.
  void Note(std::vector<int32_t>& list, int32_t value) {
    std::lock_guard guard(lock);
    list.push_back(value);
  }
};

// The folder lives as long as the object, so declare it before whatever uses its files. Hand it on
// by reference: a copy would delete the same folder when it is destroyed.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("aurelon-live-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    // A process id can come round again, so a folder of this name may be left from an earlier run.
    // Removing a path that does not exist does nothing.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  // Being inline, the counter is one for the whole program, so folders of one process get the
  // endings 0, 1, 2 and so on.
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// Each label is found in the dump text, in the order given.
inline void ExpectInOrder(const std::string& text, std::initializer_list<const char*> labels) {
  size_t at = 0;
  for (const char* label : labels) {
    const size_t found = text.find(label, at);
    // A failed assertion returns from this function only; the calling test goes on unless it
    // checks for fatal failures.
    ASSERT_NE(found, std::string::npos) << label << " after offset " << at;
    // The next search starts at the match itself, not behind it, so a label equal to the one
    // before it is satisfied by the same occurrence.
    at = found;
  }
}

}  // namespace live_test
