// Conversions whose texts depend on the locale: separators and date formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "LocaleIds.h"
#include "ScopedEnvironment.h"
#include "com/Bstr.h"
#include "com/ComUtil.h"
#include "com/OleDate.h"
#include "com/Variant.h"

namespace {

// German pairs a decimal comma with dates written day.month.year, so it covers a date separator
// that neither of the other two locales uses.
constexpr LCID kGerman = 0x0407;

// Builds an expected date from calendar fields. EXPECT_TRUE is used because ASSERT_TRUE needs a
// function returning void; fields that are refused fail the running test, which then carries on.
DATE DateOf(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  com::DateFields f;
  f.year = y, f.month = mo, f.day = d, f.hour = h, f.minute = mi, f.second = s;
  DATE date = 0;
  EXPECT_TRUE(com::DateFromFields(f, date));
  return date;
}

// Gives nullopt for a failed conversion, which keeps a failure distinct from an empty text. The
// _variant_t frees the string after the copy is made.
std::optional<std::u16string> ToText(const VARIANT& value, LCID lcid) {
  _variant_t text;
  if (FAILED(VariantChangeTypeEx(&text, &value, lcid, 0, VT_BSTR))) return std::nullopt;
  return std::u16string(text.bstrVal, SysStringLen(text.bstrVal));
}

std::optional<DATE> ToDate(const char16_t* text, LCID lcid) {
  const _variant_t source(text);
  _variant_t date;
  if (FAILED(VariantChangeTypeEx(&date, &source, lcid, 0, VT_DATE))) return std::nullopt;
  return date.date;
}

// The same text is read under two locales: Spanish takes the dot as grouping and the comma as
// decimal, giving 1234.5. US English must refuse it, because a comma cannot follow the decimal
// point.
TEST(VariantText, NumbersUseTheLocaleSeparators) {
  _variant_t result;
  const _variant_t spanish(u"1.234,5");
  ASSERT_EQ(VariantChangeTypeEx(&result, &spanish, kSpanish, 0, VT_R8), S_OK);
  EXPECT_EQ(result.dblVal, 1234.5);
  ASSERT_EQ(VariantChangeTypeEx(&result, &spanish, kEnglishUS, 0, VT_R8), DISP_E_TYPEMISMATCH);

  EXPECT_EQ(ToText(_variant_t(0.1), kSpanish), u"0,1");
  EXPECT_EQ(ToText(_variant_t(0.1), kEnglishUS), u"0.1");
  CY cy;
  // CY counts ten-thousandths, so -15000 is -1.5.
  cy.int64 = -15000;
  EXPECT_EQ(ToText(_variant_t(cy), kGerman), u"-1,5");
}

TEST(VariantText, DatesWriteDateOnlyAtMidnightAndTimeOnlyOnDayZero) {
  struct Case {
    DATE date;
    LCID lcid;
    const char16_t* text;
  } cases[] = {
      {36526.0, kEnglishUS, u"1/1/2000"},
      {36526.5, kEnglishUS, u"1/1/2000 12:00:00 PM"},
      {0.25, kEnglishUS, u"6:00:00 AM"},
      {0.0, kEnglishUS, u"12:00:00 AM"},
      {-1.25, kEnglishUS, u"12/29/1899 6:00:00 AM"},
      {DateOf(2024, 12, 25, 13, 45, 10), kSpanish, u"25/12/2024 13:45:10"},
      {DateOf(2024, 3, 5, 7, 8, 9), kGerman, u"05.03.2024 07:08:09"},
      {DateOf(2024, 3, 5) + 0.9999999, kSpanish, u"06/03/2024"},  // rounds to the next midnight
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToText(_variant_t(c.date, VT_DATE), c.lcid), c.text) << c.date;
  }
  // Three million days reach past the year 9999, the last a DATE can hold, so the conversion must
  // fail.
  EXPECT_EQ(ToText(_variant_t(3e6, VT_DATE), kEnglishUS), std::nullopt);
}

