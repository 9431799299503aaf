#include "win32/Time.h"

#include <ctime>

#include <algorithm>

#include <atomic>

#include "win32/WinError.h"

namespace win32 {
namespace {

class RealClock final : public Clock {
 public:
  std::chrono::nanoseconds Steady() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
  std::chrono::system_clock::time_point Wall() const override { return std::chrono::system_clock::now(); }

 protected:
  // Real time is this clock's time: one wait covers the whole rest.
  std::chrono::nanoseconds RealSlice(std::chrono::nanoseconds remaining) const override { return remaining; }
};

std::atomic<Clock*> g_testClock{nullptr};

// File times count 100 ns units from 1601-01-01 00:00 UTC.
using FileTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
constexpr std::chrono::sys_days kFileTimeEpoch = std::chrono::year{1601} / std::chrono::January / 1;
constexpr uint64_t kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

uint64_t FromFileTime(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME TicksToFileTime(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// From the Unix epoch to the file-time epoch; nanosecond time points cannot
// reach back to 1601, so conversions go through file ticks.
constexpr FileTicks kUnixEpochInFileTicks{116444736000000000};

FileTicks SinceFileTimeEpoch(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<FileTicks>(time.time_since_epoch()) + kUnixEpochInFileTicks;
}

time_t ToTimeT(uint64_t ticks) {
  const auto sinceUnixEpoch = FileTicks(static_cast<int64_t>(ticks)) - kUnixEpochInFileTicks;
  return static_cast<time_t>(std::chrono::floor<std::chrono::seconds>(sinceUnixEpoch).count());
}

bool IsValid(const SYSTEMTIME& time) {
  using namespace std::chrono;
  if (time.wYear < 1601 || time.wYear > 30827) return false;
  if (time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999) return false;
  return year_month_day(year(time.wYear), month(time.wMonth), day(time.wDay)).ok();
}

uint64_t ToTicks(const SYSTEMTIME& time) {
  using namespace std::chrono;
  const sys_days date = year(time.wYear) / month(time.wMonth) / day(time.wDay);
  const auto sinceEpoch = (date - kFileTimeEpoch) + hours(time.wHour) + minutes(time.wMinute) +
                          seconds(time.wSecond) + milliseconds(time.wMilliseconds);
  return static_cast<uint64_t>(duration_cast<FileTicks>(sinceEpoch).count());
}

SYSTEMTIME FromTicks(uint64_t ticks) {
  using namespace std::chrono;
  const FileTicks sinceEpoch(static_cast<int64_t>(ticks));
  const sys_days date = kFileTimeEpoch + floor<days>(sinceEpoch);
  const year_month_day ymd(date);
  const hh_mm_ss<FileTicks> clock(sinceEpoch - floor<days>(sinceEpoch));
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
  time.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
  time.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
  time.wDayOfWeek = static_cast<WORD>(weekday(date).c_encoding());
  time.wHour = static_cast<WORD>(clock.hours().count());
  time.wMinute = static_cast<WORD>(clock.minutes().count());
  time.wSecond = static_cast<WORD>(clock.seconds().count());
  time.wMilliseconds = static_cast<WORD>(duration_cast<milliseconds>(clock.subseconds()).count());
  return time;
}

// The local zone's offset from UTC (daylight saving included) at a moment.
FileTicks LocalOffsetAt(time_t moment) {
  tm local{};
  if (!localtime_r(&moment, &local)) return FileTicks(0);
  return std::chrono::duration_cast<FileTicks>(std::chrono::seconds(local.tm_gmtoff));
}

FileTicks LocalOffsetNow() {
  return LocalOffsetAt(std::chrono::system_clock::to_time_t(CurrentClock().Wall()));
}

// Adds an offset to a file time; false when the result leaves the range.
bool Shift(uint64_t ticks, FileTicks offset, uint64_t& shifted) {
  const int64_t result = static_cast<int64_t>(ticks) + offset.count();
  if (ticks > kLargestFileTime || result < 0) return false;
  shifted = static_cast<uint64_t>(result);
  return true;
}

BOOL InvalidParameter() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

std::chrono::nanoseconds Clock::RealSlice(std::chrono::nanoseconds remaining) const {
  return std::min<std::chrono::nanoseconds>(remaining, std::chrono::milliseconds(1));
}

bool Clock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                    std::chrono::nanoseconds timeout, const std::function<bool()>& ready) const {
  const auto end = Steady() + timeout;
  while (!ready()) {
    const auto now = Steady();
    if (now >= end) return false;
    condition.wait_for(lock, RealSlice(end - now));
  }
  return true;
}

void Clock::SleepFor(std::chrono::nanoseconds duration) const {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock lock(mutex);
  WaitFor(lock, never, duration, [] { return false; });
}

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

void SetClockForTesting(Clock* clock) { g_testClock = clock; }

Clock& CurrentClock() {
  Clock* clock = g_testClock;
  return clock ? *clock : SystemClock();
}

}  // namespace win32

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG GetTickCount64() {
  const auto steady = win32::CurrentClock().Steady();
  return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(steady).count());
}

DWORD timeGetTime() { return GetTickCount(); }

MMRESULT timeBeginPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }

