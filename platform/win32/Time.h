// Clocks and the Windows time structures.
//
// All clock reads go through win32::Clock so that tests can drive time: the
// tick counts, the multimedia time, the performance counter and the system
// and local times.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "win32/WinTypes.h"

namespace win32 {

class Clock {
 public:
  virtual ~Clock() = default;
  // A monotonic clock; its zero is the start of the system (so tick counts
  // look like Windows ones) or whatever a test chooses.
  virtual std::chrono::nanoseconds Steady() const = 0;
  // The wall-clock time (UTC).
  virtual std::chrono::system_clock::time_point Wall() const = 0;

  // Waits on condition, whose lock the caller holds, until ready() or until
  // timeout has passed on this clock; answers ready() at the end. A clock
  // that a test steps releases the wait once its time reaches the end.
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
               std::chrono::nanoseconds timeout, const std::function<bool()>& ready) const;
  // Sleeps for duration of this clock.
  void SleepFor(std::chrono::nanoseconds duration) const;

 protected:
  // The longest real wait between two looks at this clock's time: a clock
  // that only moves when a test steps it is looked at every millisecond.
  virtual std::chrono::nanoseconds RealSlice(std::chrono::nanoseconds remaining) const;
};

// The clock of the system: CLOCK_MONOTONIC and the real-time clock.
Clock& SystemClock();
// Replaces the clock every time call reads; null restores the system clock.
// The clock must outlive its use.
void SetClockForTesting(Clock* clock);
Clock& CurrentClock();

}  // namespace win32

using MMRESULT = UINT;
#define TIMERR_NOERROR 0u
#define TIMERR_NOCANDO 97u

struct TIME_ZONE_INFORMATION;

// Milliseconds since the system started; wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// The multimedia timer's time, the same milliseconds as GetTickCount.
DWORD timeGetTime();
// The timer resolution is already a millisecond or better.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

// A 10 MHz counter of the steady clock.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);

// FALSE with ERROR_INVALID_PARAMETER for fields out of range (the day of the
// week is ignored) or a time before 1601 or after 30827.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// FALSE with ERROR_INVALID_PARAMETER for a file time of 2^63 or more.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

// Like Windows, these two apply the zone's offset in force now, whatever the
// date being converted.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
// Only the current zone (a null zone) is supported; the offset is the one in
// force at the converted time, daylight saving included.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universalTime,
                                     LPSYSTEMTIME localTime);

// -1, 0 or 1 as the first time is earlier, equal or later.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);
