#include "com/OleDate.h"

#include <cmath>
#include <cstdint>

namespace com {
namespace {

// Days between 1970-01-01 and 1899-12-30.
constexpr int64_t kOleEpochToUnix = 25569;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMillisecondsPerDay = 86400000;

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool FieldsInRange(const DateFields& f) {
  return f.year >= 100 && f.year <= 9999 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
         f.day <= DaysInMonth(f.year, f.month) && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 &&
         f.minute <= 59 && f.second >= 0 && f.second <= 59 && f.millisecond >= 0 &&
         f.millisecond <= 999;
}

}  // namespace

double DateToLinear(DATE date) {
  const double day = std::trunc(date);
  return day + std::fabs(date - day);
}

DATE LinearToDate(double linear) {
  const double day = std::floor(linear);
  const double time = linear - day;
  return day >= 0 ? day + time : day - time;
}

bool IsDateInRange(DATE date) {
  return std::isfinite(date) && date > kMinDate - 1.0 && date < kMaxDateExclusive;
}

bool DateFromFields(const DateFields& f, DATE& date) {
  if (!FieldsInRange(f)) return false;
  const double day = static_cast<double>(DaysFromCivil(f.year, f.month, f.day) + kOleEpochToUnix);
  const double time =
      ((f.hour * 3600.0 + f.minute * 60.0 + f.second) * 1000.0 + f.millisecond) / kMillisecondsPerDay;
  date = day >= 0 ? day + time : day - time;
  return true;
}

bool SplitDate(DATE date, DateRounding rounding, DateFields& f) {
  if (!IsDateInRange(date)) return false;
  const int64_t unitsPerDay = rounding == DateRounding::Second ? kSecondsPerDay : kMillisecondsPerDay;
  const auto units = static_cast<int64_t>(std::floor(DateToLinear(date) * unitsPerDay + 0.5));
  const int64_t day = FloorDiv(units, unitsPerDay);
  int64_t ms = (units - day * unitsPerDay) * (kMillisecondsPerDay / unitsPerDay);

  const int64_t unixDay = day - kOleEpochToUnix;
  CivilFromDays(unixDay, f.year, f.month, f.day);
  if (f.year < 100 || f.year > 9999) return false;
  f.hour = static_cast<int>(ms / 3600000);
  ms %= 3600000;
  f.minute = static_cast<int>(ms / 60000);
  ms %= 60000;
  f.second = static_cast<int>(ms / 1000);
  f.millisecond = static_cast<int>(ms % 1000);
  f.dayOfWeek = static_cast<int>(FloorMod(unixDay + 4, 7));  // 1970-01-01 was a Thursday
  f.dayOfYear = static_cast<int>(unixDay - DaysFromCivil(f.year, 1, 1) + 1);
  return true;
}

}  // namespace com

INT SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* date) {
  if (st == nullptr || date == nullptr) return FALSE;
  com::DateFields f;
  f.year = st->wYear;
  f.month = st->wMonth;
  f.day = st->wDay;
  f.hour = st->wHour;
  f.minute = st->wMinute;
  f.second = st->wSecond;
  return com::DateFromFields(f, *date) ? TRUE : FALSE;
}

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* st) {
  com::DateFields f;
  if (st == nullptr || !com::SplitDate(date, com::DateRounding::Second, f)) return FALSE;
  st->wYear = static_cast<WORD>(f.year);
  st->wMonth = static_cast<WORD>(f.month);
  st->wDayOfWeek = static_cast<WORD>(f.dayOfWeek);
  st->wDay = static_cast<WORD>(f.day);
  st->wHour = static_cast<WORD>(f.hour);
  st->wMinute = static_cast<WORD>(f.minute);
  st->wSecond = static_cast<WORD>(f.second);
  st->wMilliseconds = 0;
  return TRUE;
}