MMRESULT timeEndPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return win32::InvalidParameter();
  count->QuadPart = std::chrono::duration_cast<win32::FileTicks>(win32::CurrentClock().Steady()).count();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return win32::InvalidParameter();
  frequency->QuadPart = win32::FileTicks::period::den;
  return TRUE;
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
  const auto ticks = win32::SinceFileTimeEpoch(win32::CurrentClock().Wall());
  *time = win32::TicksToFileTime(static_cast<uint64_t>(ticks.count()));
}

void GetSystemTime(LPSYSTEMTIME time) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  *time = win32::FromTicks(win32::FromFileTime(now));
}

void GetLocalTime(LPSYSTEMTIME time) {
  const auto local = win32::SinceFileTimeEpoch(win32::CurrentClock().Wall()) + win32::LocalOffsetNow();
  *time = win32::FromTicks(static_cast<uint64_t>(local.count()));
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (!systemTime || !fileTime || !win32::IsValid(*systemTime)) return win32::InvalidParameter();
  *fileTime = win32::TicksToFileTime(win32::ToTicks(*systemTime));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (!fileTime || !systemTime) return win32::InvalidParameter();
  const uint64_t ticks = win32::FromFileTime(*fileTime);
  if (ticks > win32::kLargestFileTime) return win32::InvalidParameter();
  *systemTime = win32::FromTicks(ticks);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (!fileTime || !localFileTime) return win32::InvalidParameter();
  const auto offset = win32::LocalOffsetNow();
  uint64_t local = 0;
  if (!win32::Shift(win32::FromFileTime(*fileTime), offset, local)) return win32::InvalidParameter();
  *localFileTime = win32::TicksToFileTime(local);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (!localFileTime || !fileTime) return win32::InvalidParameter();
  const auto offset = win32::LocalOffsetNow();
  uint64_t universal = 0;
  if (!win32::Shift(win32::FromFileTime(*localFileTime), -offset, universal)) return win32::InvalidParameter();
  *fileTime = win32::TicksToFileTime(universal);
  return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universalTime,
                                     LPSYSTEMTIME localTime) {
  if (zone || !universalTime || !localTime || !win32::IsValid(*universalTime)) return win32::InvalidParameter();
  const uint64_t ticks = win32::ToTicks(*universalTime);
  uint64_t local = 0;
  if (!win32::Shift(ticks, win32::LocalOffsetAt(win32::ToTimeT(ticks)), local)) return win32::InvalidParameter();
  *localTime = win32::FromTicks(local);
  return TRUE;
}

LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
  const uint64_t a = win32::FromFileTime(*first);
  const uint64_t b = win32::FromFileTime(*second);
  return a < b ? -1 : a > b ? 1 : 0;
}
