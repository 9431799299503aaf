#include "mfc/CTimeSpan.h"

#include "mfc/TimeFormat.h"

CString CTimeSpan::Format(LPCTSTR format) const {
  if (format == nullptr) return CString();
  return CString(mfc::FormatSpan(format, GetDays(), GetHours(), GetMinutes(), GetSeconds()));
}
