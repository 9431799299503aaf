// COleDateTimeSpan: a span of days (the fraction is the time) with a
// valid / invalid / null status, the difference of two COleDateTimes.
#pragma once

#include <cmath>

#include "mfc/CString.h"
#include "mfc/TimeFormat.h"
#include "win32/WinTypes.h"

class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() noexcept = default;
  COleDateTimeSpan(double days) noexcept : m_span(days) { CheckRange(); }
  COleDateTimeSpan(LONG days, int hours, int minutes, int seconds) noexcept {
    SetDateTimeSpan(days, hours, minutes, seconds);
  }

  DateTimeSpanStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeSpanStatus status) { m_status = status; }

  // Totals are rounded to the millisecond, so a span computed as the
  // difference of two dates ten seconds apart gives exactly 10.
  double GetTotalDays() const { return TotalMilliseconds() / 86400000.0; }
  double GetTotalHours() const { return TotalMilliseconds() / 3600000.0; }
  double GetTotalMinutes() const { return TotalMilliseconds() / 60000.0; }
  double GetTotalSeconds() const { return TotalMilliseconds() / 1000.0; }
  // Parts of the span rounded to the second; negative for a negative span.
  LONG GetDays() const { return static_cast<LONG>(TotalSeconds() / 86400); }
  LONG GetHours() const { return static_cast<LONG>(TotalSeconds() / 3600 % 24); }
  LONG GetMinutes() const { return static_cast<LONG>(TotalSeconds() / 60 % 60); }
  LONG GetSeconds() const { return static_cast<LONG>(TotalSeconds() % 60); }

  operator double() const { return m_span; }

  void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds) {
    m_span = days + ((hours * 60.0 + minutes) * 60.0 + seconds) / 86400.0;
    m_status = valid;
    CheckRange();
  }

  // A null operand makes the result null, else an invalid one invalid.
  COleDateTimeSpan operator+(const COleDateTimeSpan& other) const { return Combine(other, m_span + other.m_span); }
  COleDateTimeSpan operator-(const COleDateTimeSpan& other) const { return Combine(other, m_span - other.m_span); }
  COleDateTimeSpan operator-() const { return Combine(*this, -m_span); }
  COleDateTimeSpan& operator+=(const COleDateTimeSpan& other) { return *this = *this + other; }
  COleDateTimeSpan& operator-=(const COleDateTimeSpan& other) { return *this = *this - other; }

  bool operator==(const COleDateTimeSpan& other) const {
    return m_status == other.m_status && (m_status != valid || m_span == other.m_span);
  }
  bool operator<(const COleDateTimeSpan& other) const { return m_span < other.m_span; }
  bool operator>(const COleDateTimeSpan& other) const { return m_span > other.m_span; }
  bool operator<=(const COleDateTimeSpan& other) const { return m_span <= other.m_span; }
  bool operator>=(const COleDateTimeSpan& other) const { return m_span >= other.m_span; }

  // %D days, %H hours, %M minutes, %S seconds, %% a percent sign;
  // "" for a null span and "Invalid DateTimeSpan" for an invalid one.
  CString Format(LPCTSTR format) const {
    if (m_status == null || format == nullptr) return CString();
    if (m_status == invalid) return CString(u"Invalid DateTimeSpan");
    return CString(mfc::FormatSpan(format, GetDays(), GetHours(), GetMinutes(), GetSeconds()));
  }

  double m_span = 0.0;
  DateTimeSpanStatus m_status = valid;

 private:
  // About the distance between the first and the last date a DATE holds.
  static constexpr double kMaxDays = 3615897.0;

  void CheckRange() {
    if (!(m_span >= -kMaxDays && m_span <= kMaxDays)) m_status = invalid;
  }
  long long TotalMilliseconds() const { return std::llround(m_span * 86400000.0); }
  long long TotalSeconds() const { return std::llround(m_span * 86400.0); }
  COleDateTimeSpan Combine(const COleDateTimeSpan& other, double span) const {
    COleDateTimeSpan result(span);
    if (m_status == null || other.m_status == null) result.m_status = null;
    else if (m_status == invalid || other.m_status == invalid) result.m_status = invalid;
    return result;
  }
};