// A two-digit year can land in either century: 24 means 2024 and 30 means 1930. A time without a
// date falls on day zero, and 31 February is refused rather than carried into March.
TEST(VariantText, DatesParseInTheLocaleOrderAndIsoOrder) {
  const DATE christmas = DateOf(2024, 12, 25, 13, 45, 10);
  struct Case {
    const char16_t* text;
    LCID lcid;
    std::optional<DATE> date;
  } cases[] = {
      {u"25/12/2024 13:45:10", kSpanish, christmas},
      {u"2024-12-25 13:45:10", kSpanish, christmas},
      {u"2024-12-25 13:45:10", kEnglishUS, christmas},
      {u"12/25/2024 1:45:10 PM", kEnglishUS, christmas},
      {u"25 December 2024 13:45:10", kSpanish, christmas},
      {u"Dec 25, 2024 1:45:10 pm", kEnglishUS, christmas},
      {u"03/04/2024", kSpanish, DateOf(2024, 4, 3)},
      {u"03/04/2024", kEnglishUS, DateOf(2024, 3, 4)},
      {u"25/12/24", kEnglishUS, DateOf(2024, 12, 25)},  // no 25th month: day first
      {u"1/1/30", kEnglishUS, DateOf(1930, 1, 1)},
      {u"05.03.2024", kGerman, DateOf(2024, 3, 5)},
      {u"13:45", kSpanish, DateOf(1899, 12, 30, 13, 45)},
      {u"12:00 AM", kEnglishUS, 0.0},
      {u"31/02/2024", kSpanish, std::nullopt},
      {u"25:00", kSpanish, std::nullopt},
      {u"hello", kEnglishUS, std::nullopt},
      {u"", kEnglishUS, std::nullopt},
      {u"12", kEnglishUS, std::nullopt},
      {u"1/2/3/4", kEnglishUS, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<DATE> parsed = ToDate(c.text, c.lcid);
    // Presence is compared first because the check below dereferences both values. A mismatch ends
    // the test, leaving later rows untried, so the message names the text.
    ASSERT_EQ(parsed.has_value(), c.date.has_value()) << testing::PrintToString(std::u16string(c.text));
    if (c.date) {
      // The tolerance of 1e-9 day is about 0.09 ms: enough for floating-point error, yet far below
      // one second.
      EXPECT_NEAR(*parsed, *c.date, 1e-9) << testing::PrintToString(std::u16string(c.text));
    }
  }
}

TEST(VariantText, DateOnlyAndTimeOnlyFlags) {
  DATE date = 0;
  ASSERT_EQ(VarDateFromStr(u"25/12/2024 18:00:00", kSpanish, VAR_DATEVALUEONLY, &date), S_OK);
  EXPECT_EQ(date, DateOf(2024, 12, 25));
  // 18:00 is 18/24 of a day, and with the date dropped only 0.75 remains.
  ASSERT_EQ(VarDateFromStr(u"25/12/2024 18:00:00", kSpanish, VAR_TIMEVALUEONLY, &date), S_OK);
  EXPECT_EQ(date, 0.75);

  // VarBstrFromDate hands over a string that the caller must free, unlike the _variant_t results
  // elsewhere.
  BSTR text = nullptr;
  ASSERT_EQ(VarBstrFromDate(DateOf(2024, 12, 25, 18), kSpanish, VAR_TIMEVALUEONLY, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"18:00:00");
  SysFreeString(text);
}

class UserLocaleTest : public testing::Test {
 protected:
  // This runs before the test body, and the member keeps the setting's object alive until the
  // fixture is destroyed.
  void SetUp() override { environment_.Set("AURELON_LOCALE", "es_ES.UTF-8"); }

 private:
  ScopedEnvironment environment_;
};

// Neither VariantChangeType nor the _bstr_t conversion takes an LCID, so the comma in both
// directions can only come from the user's locale.
TEST_F(UserLocaleTest, PlainChangeTypeUsesTheUserLocale) {
  const _variant_t text(u"1.234,5");
  _variant_t number;
  ASSERT_EQ(VariantChangeType(&number, &text, 0, VT_R8), S_OK);
  EXPECT_EQ(number.dblVal, 1234.5);
  EXPECT_TRUE(static_cast<_bstr_t>(_variant_t(2.25)) == u"2,25");
}

}  // namespace
