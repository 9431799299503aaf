// CTimeSpan: a signed number of seconds between two CTime values.
#pragma once

#include <ctime>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

class CTimeSpan {
 public:
  CTimeSpan() noexcept = default;
  CTimeSpan(time_t seconds) noexcept : span_(seconds) {}
  CTimeSpan(LONG days, int hours, int minutes, int seconds) noexcept
      : span_(((static_cast<time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  LONGLONG GetDays() const { return span_ / 86400; }
  LONGLONG GetTotalHours() const { return span_ / 3600; }
  LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const { return span_ / 60; }
  LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const { return span_; }
  LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  time_t GetTimeSpan() const { return span_; }

  CTimeSpan operator+(CTimeSpan other) const { return span_ + other.span_; }
  CTimeSpan operator-(CTimeSpan other) const { return span_ - other.span_; }
  CTimeSpan operator-() const { return -span_; }
  CTimeSpan& operator+=(CTimeSpan other) {
    span_ += other.span_;
    return *this;
  }
  CTimeSpan& operator-=(CTimeSpan other) {
    span_ -= other.span_;
    return *this;
  }
  friend bool operator==(CTimeSpan a, CTimeSpan b) = default;
  friend auto operator<=>(CTimeSpan a, CTimeSpan b) = default;

  // %D days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
  CString Format(LPCTSTR format) const;

 private:
  time_t span_ = 0;
};
