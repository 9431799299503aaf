/*
 * Checks how field values pass between a recordset and C++ types: text forms, conversions, NULL,
 * dates and the typed setters. Each test starts on the row "alpha" of the fixture's Items table,
 * and MoveNext leads to "beta", where several columns are NULL. Getters and setters work on the
 * current row, so a value can be read back before Update; only the test that queries through a
 * second recordset needs Update first. Columns are reached by name or by position, counted from 0
 * in the order the fixture adds them.
 */
#include <cmath>
#include <functional>

#include "Fixture.h"
#include "NumericLocale.h"
#include "ScopedEnvironment.h"

namespace {

// Positions used by the At methods: 2 Small, 3 Big, 5 Flag, 6 Ratio, 7 Gain, 8 Stamp, 10 Notes.
class FieldAccess : public DbFixture {
 protected:
  void SetUp() override {
    // The base must run first, since it opens the database and fills the table that the query
    // reads.
    DbFixture::SetUp();
    rs_.Open(1, _T("SELECT * FROM Items ORDER BY ItemID"), false);  // row "alpha"
  }
  VARTYPE TypeOf(const TCHAR* column) {
    _variant_t v;
    rs_.GetFieldVariant(column, v);
    return v.vt;
  }
  CString Text(const TCHAR* column, const TCHAR* format = _T("")) {
    CString text;
    EXPECT_TRUE(rs_.GetFieldText(column, text, format));
    return text;
  }
  // As a member of the derived class it is built after the base's db_ and destroyed before it, so
  // its database outlives it.
  CADORecordset rs_{&db_};
};

TEST_F(FieldAccess, ValuesAreTypedByTheirColumn) {
  ScopedEnvironment environment;  // money is written as the user's locale writes it
  environment.Set("AURELON_LOCALE", "es_ES.UTF-8");
  // A real loses its trailing zeros but keeps the decimal point, so 2.0 reads "2.". The point
  // stays a point although AURELON_LOCALE is Spanish; that setting shapes the price.
  struct Case {
    const TCHAR* column;
    VARTYPE type;
    const TCHAR* text;
  } cases[] = {
      {_T("ItemID"), VT_I4, _T("1")},
      {_T("Name"), VT_BSTR, _T("alpha")},
      {_T("Small"), VT_I2, _T("1")},
      {_T("Big"), VT_I4, _T("70000")},
      {_T("Tiny"), VT_UI1, _T("200")},
      {_T("Flag"), VT_BOOL, _T("T")},
      {_T("Ratio"), VT_R8, _T("2.")},
      {_T("Gain"), VT_R4, _T("0.5")},
      {_T("Stamp"), VT_DATE, _T("2021-03-04 05:06:07")},
      {_T("Price"), VT_CY, _T("12,50 \u20ac")},
      {_T("Notes"), VT_BSTR, _T("note")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeOf(c.column), c.type) << CString(c.column);
    EXPECT_EQ(Text(c.column), CString(c.text)) << CString(c.column);
  }
  EXPECT_EQ(Text(_T("Stamp"), _T("%d.%m.%y")), CString(_T("04.03.21")));
}

// The program runs with the user's numeric locale: a real's text takes its
// decimal point, and the zeros after it still go.
TEST_F(FieldAccess, ARealsTextTakesTheLocalesDecimalPoint) {
  // Setting the numeric locale as well is what turns the point of a real into a comma, unlike in
  // the test above.
  NumericLocale locale("es_ES.UTF-8");
  ScopedEnvironment environment;
  environment.Set("AURELON_LOCALE", "es_ES.UTF-8");
  EXPECT_EQ(Text(_T("Ratio")), CString(_T("2,")));
  EXPECT_EQ(Text(_T("Gain")), CString(_T("0,5")));
  EXPECT_EQ(Text(_T("Price")), CString(_T("12,50 \u20ac")));
  rs_.MoveNext();
  // The text has 20 decimals, enough to show that the double nearest to 0.1 is slightly larger
  // than 0.1.
  EXPECT_EQ(Text(_T("Ratio")), CString(_T("0,10000000000000000555")));
}

TEST_F(FieldAccess, IntegerAndRealGettersFollowTheVariantType) {
  int value = 0;
  rs_.GetFieldInt(_T("Big"), value);
  // 70000 - 65536 = 4464: the getter cuts the value instead of failing, so a Long column needs
  // GetFieldLong.
  EXPECT_EQ(value, 4464);  // the low 16 bits of 70000
  rs_.GetFieldInt(_T("Flag"), value);
  // A true VARIANT boolean has all its bits set, which reads as -1 and not 1.
  EXPECT_EQ(value, -1);
  long big = 0;
  rs_.GetFieldLong(_T("Big"), big);
  EXPECT_EQ(big, 70000);
  double real = 0;
  rs_.GetFieldDouble(_T("Stamp"), real);
  // 44259 whole days, and 05:06:07 is 18367 of 86400 seconds, or about 0.21258.
  EXPECT_NEAR(real, 44259.2125810185, 1e-9);  // a date's day count
  rs_.GetFieldDouble(_T("Price"), real);
  EXPECT_DOUBLE_EQ(real, 12.5);
  bool flag = false;
  EXPECT_TRUE(rs_.GetFieldBool(_T("Flag"), flag));
  EXPECT_TRUE(flag);
  // The return value tells whether the column could be read as a boolean; the value itself comes
  // back in flag.
  EXPECT_FALSE(rs_.GetFieldBool(_T("Small"), flag));  // not a yes/no value

  rs_.MoveNext();  // "beta": NULL in most columns, 0.1 in Ratio
  EXPECT_EQ(Text(_T("Ratio")), CString(_T("0.10000000000000000555")));
  struct NullCase {
    const TCHAR* column;
  } nulls[] = {{_T("Tiny")}, {_T("Gain")}, {_T("Stamp")}, {_T("Price")}, {_T("Notes")}};
  for (const NullCase& c : nulls) {
    // Starting from 5 proves that the getters write 0 for NULL and do not just leave the variable
    // alone.
    value = 5;
    real = 5;
    rs_.GetFieldInt(c.column, value);
    rs_.GetFieldDouble(c.column, real);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(real, 0.0);
    EXPECT_EQ(Text(c.column), CString());
    EXPECT_TRUE(rs_.GetFieldBool(c.column, flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(rs_.IsFieldNull(c.column));
  }
  COleDateTime date(2000, 1, 1, 0, 0, 0);
  const DATE before = date.m_dt;
  EXPECT_TRUE(rs_.GetFieldDate(_T("Stamp"), date));
  // The call succeeds on NULL, so a caller must look at the status before using the date.
  EXPECT_EQ(date.GetStatus(), COleDateTime::null);
  EXPECT_EQ(date.m_dt, before);  // the value stays under the null status
}

TEST_F(FieldAccess, DatesFromTextByNameOnly) {
  COleDateTime date(2000, 1, 1, 0, 0, 0);
  // Text that is no date still answers true and leaves the date and its status as they were.
  EXPECT_TRUE(rs_.GetFieldDate(_T("Name"), date));  // "alpha" is no date
  EXPECT_EQ(date.GetYear(), 2000);
  EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
  rs_.SetFieldText(_T("Notes"), _T("2019-07-08"));
  EXPECT_TRUE(rs_.GetFieldDate(_T("Notes"), date));
  EXPECT_EQ(date.GetYear(), 2019);
  // Position 10 is the same Notes field that was just read by name; by position, its text is not
  // parsed.
  EXPECT_FALSE(rs_.GetFieldDateAt(10, date));
}

TEST_F(FieldAccess, WritesStoreJetsForms) {
  rs_.SetFieldText(_T("Notes"), _T(""));
  rs_.SetFieldBool(_T("Flag"), true);
  rs_.SetFieldDate(_T("Stamp"), COleDateTime());
  COleDateTime invalid;
  invalid.SetStatus(COleDateTime::invalid);
  // The invalid date is the last one written to Stamp, and it is stored as NULL.
  rs_.SetFieldDate(_T("Stamp"), invalid);
  rs_.Update();
  CADORecordset check(&db_);
  // Only the updated row can meet all three conditions, so one match confirms every stored form at
  // once.
  check.Open(1, _T("SELECT * FROM Items WHERE Notes IS NULL AND Flag = TRUE AND Stamp IS NULL"), true);
  EXPECT_EQ(check.GetRecordCount(), 1);

  _variant_t one(short{1}, VT_BOOL);
  one.boolVal = 1;  // a boolean of 1 is not true
  bool flag = true;
  rs_.SetFieldVariant(_T("Notes"), _variant_t(_T("x")));
  EXPECT_EQ(ThrownCode([&] { rs_.SetFieldInt(_T("Unknown"), 1); }), Code(0x800A0CC1));
  EXPECT_EQ(ThrownCode([&] { int v; rs_.GetFieldInt(_T("Unknown"), v); }), Code(0x800A0CC1));
  // The message names the column and gives the recordset's SQL text as the table.
  EXPECT_GE(rs_.GetLastErrorString().Find(_T("\nOther Info: Column: Unknown")), 0);
  EXPECT_GE(rs_.GetLastErrorString().Find(_T("\nTable: SELECT * FROM Items ORDER BY ItemID\n")), 0);
  (void)flag;
}

// The typed setters, by name and by position, store what SetFieldVariant
// stores for a VARIANT of their type (the column set to NULL in between),
// and fail with its error where it fails.
TEST_F(FieldAccess, TypedSettersStoreWhatTheirVariantsStore) {
  // The second argument counts ten-thousandths, so this is 12.5.
  const COleCurrency price(12, 5000);
  const COleDateTime stamp(2022, 5, 6, 7, 8, 9);
  _variant_t null;
  // A new _variant_t is VT_EMPTY, which is not the same as NULL, so the type is set by hand.
  null.vt = VT_NULL;
  // The column names the field for the variant path and for reading back; the typed call must
  // write to that same field, even where it uses a position. For SetFieldIntAt, 70001 - 65536
  // gives the expected 4465.
  struct Case {
    const TCHAR* column;
    std::function<void()> typed;
    _variant_t variant;
  } cases[] = {
      {_T("Tiny"), [&] { rs_.SetFieldByte(_T("Tiny"), 7); }, _variant_t(BYTE{7})},
      {_T("Small"), [&] { rs_.SetFieldInt(_T("Small"), -3); }, _variant_t(short{-3})},
      {_T("Small"), [&] { rs_.SetFieldIntAt(2, 70001); }, _variant_t(short{4465})},  // the low 16 bits
      {_T("Big"), [&] { rs_.SetFieldLong(_T("Big"), -70000); }, _variant_t(LONG{-70000})},
      {_T("Big"), [&] { rs_.SetFieldULongAt(3, 123); }, _variant_t(ULONG{123})},
      {_T("Flag"), [&] { rs_.SetFieldBool(_T("Flag"), false); }, _variant_t(false)},
      {_T("Flag"), [&] { rs_.SetFieldBoolAt(5, true); }, _variant_t(true)},
      {_T("Ratio"), [&] { rs_.SetFieldDouble(_T("Ratio"), 0.1); }, _variant_t(0.1)},
      {_T("Gain"), [&] { rs_.SetFieldDoubleAt(7, 0.1); }, _variant_t(0.1)},  // kept at single precision
      {_T("Stamp"), [&] { rs_.SetFieldDate(_T("Stamp"), stamp); }, _variant_t(stamp.m_dt, VT_DATE)},
      {_T("Stamp"), [&] { rs_.SetFieldDateAt(8, stamp); }, _variant_t(stamp.m_dt, VT_DATE)},
      {_T("Price"), [&] { rs_.SetFieldCurrency(_T("Price"), price); }, _variant_t(price.m_cur)},
      {_T("Notes"), [&] { rs_.SetFieldText(_T("Notes"), _T("text")); }, _variant_t(_T("text"))},
      {_T("Notes"), [&] { rs_.SetFieldTextAt(10, _T("")); }, null},  // an empty text is stored as NULL
      {_T("Ratio"), [&] { rs_.SetFieldEmptyAt(6); }, _variant_t()},
  };
  for (const Case& c : cases) {
    rs_.SetFieldVariant(c.column, c.variant);
    _variant_t expected;
    // The expected value is read back from the field, not taken from the case, because the column
    // may change it: Gain keeps 0.1 only at single precision.
    rs_.GetFieldVariant(c.column, expected);
    // Without this reset, a typed setter that did nothing would leave the variant's value in place
    // and pass.
    rs_.SetFieldVariant(c.column, null);
    c.typed();
    _variant_t stored;
    rs_.GetFieldVariant(c.column, stored);
    EXPECT_TRUE(stored == expected) << CString(c.column) << " " << stored.vt << " " << expected.vt;
  }
  // 70000 is beyond a SMALLINT's 32767, and "eleven char" has 11 characters for a VARCHAR(10).
  struct Failure {
    std::function<void()> typed, variant;
  } failures[] = {
      {[&] { rs_.SetFieldLong(_T("Small"), 70000); }, [&] { rs_.SetFieldVariant(_T("Small"), _variant_t(LONG{70000})); }},
      {[&] { rs_.SetFieldText(_T("Name"), _T("eleven char")); },
       [&] { rs_.SetFieldVariant(_T("Name"), _variant_t(_T("eleven char"))); }},
  };
  for (const Failure& f : failures) {
    const long code = ThrownCode(f.typed);
    // Without this check, two calls that both succeed would compare equal at 0.
    EXPECT_NE(code, 0);
    EXPECT_EQ(code, ThrownCode(f.variant));
  }
}

TEST_F(FieldAccess, DescriptionsAndRowsText) {
  TADOFieldInfo info;
  info.m_strDefaultValue = _T("kept");
  // The lookup ignores case but answers the column's stored spelling; the default value is left as
  // the caller set it.
  EXPECT_TRUE(rs_.GetFieldInfo(_T("name"), &info));
  EXPECT_EQ(info.m_strName, CString(_T("Name")));
  EXPECT_EQ(info.m_nType, 202);
  EXPECT_EQ(info.m_lSize, 10);
  EXPECT_EQ(info.m_strDefaultValue, CString(_T("kept")));
  EXPECT_TRUE(rs_.GetFieldInfoAt(2, &info));
  EXPECT_EQ(info.m_nType, 2);
  EXPECT_EQ(rs_.GetFieldCount(), 11);

  CADORecordset names(&db_);
  names.Open(1, _T("SELECT Name, Small FROM Items WHERE Small < 3 ORDER BY Name"), true);
  // A tab separates the columns and a carriage return ends each row, the last one included;
  // 'gamma' with 3 and 'epsilon' with 5 are filtered out.
  EXPECT_EQ(names.GetRowsText(_T(""), _T(""), 0), CString(_T("alpha\t1\rbeta\t2\rdelta\t2\r")));
}

}  // namespace
