/*
 * Converts between a count of seconds since 1970 and calendar fields, Win32 time structures and
 * text. Calendar fields are taken and given in local time, except in the Gmt variants. The
 * single-field getters each run a fresh conversion through Local, which throws if the time cannot
 * be represented.
 */
#include "mfc/CTime.h"

#include <chrono>

#include "mfc/Exceptions.h"
#include "mfc/TimeFormat.h"
#include "win32/Time.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeToUnix = 116444736000000000LL;
constexpr int64_t kFileTimeTicksPerSecond = 10000000;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

CTime CTime::GetCurrentTime() {
  return std::chrono::system_clock::to_time_t(win32::CurrentClock().Wall());
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  // Checked here because mktime would silently carry excess values over, turning month 13 into the
  // next January. Days are checked only against 31, so April 31 still becomes May 1.
  if (year < 1900 || !InRange(month, 1, 12) || !InRange(day, 1, 31) || !InRange(hour, 0, 23) ||
      !InRange(minute, 0, 59) || !InRange(second, 0, 59)) {
    AfxThrowInvalidArgException();
  }
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = dst;
  time_ = std::mktime(&fields);
  if (time_ == -1) AfxThrowInvalidArgException();
}

CTime::CTime(const SYSTEMTIME& time, int dst) {
  // An all-zero structure ends here, leaving time_ as it was initialized instead of throwing from
  // the field checks.
  if (time.wYear < 1900) return;
  *this = CTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, dst);
}

CTime::CTime(const FILETIME& time, int) {
  // Widened before the shift, as the high half would be lost in 32 bits. A value 10000000 ticks
  // past the 1970 offset gives 1; fractions of a second are dropped.
  const int64_t ticks = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  time_ = (ticks - kFileTimeToUnix) / kFileTimeTicksPerSecond;
}

struct tm* CTime::GetGmtTm(struct tm* result) const {
  if (result == nullptr || gmtime_r(&time_, result) == nullptr) AfxThrowInvalidArgException();
  return result;
}

struct tm* CTime::GetLocalTm(struct tm* result) const {
  if (result == nullptr || localtime_r(&time_, result) == nullptr) AfxThrowInvalidArgException();
  return result;
}

std::tm CTime::Local() const {
  std::tm fields{};
  GetLocalTm(&fields);
  return fields;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& time) const {
  std::tm fields{};
  // Calls localtime_r directly, since GetLocalTm would throw where this method returns false.
  if (localtime_r(&time_, &fields) == nullptr) return false;
  time.wYear = static_cast<WORD>(fields.tm_year + 1900);
  time.wMonth = static_cast<WORD>(fields.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(fields.tm_wday);
  time.wDay = static_cast<WORD>(fields.tm_mday);
  time.wHour = static_cast<WORD>(fields.tm_hour);
  time.wMinute = static_cast<WORD>(fields.tm_min);
  time.wSecond = static_cast<WORD>(fields.tm_sec);
  time.wMilliseconds = 0;
  return true;
}

int CTime::GetYear() const { return Local().tm_year + 1900; }
int CTime::GetMonth() const { return Local().tm_mon + 1; }
int CTime::GetDay() const { return Local().tm_mday; }
int CTime::GetHour() const { return Local().tm_hour; }
int CTime::GetMinute() const { return Local().tm_min; }
int CTime::GetSecond() const { return Local().tm_sec; }
// Sunday is 1 here, but 0 in the wDayOfWeek set by GetAsSystemTime.
int CTime::GetDayOfWeek() const { return Local().tm_wday + 1; }

CString CTime::Format(LPCTSTR format) const {
  // Returns before any conversion, so a null format never throws.
  if (format == nullptr) return CString();
  return CString(mfc::FormatTime(format, Local()));
}

CString CTime::FormatGmt(LPCTSTR format) const {
  if (format == nullptr) return CString();
  std::tm fields{};
  GetGmtTm(&fields);
  return CString(mfc::FormatTime(format, fields));
}
