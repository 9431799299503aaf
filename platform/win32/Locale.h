// The user's locale settings, as Windows reports them.
//
// The answers come from the user's POSIX locale, chosen per category as the C
// library does (LC_ALL, then LC_NUMERIC / LC_TIME / LC_MONETARY, then LANG),
// unless AURELON_LOCALE names one locale (like "es_ES.UTF-8") for all of them:
// - separators (LOCALE_SDECIMAL, LOCALE_STHOUSAND, LOCALE_SLIST) from the
//   LC_NUMERIC locale; the list separator is ";" where the decimal
//   separator is "," and "," otherwise;
// - date and time pictures from the LC_TIME locale, in the Windows picture
//   form ("dd/MM/yyyy", "H:mm:ss");
// - the country code (LOCALE_ICOUNTRY, the international dialling code) and
//   the LCID from the territory of the LC_MONETARY locale;
// - the paper (LOCALE_IPAPERSIZE: 1 Letter, 9 A4) from the LC_PAPER locale,
//   Letter where its pages are 279 mm high, A4 otherwise (and for "C" and
//   "POSIX", as the C library has them).
// For en_US, en_GB, es_ES, de_DE and fr_FR the values are those Windows uses,
// from a table of our own, whether or not the machine has the locale
// installed. Other locales are asked through newlocale/nl_langinfo (their
// UTF-8 variant), with a generic long date "dddd, d MMMM yyyy". The "C" and
// "POSIX" locales and an unset environment answer like en_US: ".", ",", ",",
// "M/d/yyyy", "h:mm:ss tt", country 1; so do locales the machine lacks,
// except for the country code and LCID, which their name gives.
// The system default locale is the user's.
#pragma once

#include <string>

#include "win32/WinTypes.h"

using LCTYPE = DWORD;

#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_NOUSEROVERRIDE 0x80000000

#define LOCALE_ICOUNTRY 0x00000005
#define LOCALE_SLIST 0x0000000C
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_SDATE 0x0000001D
#define LOCALE_STIME 0x0000001E
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_SLONGDATE 0x00000020
#define LOCALE_IDATE 0x00000021  // short date order: 0 M-D-Y, 1 D-M-Y, 2 Y-M-D
#define LOCALE_STIMEFORMAT 0x00001003
#define LOCALE_SCURRENCY 0x00000014
#define LOCALE_SMONDECIMALSEP 0x00000016
#define LOCALE_SMONTHOUSANDSEP 0x00000017
#define LOCALE_ICURRDIGITS 0x00000019
#define LOCALE_ICURRENCY 0x0000001B  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
#define LOCALE_INEGCURR 0x0000001C   // 0 "($1)" ... 15 "(1 $)"
#define LOCALE_SISO639LANGNAME 0x00000059
#define LOCALE_IPAPERSIZE 0x0000100A  // 1 Letter, 9 A4

#define LANGIDFROMLCID(lcid) static_cast<LANGID>((lcid) & 0xFFFF)

// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT or the LCID of one of the table
// locales. Answers the characters written including the terminator; with
// dataLength 0 the size needed; 0 with ERROR_INSUFFICIENT_BUFFER when the
// buffer is short and ERROR_INVALID_PARAMETER for an unknown locale or item.
int GetLocaleInfo(LCID locale, LCTYPE type, LPTSTR data, int dataLength);

// An override of the locale's way of writing money; every member is used.
struct CURRENCYFMT {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;  // digits per group: 0 none, 3 thousands (the only forms kept)
  LPTSTR lpDecimalSep;
  LPTSTR lpThousandSep;
  UINT NegativeOrder;
  UINT PositiveOrder;
  LPTSTR lpCurrencySymbol;
};

// Writes a number given as invariant text ("-1234.5": an optional minus,
// digits, an optional "." and digits) as money in a locale, rounded half
// away from zero to the currency's digits. Buffer rules as GetLocaleInfo;
// ERROR_INVALID_PARAMETER for a value in another form, ERROR_INVALID_FLAGS
// for flags other than LOCALE_NOUSEROVERRIDE (which needs a null format).
int GetCurrencyFormat(LCID locale, DWORD flags, LPCTSTR value, const CURRENCYFMT* format, LPTSTR currencyText,
                      int currencyLength);

LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LANGID GetUserDefaultLangID();

// Comparing texts in a locale's order (ICU's collation of that locale):
// NORM_IGNORECASE compares at secondary strength (accents count, case does
// not), otherwise case counts too; SORT_STRINGSORT keeps punctuation and
// symbols significant, the default word sort passes over them. A length of -1 means "up to the
// terminator". Answers CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN
// (subtract 2 for a sort's -1, 0 or 1), or 0 with ERROR_INVALID_PARAMETER
// for a null text or an unknown locale, ERROR_INVALID_FLAGS for other flags.
#define NORM_IGNORECASE 0x00000001
#define SORT_STRINGSORT 0x00001000
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
int CompareString(LCID locale, DWORD flags, LPCTSTR first, int firstLength, LPCTSTR second, int secondLength);

namespace win32 {

// The user's value of one item; empty for an item we do not know.
std::u16string LocaleInfo(LCTYPE type);

// The user's locale for ordering texts (LC_COLLATE, with the same overrides
// as above), as its base name ("es_ES"); empty for "C" and "POSIX".
std::string CollationLocaleName();

}  // namespace win32

// The C run time's locale of a category (LC_NUMERIC, ...): an empty name
// takes the user's locale as the rest of this layer sees it (so
// AURELON_LOCALE counts too). Answers the name now in force, or null when
// the C library does not have that locale (the category then stays).
const char16_t* _wsetlocale(int category, const char16_t* name);
