// Calendar arithmetic on OLE dates. A DATE counts days from 1899-12-30 with
// the time of day as the fraction; before that day the integer part counts
// backwards but the fraction still counts forwards (-1.25 is 1899-12-29
// 06:00), so arithmetic goes through a linear day count instead.
#pragma once

#include "com/ComTypes.h"

namespace com {

// Dates from 0100-01-01 up to, but not including, 10000-01-01.
inline constexpr DATE kMinDate = -657434.0;
inline constexpr DATE kMaxDateExclusive = 2958466.0;

struct DateFields {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 0;  // 0 = Sunday
  int dayOfYear = 1;  // 1 = January 1st
};

enum class DateRounding { Second, Millisecond };

// The date as days on a straight time line (-1.25 becomes -0.75) and back.
double DateToLinear(DATE date);
DATE LinearToDate(double linear);

// True when the value names a day between the years 100 and 9999.
bool IsDateInRange(DATE date);

// Fails when a field is out of its range (year 100..9999, real day of the
// month, hour 0..23, minute and second 0..59, millisecond 0..999).
bool DateFromFields(const DateFields& fields, DATE& date);

// Rounds to the nearest second or millisecond first, so 23:59:59.9996
// becomes the next midnight; fails outside the supported years.
bool SplitDate(DATE date, DateRounding rounding, DateFields& fields);

}  // namespace com

// Milliseconds are ignored; FALSE for fields out of range.
INT SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* date);
// Rounded to the nearest second; wMilliseconds is 0.
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* systemTime);
