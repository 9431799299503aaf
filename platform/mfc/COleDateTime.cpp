/*
 * Converts between OLE dates, calendar fields and text while keeping a status beside the value.
 * Construction from fields goes through com::DateFromFields, and reading fields goes through
 * Split, which refuses a date that is not valid. Arithmetic and comparison first turn the stored
 * number into a linear day count, because a DATE before day zero does not grow steadily with time.
 */
#include "mfc/COleDateTime.h"

#include "com/Bstr.h"
#include "com/Variant.h"
#include "mfc/TimeFormat.h"
#include "win32/Time.h"

namespace {

constexpr char16_t kInvalidText[] = u"Invalid DateTime";

// The status of a result of two operands: null wins over invalid. Both
// classes number their statuses valid 0, invalid 1, null 2.
int CombinedStatus(int a, int b) {
  if (a == COleDateTime::null || b == COleDateTime::null) return COleDateTime::null;
  if (a != COleDateTime::valid || b != COleDateTime::valid) return COleDateTime::invalid;
  return COleDateTime::valid;
}

}  // namespace

COleDateTime COleDateTime::GetCurrentTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The SYSTEMTIME constructor keeps milliseconds, so they are cleared here to get a whole second.
  now.wMilliseconds = 0;
  return COleDateTime(now);
}

// An out-of-range number is still stored in m_dt; only the status marks it as unusable.
COleDateTime::COleDateTime(DATE date) noexcept : m_dt(date) {
  if (!com::IsDateInRange(date)) m_status = invalid;
}

COleDateTime::COleDateTime(const VARIANT& value) {
  VARIANT date;
  VariantInit(&date);
  if (FAILED(VariantChangeType(&date, &value, 0, VT_DATE))) {
    m_status = invalid;
    return;
  }
  *this = COleDateTime(date.date);
}

COleDateTime::COleDateTime(time_t time) {
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) {
    m_status = invalid;
    return;
  }
  // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes January
  // 2024.
  SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& time) {
  com::DateFields f;
  f.year = time.wYear;
  f.month = time.wMonth;
  f.day = time.wDay;
  f.hour = time.wHour;
  f.minute = time.wMinute;
  f.second = time.wSecond;
  f.millisecond = time.wMilliseconds;
  m_status = com::DateFromFields(f, m_dt) ? valid : invalid;
}

