// Date <-> text in a locale, shared by the VARIANT conversions,
// VarBstrFromDate / VarDateFromStr and the MFC date class.
#pragma once

#include <string>
#include <string_view>

#include "com/ComTypes.h"

namespace com {

// `flags`: VAR_DATEVALUEONLY, VAR_TIMEVALUEONLY, LOCALE_NOUSEROVERRIDE.
// E_INVALIDARG for a date outside the years 100..9999.
HRESULT FormatDate(DATE date, LCID lcid, ULONG flags, std::u16string& text);
// DISP_E_TYPEMISMATCH for a text that is no date.
HRESULT ParseDate(std::u16string_view text, LCID lcid, ULONG flags, DATE& date);

}  // namespace com
