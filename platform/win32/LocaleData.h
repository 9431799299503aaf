// What one locale gives, for the functions of this folder that format
// numbers, dates and money by locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32/WinTypes.h"

namespace win32 {

// How money is written: the symbol, the separators, the digits after the
// decimal separator and the Windows order codes of positive and negative
// amounts (LOCALE_ICURRENCY, LOCALE_INEGCURR).
struct LocaleCurrency {
  std::u16string symbol = u"$";
  std::u16string decimal = u".";
  std::u16string thousand = u",";
  int digits = 2;
  int positiveOrder = 0;
  int negativeOrder = 0;
};

struct LocaleData {
  LCID lcid = 0x0409;
  std::u16string language = u"en";  // ISO 639
  int country = 1;
  std::u16string decimal = u".";
  std::u16string thousand = u",";
  std::u16string shortDate = u"M/d/yyyy";
  std::u16string longDate = u"dddd, MMMM d, yyyy";
  std::u16string time = u"h:mm:ss tt";
  LocaleCurrency currency;
  int paper = 1;  // the paper of printed pages: 1 Letter, 9 A4 (LOCALE_IPAPERSIZE)
};

// LOCALE_USER_DEFAULT / LOCALE_SYSTEM_DEFAULT give the user's locale, the
// LCID of a table locale gives that locale, a language-only LCID (0x000A)
// the locale of the language's main variant; anything else nothing.
std::optional<LocaleData> LocaleFor(LCID lcid);

// The buffer rules of the locale functions: with length 0 the size needed
// (terminator included), else the text and its terminator copied and their
// count answered; 0 with ERROR_INSUFFICIENT_BUFFER when it does not fit.
int CopyLocaleText(std::u16string_view text, LPTSTR buffer, int bufferLength);

}  // namespace win32
