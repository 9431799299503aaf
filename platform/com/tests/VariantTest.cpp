/*
 * Checks the conversion of VARIANT values between types, and the copying and clearing of what they
 * own. Most conversion tests are tables of ConversionCase rows, built with the short helper
 * functions and run by ExpectConversions under one locale. Each row names a source, a target type,
 * the expected result code and, on success, the expected value. The remaining tests call the API
 * directly for cases a table cannot show, such as converting in place, reading through a reference
 * or counting references.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LocaleIds.h"
#include "com/Bstr.h"
#include "com/ComUtil.h"
#include "com/Unknown.h"
#include "com/Variant.h"

namespace {


_variant_t Null() {
  _variant_t v;
  v.vt = VT_NULL;
  return v;
}
// CY stores an integer scaled by 10000, so Cy(12345) stands for 1.2345.
_variant_t Cy(LONGLONG scaled) {
  CY cy;
  cy.int64 = scaled;
  return _variant_t(cy);
}
// The type has to be given, since a double alone makes a VT_R8, as in the R8 helper.
_variant_t Date(double date) { return _variant_t(date, VT_DATE); }
_variant_t Bool(bool value) { return _variant_t(value); }
_variant_t I2(SHORT value) { return _variant_t(value); }
_variant_t I4(LONG value) { return _variant_t(value); }
_variant_t R8(double value) { return _variant_t(value); }
_variant_t Text(const char16_t* text) { return _variant_t(text); }

// Builds text for failure messages. Values other than strings are shown by converting them to
// text; where that is refused, as for VT_NULL, only the type number is left. It relies on the
// function under test, so a broken conversion can distort the message but not the verdict.
std::string Describe(const VARIANT& v) {
  _variant_t text;
  if (v.vt == VT_BSTR) return "BSTR \"" + std::string(static_cast<const char*>(_bstr_t(v.bstrVal, true))) + "\"";
  if (SUCCEEDED(VariantChangeTypeEx(&text, &v, kEnglishUS, 0, VT_BSTR))) {
    return "vt " + std::to_string(v.vt) + " " + static_cast<const char*>(_bstr_t(text.bstrVal, true));
  }
  return "vt " + std::to_string(v.vt);
}

struct ConversionCase {
  _variant_t source;
  VARTYPE target;
  HRESULT hr;
  _variant_t expected;  // checked only when hr is S_OK
};

void ExpectConversions(const std::vector<ConversionCase>& cases, LCID lcid) {
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(Describe(c.source) + " -> vt " + std::to_string(c.target));
    _variant_t result;
    // A wrong result code ends the table at this row, because result would not be meaningful. A
    // wrong value is merely recorded and the next row runs.
    ASSERT_EQ(VariantChangeTypeEx(&result, &c.source, lcid, 0, c.target), c.hr);
    if (c.hr == S_OK) {
      // The expected value is built with its own type, so a row can state the type as well as the
      // number.
      EXPECT_TRUE(result == c.expected) << "got " << Describe(result);
    }
  }
}

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5000001 is no tie and
// gives 3. Currency, dates and text follow the same rule, so Cy(25000), which is 2.5, also gives
// 2.
TEST(VariantChangeType, IntegersRoundHalfToEvenAndReportOverflow) {
  // The range is checked after rounding: 255.5 becomes 256 and overflows a byte, while -0.4
  // becomes 0 and fits. True is stored as -1, and as a byte it gives 255, although the integer -1
  // overflows there.
  ExpectConversions(
      {
          {I4(70000), VT_I2, DISP_E_OVERFLOW, {}},
          {I4(-32768), VT_I2, S_OK, I2(-32768)},
          {R8(2.5), VT_I4, S_OK, I4(2)},
          {R8(3.5), VT_I4, S_OK, I4(4)},
          {R8(-2.5), VT_I4, S_OK, I4(-2)},
          {R8(2.5000001), VT_I4, S_OK, I4(3)},
          {R8(255.5), VT_UI1, DISP_E_OVERFLOW, {}},
          {R8(-0.4), VT_UI1, S_OK, _variant_t(BYTE{0})},
          {I4(-1), VT_UI1, DISP_E_OVERFLOW, {}},
          {R8(2147483647.5), VT_I4, DISP_E_OVERFLOW, {}},
          {R8(NAN), VT_I4, DISP_E_OVERFLOW, {}},
          {_variant_t(ULONGLONG{~0ull}), VT_I8, DISP_E_OVERFLOW, {}},
          {_variant_t(LONGLONG{-5}), VT_UI4, DISP_E_OVERFLOW, {}},
          {Cy(25000), VT_I4, S_OK, I4(2)},
          {Cy(35000), VT_I4, S_OK, I4(4)},
          {Date(36526.5), VT_I4, S_OK, I4(36526)},
          {Text(u" -12 "), VT_I2, S_OK, I2(-12)},
          {Text(u"2.5"), VT_I4, S_OK, I4(2)},
          {Text(u"1e3"), VT_I4, S_OK, I4(1000)},
          {Text(u"99999999999"), VT_I4, DISP_E_OVERFLOW, {}},
          {Text(u"12abc"), VT_I4, DISP_E_TYPEMISMATCH, {}},
          {Bool(true), VT_I4, S_OK, I4(-1)},
          {Bool(true), VT_UI1, S_OK, _variant_t(BYTE{255})},
      },
      kEnglishUS);
}

// Null means no known value, so it converts to nothing but null and empty. Empty acts as the
// default of the target type: 0, empty text or False. An ordinary value cannot be turned into
// null.
TEST(VariantChangeType, NullAndEmptyFollowOleRules) {
  ExpectConversions(
      {
          {Null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
          {Null(), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
          {Null(), VT_BOOL, DISP_E_TYPEMISMATCH, {}},
          {Null(), VT_NULL, S_OK, Null()},
          {Null(), VT_EMPTY, S_OK, _variant_t()},
          {_variant_t(), VT_I4, S_OK, I4(0)},
          {_variant_t(), VT_R8, S_OK, R8(0)},
          {_variant_t(), VT_BSTR, S_OK, Text(u"")},
          {_variant_t(), VT_BOOL, S_OK, Bool(false)},
          {I4(5), VT_NULL, DISP_E_TYPEMISMATCH, {}},
      },
      kEnglishUS);
}

// Doubles are written with at most 15 significant digits, so a third ends after fifteen threes. A
// float must be written at its own precision: 0.1f widened to double would show as
// 0.100000001490116. Text becomes a boolean either as the word True or False in any case, or as a
// number, where nonzero means True.
TEST(VariantChangeType, RealsAndBooleansToAndFromText) {
  ExpectConversions(
      {
          {R8(0.1), VT_BSTR, S_OK, Text(u"0.1")},
          {R8(1.0 / 3.0), VT_BSTR, S_OK, Text(u"0.333333333333333")},
          {R8(1e20), VT_BSTR, S_OK, Text(u"1E+20")},
          {R8(0.00001), VT_BSTR, S_OK, Text(u"1E-05")},
          {R8(-1234.5), VT_BSTR, S_OK, Text(u"-1234.5")},
          {_variant_t(0.1f), VT_BSTR, S_OK, Text(u"0.1")},
          {Text(u"1,234.5"), VT_R8, S_OK, R8(1234.5)},
          {Text(u"abc"), VT_R8, DISP_E_TYPEMISMATCH, {}},
          {Text(u"1e400"), VT_R8, DISP_E_OVERFLOW, {}},
          {R8(1e39), VT_R4, DISP_E_OVERFLOW, {}},
          {Bool(true), VT_BSTR, S_OK, Text(u"True")},
          {Bool(false), VT_BSTR, S_OK, Text(u"False")},
          {Text(u"TRUE"), VT_BOOL, S_OK, Bool(true)},
          {Text(u" false "), VT_BOOL, S_OK, Bool(false)},
          {Text(u"0"), VT_BOOL, S_OK, Bool(false)},
          {Text(u"-2.5"), VT_BOOL, S_OK, Bool(true)},
          {Text(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, {}},
          {R8(0.0), VT_BOOL, S_OK, Bool(false)},
          {I4(7), VT_BOOL, S_OK, Bool(true)},
      },
      kEnglishUS);
}

// Digits beyond the fourth are rounded with ties to even: 1.23455 scales to 12345.5 and gives
// 12346, while 1.23445 scales to 12344.5 and gives 12344. The largest value is INT64_MAX / 10000,
// and one more in the last place overflows.
TEST(VariantChangeType, CurrencyKeepsFourDecimals) {
  ExpectConversions(
      {
          {Cy(12345), VT_BSTR, S_OK, Text(u"1.2345")},
          {Cy(15000), VT_BSTR, S_OK, Text(u"1.5")},
          {Cy(-20000), VT_BSTR, S_OK, Text(u"-2")},
          {R8(1.23456), VT_CY, S_OK, Cy(12346)},
          {Text(u"1.23455"), VT_CY, S_OK, Cy(12346)},
          {Text(u"1.23445"), VT_CY, S_OK, Cy(12344)},
          {Text(u"922337203685477.5807"), VT_CY, S_OK, Cy(INT64_MAX)},
          {Text(u"922337203685477.5808"), VT_CY, DISP_E_OVERFLOW, {}},
          {R8(1e16), VT_CY, DISP_E_OVERFLOW, {}},
          {Cy(12345), VT_R8, S_OK, R8(1.2345)},
          {Bool(true), VT_CY, S_OK, Cy(-10000)},
      },
      kEnglishUS);
}

// The value is low divided by ten to the power of scale, with the sign kept apart: Decimal(true,
// 25, 1) is -2.5. The upper 32 bits of the number stay zero.
DECIMAL Decimal(bool negative, ULONGLONG low, BYTE scale) {
  DECIMAL d{};
  d.sign = negative ? DECIMAL_NEG : 0;
  d.scale = scale;
  d.Lo64 = low;
  return d;
}

// Text keeps its trailing zeros in the scale, so 123.4500 becomes 1234500 with scale 4, but
// writing it back drops them. The double 0.1 becomes exactly 1 with scale 1, not its long binary
// expansion. The refused text is 2 to the power of 96, one more than the 96-bit number can hold.
TEST(VariantChangeType, DecimalsConvertExactly) {
  ExpectConversions(
      {
          {Text(u"123.4500"), VT_DECIMAL, S_OK, _variant_t(Decimal(false, 1234500, 4))},
          {_variant_t(Decimal(false, 1234500, 4)), VT_BSTR, S_OK, Text(u"123.45")},
          {_variant_t(Decimal(true, 25, 1)), VT_I4, S_OK, I4(-2)},
          {_variant_t(Decimal(false, 15, 1)), VT_R8, S_OK, R8(1.5)},
          {R8(0.1), VT_DECIMAL, S_OK, _variant_t(Decimal(false, 1, 1))},
          {I4(-7), VT_DECIMAL, S_OK, _variant_t(Decimal(true, 7, 0))},
          {Cy(15000), VT_DECIMAL, S_OK, _variant_t(Decimal(false, 15000, 4))},
          {_variant_t(Decimal(false, 123456789, 4)), VT_CY, S_OK, Cy(123456789)},
          {Text(u"79228162514264337593543950336"), VT_DECIMAL, DISP_E_OVERFLOW, {}},
          {R8(1e30), VT_DECIMAL, DISP_E_OVERFLOW, {}},
      },
      kEnglishUS);
}

// A date is a count of days with the time as fraction: 36526.75 is 18:00 on 1 January 2000. The
// two refused numbers are the first whole days outside the years 100 to 9999.
TEST(VariantChangeType, DatesAreRealsInRange) {
  ExpectConversions(
      {
          {Date(36526.75), VT_R8, S_OK, R8(36526.75)},
          {R8(-1.25), VT_DATE, S_OK, Date(-1.25)},
          {R8(2958466.0), VT_DATE, DISP_E_OVERFLOW, {}},
          {R8(-657435.0), VT_DATE, DISP_E_OVERFLOW, {}},
          {I4(36526), VT_DATE, S_OK, Date(36526)},
      },
      kEnglishUS);
}

TEST(VariantChangeType, RejectsUnknownTypesAndObjects) {
  _variant_t result;
  const _variant_t source = I4(1);
  // VT_VARIANT is a valid type only together with a flag such as VT_BYREF or VT_ARRAY, so it
  // cannot be a target by itself.
  EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_VARIANT), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantChangeType(&result, &source, 0, 99), DISP_E_BADVARTYPE);
  // Holds a null pointer but still has an object type, and the type alone decides the refusal.
  const _variant_t object(static_cast<IUnknown*>(nullptr));
  EXPECT_EQ(VariantChangeType(&result, &object, 0, VT_I4), DISP_E_TYPEMISMATCH);
}

TEST(VariantChangeType, ConvertsInPlaceAndThroughReferences) {
  _variant_t value = Text(u"42");
  // Source and target are the same variant, so the text must be read before the result replaces
  // it.
  ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 42);

  _variant_t failed = Text(u"x");
  EXPECT_EQ(VariantChangeType(&failed, &failed, 0, VT_I4), DISP_E_TYPEMISMATCH);
  // A failed conversion in place must leave the old value intact, or the caller would lose it.
  EXPECT_TRUE(failed == Text(u"x"));

  double target = 2.5;
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_R8;
  // The variant only points at target, so it owns nothing and needs no clear.
  reference.pdblVal = &target;
  _variant_t result;
  ASSERT_EQ(VariantChangeType(&result, &reference, 0, VT_I2), S_OK);
  EXPECT_EQ(result.iVal, 2);
}

// Counts references without ever deleting itself, because the test keeps it on the stack. The
// count starts at 1 for the reference the test itself holds.
class CountedObject : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  ULONG references = 1;
};

TEST(VariantLifeCycle, CopyAndClearManageTextsAndReferences) {
  CountedObject object;
  VARIANT holder;
  VariantInit(&holder);
  holder.vt = VT_UNKNOWN;
  // Stored without AddRef, so holder stands for the starting reference. Copying must raise the
  // count to 2, and clearing the copy must bring it back to 1.
  holder.punkVal = &object;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);
  EXPECT_EQ(object.references, 2u);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(copy.vt, VT_EMPTY);
  EXPECT_EQ(object.references, 1u);

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // The embedded null shows that copying goes by the stored length; stopping at the terminator
  // would give 1 instead of 3.
  text.bstrVal = SysAllocStringLen(u"a\0b", 3);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(SysStringLen(copy.bstrVal), 3u);
  VariantClear(&copy);
  VariantClear(&text);

  VARIANT bad;
  VariantInit(&bad);
  bad.vt = 0x7F;
  // An invalid type must be refused, since a clear could not know what the variant owns; copying
  // from it fails the same way.
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantCopy(&copy, &bad), DISP_E_BADVARTYPE);
}

}  // namespace
