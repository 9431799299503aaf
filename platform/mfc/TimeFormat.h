// strftime for UTF-16 with the Microsoft C runtime's codes and its "C"
// locale texts (English names, "%c" as "%m/%d/%y %H:%M:%S"), as the MFC
// time classes format. The '#' flag drops leading zeros ("%#d") and makes
// "%#c" / "%#x" the long forms ("Tuesday, March 14, 1995").
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "win32/WinTypes.h"

namespace mfc {

// Unknown codes are copied as written. %z/%Z use tm_gmtoff/tm_zone.
std::u16string FormatTime(std::u16string_view format, const std::tm& time);

// The codes of time spans: %D days, %H hours, %M minutes, %S seconds (the
// last three two digits, '#' drops the leading zero), %% a percent sign.
std::u16string FormatSpan(std::u16string_view format, LONGLONG days, LONG hours, LONG minutes, LONG seconds);

}  // namespace mfc

// The CRT call: the characters written without the null, or 0 (and an
// empty buffer) when the result and its null do not fit.
size_t _tcsftime(LPTSTR buffer, size_t size, LPCTSTR format, const struct tm* time);
