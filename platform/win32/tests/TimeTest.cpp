/*
 * Checks the Win32 time calls against fixed values and controlled clocks. The TimeConversionTest
 * cases are pure arithmetic on SYSTEMTIME and FILETIME and need no clock. TimeTest puts a
 * FakeClock behind the win32 calls and may switch the process's time zone; its TearDown undoes
 * both, so tests do not affect one another. The ClockWaitTest cases cover timed waits, one on a
 * clock stepped by hand and one on the real system clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "SteppedClock.h"
#include "win32/Time.h"
#include "win32/WinError.h"

namespace {

using namespace std::chrono;

// Joins the halves into one count of 100 ns ticks since 1601. The high half is widened first,
// because shifting a 32-bit value by 32 is undefined.
uint64_t Ticks(const FILETIME& time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// The inverse of Ticks: the first cast keeps the low 32 bits, and the low half is FILETIME's first
// member.
FILETIME FromTicks(uint64_t ticks) { return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}; }

// Leaves wDayOfWeek at 0. Tests that compare against a converted time have to fill it in.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  time.wMilliseconds = ms;
  return time;
}

// Turns every field, the day of the week included, into one string, so a single comparison covers
// them all and a failure is readable.
std::string Text(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
  return text;
}

// Moves only when told to.
class FakeClock : public win32::Clock {
 public:
  nanoseconds Steady() const override { return steady; }
  system_clock::time_point Wall() const override { return wall; }

  // Tests assign these directly. Until then the steady time is 0 and the wall time is the
  // system_clock epoch.
  nanoseconds steady{0};
  system_clock::time_point wall{};
};

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The optional keeps "TZ was not set" apart from "TZ was empty", so TearDown can restore
    // either.
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
    win32::SetClockForTesting(&clock_);
  }
  void TearDown() override {
    // The fake clock is a member of this fixture and has to be taken out of use before it is
    // destroyed.
    win32::SetClockForTesting(nullptr);
    if (savedZone_)
      setenv("TZ", savedZone_->c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps its own zone state, so a changed TZ takes effect reliably only after
    // tzset.
    tzset();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  FakeClock clock_;
  std::optional<std::string> savedZone_;
};

TEST(TimeConversionTest, SystemTimeAndFileTimeRoundTrip) {
  const struct {
    SYSTEMTIME time;
    uint64_t ticks;
    // Counted from Sunday as 0. The input always carries 0, so a match shows that the day was
    // computed from the date: 1 January 1601 gives 1, a Monday.
    WORD dayOfWeek;
  } cases[] = {
      {Time(1601, 1, 1), 0, 1},
      {Time(1970, 1, 1), 116444736000000000ull, 4},
      {Time(2000, 2, 29, 23, 59, 59, 999), 125963423999990000ull, 2},
      {Time(2024, 12, 31, 12, 0, 0, 5), 133801200000050000ull, 2},
      {Time(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ull, 5},
  };
  // 1970 lies 11644473600 seconds after 1601; times 10000000 ticks a second, that is
  // 116444736000000000. The other rows cover the leap day of 2000, a 5 ms part (50000 ticks) and
  // the last year accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.time));
    FILETIME file{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &file));
    EXPECT_EQ(Ticks(file), c.ticks);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
    SYSTEMTIME expected = c.time;
    expected.wDayOfWeek = c.dayOfWeek;
    EXPECT_EQ(Text(back), Text(expected));
  }
}

TEST(TimeConversionTest, InvalidFieldsAreRefused) {
  // Each entry breaks one rule, such as a year before 1601, 29 February in 1900, which was no leap
  // year, or a time field one past its largest value.
  const SYSTEMTIME cases[] = {
      Time(1600, 12, 31), Time(2001, 0, 1),  Time(2001, 13, 1),         Time(2001, 1, 0),
      Time(1900, 2, 29),  Time(2001, 4, 31), Time(2001, 1, 1, 24),      Time(2001, 1, 1, 0, 60),
      Time(2001, 1, 1, 0, 0, 60),            Time(2001, 1, 1, 0, 0, 0, 1000), Time(30828, 1, 1),
  };
  for (const auto& time : cases) {
    FILETIME file{1, 1};
    // Reset for each case, so an error left by the previous one cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&time, &file)) << Text(time);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << Text(time);
  }
  // The top bit is set, which would be negative as a signed 64-bit count; such times are refused.
  const FILETIME tooLate = FromTicks(0x8000000000000000ull);
  SYSTEMTIME out{};
  EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(TimeConversionTest, CompareFileTimeOrdersByBothHalves) {
  const struct {
    uint64_t a, b;
    LONG expected;
  } cases[] = {{5, 5, 0}, {4, 5, -1}, {0x100000000ull, 0xFFFFFFFFull, 1}, {0x1FFFFFFFFull, 0x200000000ull, -1}};
  for (const auto& c : cases) {
    const FILETIME a = FromTicks(c.a);
    const FILETIME b = FromTicks(c.b);
    EXPECT_EQ(CompareFileTime(&a, &b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST_F(TimeTest, InjectedClockDrivesTheCounters) {
  clock_.steady = seconds(5) + microseconds(1500);
  // The steady time is 5001.5 ms, and the half millisecond is dropped, not rounded up.
  EXPECT_EQ(GetTickCount(), 5001u);
  EXPECT_EQ(timeGetTime(), 5001u);
  LARGE_INTEGER count{};
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceCounter(&count));
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  // The counter runs in 100 ns units: 5.0015 s times 10000000 is 50015000.
  EXPECT_EQ(count.QuadPart, 50015000);
  EXPECT_EQ(frequency.QuadPart, 10000000);

  // The 32-bit tick count wraps after 2^32 ms; the 64-bit one goes on.
  clock_.steady = milliseconds(0x100000000ll + 7);
  EXPECT_EQ(GetTickCount(), 7u);
  EXPECT_EQ(GetTickCount64(), 0x100000007ull);
  // Elapsed time taken as an unsigned difference survives the wrap.
  const DWORD before = static_cast<DWORD>(0xFFFFFFFFull - 2);
  // The start was 0xFFFFFFFD, 3 ms before the wrap, and the count now stands at 7, so the
  // difference modulo 2^32 is 10.
  EXPECT_EQ(GetTickCount() - before, 10u);
}

TEST_F(TimeTest, InjectedClockDrivesSystemAndLocalTime) {
  UseZone("EST5");  // five hours behind UTC, no daylight saving
  clock_.wall = sys_days(2021y / March / 4) + hours(3) + minutes(6) + seconds(7) + milliseconds(89);

  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  EXPECT_EQ(Text(utc), Text([] {
              auto t = Time(2021, 3, 4, 3, 6, 7, 89);
              t.wDayOfWeek = 4;
              return t;
            }()));
  SYSTEMTIME local{};
  GetLocalTime(&local);
  // 03:06 UTC less five hours is 22:06 the day before, so the date and the weekday, now Wednesday
  // (3), have to step back too.
  EXPECT_EQ(Text(local), Text([] {
              auto t = Time(2021, 3, 3, 22, 6, 7, 89);
              t.wDayOfWeek = 3;
              return t;
            }()));

  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  FILETIME expected{};
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &expected));
  EXPECT_EQ(Ticks(now), Ticks(expected));
}

// FileTimeToLocalFileTime applies the offset in force now; the time-zone
// conversion applies the one in force at the converted time.
TEST_F(TimeTest, LocalConversionsUseTheRightOffset) {
  // Central European time: UTC+1, and UTC+2 from the last Sunday in March to the last Sunday in
  // October.
  UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
  clock_.wall = sys_days(2022y / January / 15) + hours(12);  // winter: UTC+1
  const SYSTEMTIME summer = Time(2022, 7, 1, 10, 0, 0);
  FILETIME summerFile{};
  ASSERT_TRUE(SystemTimeToFileTime(&summer, &summerFile));

  FILETIME localFile{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&summerFile, &localFile));
  // One hour is 36000000000 ticks. The converted date is in July, but the clock says January, so
  // the winter offset applies.
  EXPECT_EQ(Ticks(localFile) - Ticks(summerFile), 36000000000ull);
  FILETIME back{};
  ASSERT_TRUE(LocalFileTimeToFileTime(&localFile, &back));
  EXPECT_EQ(Ticks(back), Ticks(summerFile));

  SYSTEMTIME local{};
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &summer, &local));
  // The same instant by the zone's rules: 10:00 UTC on 1 July is 12:00 in summer time.
  EXPECT_EQ(local.wHour, 12);
  EXPECT_EQ(local.wDay, 1);
}

}  // namespace

// Follows one five-second wait on a stepped clock: after 4999 ms it must still be waiting, and one
// more millisecond ends it without success. A second wait then ends through readiness alone, as
// the clock is not advanced again.
TEST(ClockWaitTest, AStepReleasesATimedWaitAndReadinessEndsItEarly) {
  testsupport::SteppedClock clock;
  std::mutex mutex;
  std::condition_variable condition;
  bool ready = false;
  std::atomic<bool> waiting{false};
  // -1 means the wait has not returned, 0 that it ran out of time and 1 that the condition held.
  std::atomic<int> result{-1};
  std::thread waiter([&] {
    std::unique_lock lock(mutex);
    result = win32::CurrentClock().WaitFor(lock, condition, std::chrono::seconds(5), [&] {
      waiting = true;  // the wait's end is fixed before its first look
      return ready;
    }) ? 1 : 0;
  });
  while (!waiting) std::this_thread::yield();
  clock.Advance(std::chrono::milliseconds(4999));
  // The waiter has read the time since the step and waits on.
  EXPECT_TRUE(clock.Settle()) << "the wait ended before its time";
  EXPECT_EQ(result, -1) << "still a millisecond to go";
  clock.Advance(std::chrono::milliseconds(1));
  waiter.join();
  EXPECT_EQ(result, 0);

  std::thread readyWaiter([&] {
    std::unique_lock lock(mutex);
    result = win32::CurrentClock().WaitFor(lock, condition, std::chrono::seconds(5), [&] { return ready; }) ? 1 : 0;
  });
  {
    // The flag changes under the mutex, so the waiter cannot check it, miss the notification and
    // then go to sleep. If the waiter has not started yet, its first look already finds the flag
    // set.
    std::lock_guard guard(mutex);
    ready = true;
  }
  condition.notify_all();
  readyWaiter.join();
  EXPECT_EQ(result, 1);
}

TEST(ClockWaitTest, TheSystemClockSleepsRealTime) {
  const auto start = std::chrono::steady_clock::now();
  win32::SystemClock().SleepFor(std::chrono::milliseconds(30));
  // Only a lower bound is checked, as a real sleep may last longer than asked.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}
