// COleDateTime: an OLE date (DATE) with a valid / invalid / null status.
// Field access rounds to the nearest millisecond and then drops the
// milliseconds; arithmetic goes through a linear day count so that dates
// before 1899-12-30 (whose fraction counts forward) add and subtract right.
#pragma once

#include <ctime>

#include "com/ComTypes.h"
#include "com/OleDate.h"
#include "mfc/COleDateTimeSpan.h"
#include "mfc/CString.h"
#include "win32/Locale.h"

#ifndef LANG_USER_DEFAULT
#define LANG_USER_DEFAULT 0x0400
#endif

class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  // The local time now, in whole seconds.
  static COleDateTime GetCurrentTime();

  COleDateTime() noexcept = default;
  // Invalid outside the years 100..9999.
  COleDateTime(DATE date) noexcept;
  // A VT_DATE or any value VariantChangeType makes a date of; else invalid.
  COleDateTime(const VARIANT& value);
  // The local time of a time_t.
  COleDateTime(time_t time);
  // Local fields, milliseconds included; invalid when out of range.
  COleDateTime(const SYSTEMTIME& time);
  // A UTC file time shown as the local time of that moment.
  COleDateTime(const FILETIME& time);
  COleDateTime(int year, int month, int day, int hour, int minute, int second);

  COleDateTime& operator=(DATE date);
  COleDateTime& operator=(const VARIANT& value) { return *this = COleDateTime(value); }

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }

  // 0 when the fields make a date (years 100..9999), 1 (invalid) otherwise.
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
  int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

  // Each gives -1 (error) unless the date is valid and in range.
  bool GetAsSystemTime(SYSTEMTIME& time) const;
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  int GetDayOfYear() const;  // 1 = January 1st

  operator DATE() const { return m_dt; }

  // The locale's short date and time as VariantChangeType writes them;
  // flags VAR_DATEVALUEONLY / VAR_TIMEVALUEONLY. "" when null,
  // "Invalid DateTime" when invalid.
  CString Format(DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT) const;
  // strftime codes (see mfc/TimeFormat.h).
  CString Format(LPCTSTR format) const;
  // The date parser of VariantChangeType; on failure false, status invalid.
  bool ParseDateTime(LPCTSTR text, DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT);

  // A null operand makes the result null, else an invalid one invalid.
  COleDateTime operator+(const COleDateTimeSpan& span) const;
  COleDateTime operator-(const COleDateTimeSpan& span) const;
  COleDateTimeSpan operator-(const COleDateTime& other) const;
  COleDateTime& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
  COleDateTime& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }

  // Compare the moments (-0.5 and 0.5 are the same noon).
  bool operator==(const COleDateTime& other) const;
  bool operator<(const COleDateTime& other) const;
  bool operator>(const COleDateTime& other) const { return other < *this; }
  bool operator<=(const COleDateTime& other) const { return !(other < *this); }
  bool operator>=(const COleDateTime& other) const { return !(*this < other); }

  DATE m_dt = 0.0;
  DateTimeStatus m_status = valid;

 private:
  // Fields of a valid date, rounded to the millisecond; false otherwise.
  bool Split(com::DateFields& fields) const;
  int Field(int com::DateFields::*field, int offset = 0) const;
  COleDateTime Shifted(const COleDateTimeSpan& span, double sign) const;
};
