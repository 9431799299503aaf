/*
 * Checks COleCurrency by its raw 64-bit amount, which counts ten-thousandths of a unit, so 1.5 is
 * stored as 15000. Value reads that amount and WithStatus builds objects in a chosen status, and
 * the tests use both to pin arithmetic, text conversion and VARIANT conversion. Status is checked
 * apart from the amount, because a failed operation reports itself through the status instead of
 * throwing.
 */
#include <gtest/gtest.h>

#include "LocaleIds.h"
#include "com/Bstr.h"
#include "com/Variant.h"
#include "mfc/COleCurrency.h"

namespace {


LONGLONG Value(const COleCurrency& c) { return static_cast<CURRENCY>(c).int64; }

COleCurrency WithStatus(COleCurrency::CurrencyStatus status) {
  COleCurrency c;
  c.SetStatus(status);
  return c;
}

TEST(COleCurrency, UnitsAndFractionsCarryTheirOwnSigns) {
  EXPECT_EQ(Value(COleCurrency(1, 5000)), 15000);
  EXPECT_EQ(Value(COleCurrency(-1, -5000)), -15000);
  // The parts are summed, not joined as digits: -10000 + 5000 gives -5000, which is -0.5 and not
  // -1.5.
  EXPECT_EQ(Value(COleCurrency(-1, 5000)), -5000);
  EXPECT_EQ(Value(COleCurrency(0, 12)), 12);
}

TEST(COleCurrency, ArithmeticOverflowAndStatuses) {
  CURRENCY max;
  max.int64 = INT64_MAX;
  const COleCurrency big(max);
  const COleCurrency one(1, 0);

  EXPECT_EQ(Value(one + one), 20000);
  EXPECT_EQ(Value(one - COleCurrency(0, 1)), 9999);
  EXPECT_EQ(Value(COleCurrency(10, 0) * 3), 300000);
  EXPECT_EQ(Value(COleCurrency(10, 0) / 3), 33333);
  EXPECT_EQ(Value(-COleCurrency(2, 5)), -20005);

  EXPECT_EQ((big + one).GetStatus(), COleCurrency::invalid);
  EXPECT_EQ((big * 2).GetStatus(), COleCurrency::invalid);
  EXPECT_EQ((one / 0).GetStatus(), COleCurrency::invalid);
  // Null outranks invalid when the operands carry both.
  EXPECT_EQ((WithStatus(COleCurrency::invalid) + WithStatus(COleCurrency::null)).GetStatus(), COleCurrency::null);
  EXPECT_EQ((one - WithStatus(COleCurrency::invalid)).GetStatus(), COleCurrency::invalid);

  COleCurrency total(1, 0);
  total += COleCurrency(0, 2500);
  total *= 2;
  EXPECT_EQ(Value(total), 25000);
  EXPECT_TRUE(COleCurrency(0, 1) < one);
}

TEST(COleCurrency, FormatsAndParsesInTheLocale) {
  struct Case {
    LONGLONG value;
    LCID lcid;
    const char16_t* text;
  } cases[] = {
      {15000, kEnglishUS, u"1.5"},     {15000, kSpanish, u"1,5"},       {-1, kEnglishUS, u"-0.0001"},
      {20000, kSpanish, u"2"},         {12345678, kSpanish, u"1234,5678"},
  };
  for (const Case& c : cases) {
    CURRENCY cy;
    cy.int64 = c.value;
    EXPECT_EQ(COleCurrency(cy).Format(0, c.lcid), c.text);
  }
  EXPECT_EQ(WithStatus(COleCurrency::null).Format(), u"");
  EXPECT_EQ(WithStatus(COleCurrency::invalid).Format(), u"Invalid Currency");

  COleCurrency parsed;
  ASSERT_TRUE(parsed.ParseCurrency(u"1.234,56", 0, kSpanish));
  EXPECT_EQ(Value(parsed), 12345600);
  ASSERT_TRUE(parsed.ParseCurrency(u"0.00005", 0, kEnglishUS));  // half to even
  EXPECT_EQ(Value(parsed), 0);

  EXPECT_FALSE(parsed.ParseCurrency(u"abc", 0, kEnglishUS));
  EXPECT_EQ(parsed.GetStatus(), COleCurrency::invalid);
  EXPECT_EQ(Value(parsed), 0);
  EXPECT_FALSE(parsed.ParseCurrency(u"1e20", 0, kEnglishUS));
  // A number too large to store leaves -1, while text that is no number leaves 0, so the amount
  // tells the two failures apart.
  EXPECT_EQ(Value(parsed), -1);
}

TEST(COleCurrency, ConvertsFromVariants) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R8;
  value.dblVal = 1.23456;
  // 1.23456 scales to 12345.6 and rounds to the nearest ten-thousandth.
  EXPECT_EQ(Value(COleCurrency(value)), 12346);

  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"not money");
  const COleCurrency fromText(value);
  EXPECT_EQ(fromText.GetStatus(), COleCurrency::invalid);
  // Frees the BSTR; this works because vt still says VT_BSTR.
  VariantClear(&value);
}

}  // namespace
