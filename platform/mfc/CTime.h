// CTime: a moment as seconds since 1970-01-01 UTC (64-bit). Fields are
// read and written in local time.
#pragma once

#include <ctime>

#include "mfc/CString.h"
#include "mfc/CTimeSpan.h"
#include "win32/WinTypes.h"

class CTime {
 public:
  // The wall clock of win32/Time.h, whole seconds.
  static CTime GetCurrentTime();

  CTime() noexcept = default;
  CTime(time_t time) noexcept : time_(time) {}
  // Local time; dst -1 lets the C library decide whether daylight saving
  // applies, 0 or 1 force it. Fields out of range (a year before 1900)
  // throw CInvalidArgException*, as MFC does.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  // A local SYSTEMTIME; years before 1900 give time 0, as in MFC.
  CTime(const SYSTEMTIME& time, int dst = -1);
  // A FILETIME is UTC: it maps to the same moment.
  CTime(const FILETIME& time, int dst = -1);

  CTime& operator=(time_t time) noexcept {
    time_ = time;
    return *this;
  }

  // Throw CInvalidArgException* for a time the C library cannot split.
  struct tm* GetGmtTm(struct tm* result) const;
  struct tm* GetLocalTm(struct tm* result) const;
  bool GetAsSystemTime(SYSTEMTIME& time) const;

  time_t GetTime() const { return time_; }
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  // strftime codes (see mfc/TimeFormat.h) in local time or in UTC.
  CString Format(LPCTSTR format) const;
  CString FormatGmt(LPCTSTR format) const;

  CTimeSpan operator-(CTime other) const { return time_ - other.time_; }
  CTime operator-(CTimeSpan span) const { return time_ - span.GetTimeSpan(); }
  CTime operator+(CTimeSpan span) const { return time_ + span.GetTimeSpan(); }
  CTime& operator+=(CTimeSpan span) {
    time_ += span.GetTimeSpan();
    return *this;
  }
  CTime& operator-=(CTimeSpan span) {
    time_ -= span.GetTimeSpan();
    return *this;
  }
  friend bool operator==(CTime a, CTime b) = default;
  friend auto operator<=>(CTime a, CTime b) = default;

 private:
  std::tm Local() const;

  time_t time_ = 0;
};
