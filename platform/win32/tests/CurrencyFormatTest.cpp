/*
 * Checks how GetCurrencyFormat writes amounts and which errors it reports. Most tests go through
 * Money, which turns a failed call into the text "<error>" so that it shows up in the comparison;
 * the refusals call the function directly to see its return value and last error. The formats come
 * first from the locale, then from a CURRENCYFMT of the caller, and at the end from the user
 * default, which follows an environment variable.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScopedEnvironment.h"
#include "win32/Locale.h"
#include "win32/WinError.h"

namespace {

struct MoneyCase {
  LCID locale;
  const char16_t* value;
  const char16_t* expected;
};

std::u16string Money(LCID locale, const char16_t* value, const CURRENCYFMT* format = nullptr) {
  char16_t buffer[64] = {};
  if (GetCurrencyFormat(locale, 0, value, format, buffer, 64) == 0) return u"<error>";
  return buffer;
}

TEST(GetCurrencyFormat, WritesMoneyAsEachTableLocaleDoes) {
  const MoneyCase cases[] = {
      {0x0C0A, u"1234.567", u"1.234,57 \u20ac"},
      {0x0C0A, u"-1234.567", u"-1.234,57 \u20ac"},
      {0x0C0A, u"999.999", u"1.000,00 \u20ac"},
      {0x0C0A, u"0.5", u"0,50 \u20ac"},
      {0x0409, u"1234.567", u"$1,234.57"},
      {0x0409, u"-1234567.125", u"($1,234,567.13)"},
      {0x0409, u".005", u"$0.01"},
      {0x0409, u"-0.001", u"$0.00"},  // rounds to zero: no sign
      {0x0409, u"123", u"$123.00"},
      {0x0809, u"-12.5", u"-\u00a312.50"},
      {0x0407, u"1000000", u"1.000.000,00 \u20ac"},
      {0x040C, u"1234.5", u"1\u00a0234,50 \u20ac"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money(c.locale, c.value), c.expected) << std::hex << c.locale;
  }
}

TEST(GetCurrencyFormat, RefusesBadInputWithWindowsErrors) {
  char16_t buffer[64];
  for (const char16_t* bad : {u"", u"-", u"1,5", u"1.2.3", u"1e5", u" 12", u"+3", u"abc"}) {
    // Cleared for each input, so an error left by the one before can't pass for this one.
    SetLastError(0);
    EXPECT_EQ(GetCurrencyFormat(0x0409, 0, bad, nullptr, buffer, 64), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(GetCurrencyFormat(0x0411, 0, u"1", nullptr, buffer, 64), 0);  // no such table locale
  EXPECT_EQ(GetCurrencyFormat(0x0409, 0x10, u"1", nullptr, buffer, 64), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));

  EXPECT_EQ(GetCurrencyFormat(0x0409, 0, u"1234.5", nullptr, nullptr, 0), 10);  // "$1,234.50" + terminator
  // One short of the 10 asked for above: the nine characters would fit but not the terminator.
  EXPECT_EQ(GetCurrencyFormat(0x0409, 0, u"1234.5", nullptr, buffer, 9), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(GetCurrencyFormat, FollowsAnOverridingFormat) {
  char16_t decimal[] = u"#";
  char16_t thousand[] = u"'";
  char16_t symbol[] = u"CHF";
  // Three decimals, no leading zero, groups of three, then the separators, negative order 12,
  // positive order 2 and the symbol. So 1234.5678 rounds to 1'234#568, and 0.25 loses its zero and
  // becomes #250.
  const CURRENCYFMT format{3, 0, 3, decimal, thousand, 12, 2, symbol};
  EXPECT_EQ(Money(0x0409, u"1234.5678", &format), u"CHF 1'234#568");
  EXPECT_EQ(Money(0x0409, u"-0.25", &format), u"CHF -#250");
}

TEST(GetCurrencyFormat, UserDefaultFollowsTheMonetaryLocale) {
  ScopedEnvironment environment;
  environment.Set("AURELON_LOCALE", "es_ES.UTF-8");
  EXPECT_EQ(Money(LOCALE_USER_DEFAULT, u"1234.567890"), u"1.234,57 \u20ac");
  EXPECT_EQ(win32::LocaleInfo(LOCALE_SCURRENCY), u"\u20ac");
  EXPECT_EQ(win32::LocaleInfo(LOCALE_INEGCURR), u"8");
}

}  // namespace