COleDateTime::COleDateTime(const FILETIME& time) {
  SYSTEMTIME universal;
  SYSTEMTIME local;
  // The null zone argument selects the machine's current time zone. Milliseconds survive, since
  // the result goes through the SYSTEMTIME constructor.
  if (!FileTimeToSystemTime(&time, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    m_status = invalid;
    return;
  }
  *this = COleDateTime(local);
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime& COleDateTime::operator=(DATE date) { return *this = COleDateTime(date); }

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  com::DateFields f;
  f.year = year;
  f.month = month;
  f.day = day;
  f.hour = hour;
  f.minute = minute;
  f.second = second;
  m_status = com::DateFromFields(f, m_dt) ? valid : invalid;
  return m_status;
}

bool COleDateTime::Split(com::DateFields& fields) const {
  // The status is tested first, so m_dt is not split for an invalid or null date. Callers must not
  // read `fields` after false.
  return m_status == valid && com::SplitDate(m_dt, com::DateRounding::Millisecond, fields);
}

int COleDateTime::Field(int com::DateFields::*field, int offset) const {
  com::DateFields f;
  // The offset applies only to a field that was read; a failure returns plain -1. GetDayOfWeek
  // passes 1 to turn a Sunday of 0 into 1.
  return Split(f) ? f.*field + offset : error;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const {
  com::DateFields f;
  // On failure `time` is left untouched. On success wDayOfWeek counts from 0 for Sunday, one less
  // than GetDayOfWeek gives.
  if (!Split(f)) return false;
  time.wYear = static_cast<WORD>(f.year);
  time.wMonth = static_cast<WORD>(f.month);
  time.wDayOfWeek = static_cast<WORD>(f.dayOfWeek);
  time.wDay = static_cast<WORD>(f.day);
  time.wHour = static_cast<WORD>(f.hour);
  time.wMinute = static_cast<WORD>(f.minute);
  time.wSecond = static_cast<WORD>(f.second);
  time.wMilliseconds = static_cast<WORD>(f.millisecond);
  return true;
}

int COleDateTime::GetYear() const { return Field(&com::DateFields::year); }
int COleDateTime::GetMonth() const { return Field(&com::DateFields::month); }
int COleDateTime::GetDay() const { return Field(&com::DateFields::day); }
int COleDateTime::GetHour() const { return Field(&com::DateFields::hour); }
int COleDateTime::GetMinute() const { return Field(&com::DateFields::minute); }
int COleDateTime::GetSecond() const { return Field(&com::DateFields::second); }
int COleDateTime::GetDayOfWeek() const { return Field(&com::DateFields::dayOfWeek, 1); }
int COleDateTime::GetDayOfYear() const { return Field(&com::DateFields::dayOfYear); }

CString COleDateTime::Format(DWORD flags, LCID lcid) const {
  if (m_status == null) return CString();
  BSTR text = nullptr;
  if (m_status != valid || FAILED(VarBstrFromDate(m_dt, lcid, flags, &text))) return CString(kInvalidText);
  CString result(text, static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  return result;
}

CString COleDateTime::Format(LPCTSTR format) const {
  if (m_status == null || format == nullptr) return CString();
  com::DateFields f;
  if (!Split(f)) return CString(kInvalidText);
  std::tm fields{};
  // std::tm wants years since 1900 and zero-based months and days of the year, so 1 January 2024
  // is stored as 124, 0 and 0, with tm_mday staying 1.
  fields.tm_year = f.year - 1900;
  fields.tm_mon = f.month - 1;
  fields.tm_mday = f.day;
  fields.tm_hour = f.hour;
  fields.tm_min = f.minute;
  fields.tm_sec = f.second;
  fields.tm_wday = f.dayOfWeek;
  fields.tm_yday = f.dayOfYear - 1;
  // A negative value makes mktime work out whether daylight saving time applies.
  fields.tm_isdst = -1;
  // The zone codes describe the local zone of this moment.
  std::tm probe = fields;
  // mktime normalizes the structure it is given, so it works on a copy. A time skipped by a
  // daylight saving change would otherwise be printed with a different hour. If it returns -1, the
  // zone members keep their zeroed values.
  if (std::mktime(&probe) != -1) {
    fields.tm_gmtoff = probe.tm_gmtoff;
    fields.tm_zone = probe.tm_zone;
  }
  return CString(mfc::FormatTime(format, fields));
}

bool COleDateTime::ParseDateTime(LPCTSTR text, DWORD flags, LCID lcid) {
  const HRESULT hr = VarDateFromStr(text == nullptr ? u"" : text, lcid, flags, &m_dt);
  if (SUCCEEDED(hr)) {
    m_status = valid;
    return true;
  }
  // Both failures end up invalid, so the stored value tells them apart: -1.0 after an overflow,
  // 0.0 for anything else.
  m_dt = hr == DISP_E_OVERFLOW ? -1.0 : 0.0;
  m_status = invalid;
  return false;
}

COleDateTime COleDateTime::Shifted(const COleDateTimeSpan& span, double sign) const {
  const int status = CombinedStatus(m_status, span.m_status);
  if (status != valid) {
    COleDateTime result;
    result.m_status = static_cast<DateTimeStatus>(status);
    return result;
  }
  // For example, -1.25 is 06:00 on 1899-12-29, or -0.75 as a linear count. Adding half a day gives
  // -0.25, which is 18:00 that day and converts back to -1.75. Adding to the DATE directly would
  // give -0.75, a time on the 30th. The DATE constructor then checks the range of the result.
  return COleDateTime(com::LinearToDate(com::DateToLinear(m_dt) + sign * span.m_span));
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const { return Shifted(span, 1.0); }

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return Shifted(span, -1.0); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
  COleDateTimeSpan span(com::DateToLinear(m_dt) - com::DateToLinear(other.m_dt));
  // The status is overwritten only when an operand is not valid, so a range failure found by the
  // span's own constructor is kept.
  if (const int status = CombinedStatus(m_status, other.m_status); status != valid) {
    span.SetStatus(static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status));
  }
  return span;
}

bool COleDateTime::operator==(const COleDateTime& other) const {
  if (m_status != other.m_status) return false;
  // Two dates that are both null or both invalid are equal whatever m_dt holds.
  return m_status != valid || com::DateToLinear(m_dt) == com::DateToLinear(other.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& other) const {
  // Ordering looks at the stored value alone and ignores the status, so callers should check
  // GetStatus first.
  return com::DateToLinear(m_dt) < com::DateToLinear(other.m_dt);
}
