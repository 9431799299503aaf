/*
 * Reads number separators, date pictures and date names from the locale layer, and puts a fixed
 * English-style value in place of an item it does not answer. The pictures are fetched when a
 * DateLocale is built, while the names wait for the first call of Names, which keeps them in the
 * object for later calls.
 */
#include "com/VarLocale.h"

namespace com {
namespace {

// Name items of GetLocaleInfo. Where the locale layer does not answer them,
// the English names stand in.
constexpr LCTYPE LOCALE_S1159 = 0x00000028;
constexpr LCTYPE LOCALE_S2359 = 0x00000029;
constexpr LCTYPE LOCALE_SDAYNAME1 = 0x0000002A;  // Monday; ..7 is Sunday
constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x00000031;
constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x00000038;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x00000044;

// The locale's value of one item, or `fallback` when it has none.
std::u16string Info(LCID lcid, LCTYPE type, const char16_t* fallback) {
  char16_t buffer[128];
  const int written = GetLocaleInfo(lcid, type, buffer, static_cast<int>(std::size(buffer)));
  // The count includes the terminator: a text of three characters answers 4, and an item that is
  // present but empty answers 1 and stays empty.
  return written > 0 ? std::u16string(buffer, static_cast<size_t>(written - 1)) : fallback;
}

std::u16string Info(LCID lcid, LCTYPE type, const std::u16string& fallback) {
  return Info(lcid, type, fallback.c_str());
}

}  // namespace

NumberLocale NumberLocaleFor(LCID lcid) {
  return {Info(lcid, LOCALE_SDECIMAL, u"."), Info(lcid, LOCALE_STHOUSAND, u",")};
}

DateLocale::DateLocale(LCID lcid)
    : lcid_(lcid),
      shortDate_(Info(lcid, LOCALE_SSHORTDATE, u"M/d/yyyy")),
      timeFormat_(Info(lcid, LOCALE_STIMEFORMAT, u"h:mm:ss tt")) {}

const DateNames& DateLocale::Names() const {
  // The reference points into this object and lasts no longer than it does.
  if (names_) return *names_;
  const DateNames& english = EnglishDateNames();
  DateNames& names = names_.emplace();
  names.am = Info(lcid_, LOCALE_S1159, english.am);
  names.pm = Info(lcid_, LOCALE_S2359, english.pm);
  for (int m = 0; m < 12; ++m) {
    // Month items are numbered in sequence, so March, with m = 2, is LOCALE_SMONTHNAME1 + 2.
    names.months[m] = Info(lcid_, LOCALE_SMONTHNAME1 + m, english.months[m]);
    names.monthAbbreviations[m] = Info(lcid_, LOCALE_SABBREVMONTHNAME1 + m, english.monthAbbreviations[m]);
  }
  for (int d = 0; d < 7; ++d) {
    // Sunday, d = 0, gives 6 and Monday, d = 1, gives 0.
    const int fromMonday = (d + 6) % 7;  // Windows counts the week from Monday
    names.days[d] = Info(lcid_, LOCALE_SDAYNAME1 + fromMonday, english.days[d]);
    names.dayAbbreviations[d] = Info(lcid_, LOCALE_SABBREVDAYNAME1 + fromMonday, english.dayAbbreviations[d]);
  }
  return names;
}

const DateNames& EnglishDateNames() {
  static const DateNames english = {
      u"AM",
      u"PM",
      {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September",
       u"October", u"November", u"December"},
      {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
      {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
      {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
  };
  return english;
}

}  // namespace com
