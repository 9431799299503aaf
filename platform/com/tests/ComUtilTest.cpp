#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ScopedEnvironment.h"
#include "com/Bstr.h"
#include "com/ComUtil.h"

namespace {

TEST(BstrT, SharesTextAndConvertsToAnsi) {
  _bstr_t text(u"Año");
  _bstr_t copy = text;
  EXPECT_EQ(static_cast<const OLECHAR*>(copy), static_cast<const OLECHAR*>(text));
  EXPECT_EQ(text.length(), 3u);
  EXPECT_STREQ(static_cast<const char*>(text), "A\xF1o");  // Windows-1252
  EXPECT_TRUE(_bstr_t("A\xF1o") == text);

  text += u"!";
  EXPECT_TRUE(text == u"Año!");
  EXPECT_TRUE(copy == u"Año");
  EXPECT_TRUE(_bstr_t(u"x") + _bstr_t(u"y") == u"xy");
}

TEST(BstrT, NullEqualsEmptyAndOwnershipTransfers) {
  _bstr_t none;
  EXPECT_TRUE(!none);
  EXPECT_TRUE(none == _bstr_t(u""));
  EXPECT_EQ(none.length(), 0u);
  EXPECT_EQ(static_cast<const char*>(none), nullptr);

  BSTR raw = SysAllocString(u"owned");
  _bstr_t owner(raw, false);
  EXPECT_EQ(owner.GetBSTR(), raw);
  BSTR detached = owner.Detach();
  EXPECT_EQ(detached, raw);
  EXPECT_TRUE(!owner);

  _bstr_t shared(detached, false);
  _bstr_t other = shared;
  BSTR fromShared = shared.Detach();  // still used by `other`: a copy
  EXPECT_NE(fromShared, detached);
  EXPECT_TRUE(other == u"owned");
  SysFreeString(fromShared);
}

// Extractors parse and write numbers in the user's locale: pin it.
class VariantT : public testing::Test {
 protected:
  void SetUp() override { environment_.Set("AURELON_LOCALE", "en_US.UTF-8"); }

 private:
  ScopedEnvironment environment_;
};

TEST_F(VariantT, ExtractorsConvertOrThrowComError) {
  const _variant_t number(u"12.5");
  EXPECT_DOUBLE_EQ(static_cast<double>(number), 12.5);
  EXPECT_EQ(static_cast<LONG>(number), 12);
  EXPECT_EQ(static_cast<short>(_variant_t(13.5)), 14);
  EXPECT_TRUE(static_cast<bool>(_variant_t(u"True")));
  EXPECT_TRUE(static_cast<_bstr_t>(_variant_t(LONG{-7})) == u"-7");
  EXPECT_EQ(static_cast<CY>(_variant_t(1.5)).int64, 15000);

  try {
    static_cast<void>(static_cast<LONG>(_variant_t(u"not a number")));
    FAIL() << "no exception";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
  }
  _variant_t null;
  null.vt = VT_NULL;
  EXPECT_THROW(static_cast<void>(static_cast<double>(null)), _com_error);
  EXPECT_THROW(static_cast<void>(static_cast<short>(_variant_t(LONG{70000}))), _com_error);
}

TEST_F(VariantT, AssignmentKeepsBooleanAndDateTypes) {
  _variant_t flag(true);
  flag = short{0};
  EXPECT_EQ(flag.vt, VT_BOOL);
  EXPECT_EQ(flag.boolVal, VARIANT_FALSE);

  _variant_t when(36526.0, VT_DATE);
  when = 36527.5;
  EXPECT_EQ(when.vt, VT_DATE);

  _variant_t text = u"abc";
  text = LONG{3};
  EXPECT_EQ(text.vt, VT_I4);
  text = "narrow";
  EXPECT_EQ(text.vt, VT_BSTR);
  EXPECT_EQ(std::u16string_view(text.bstrVal), u"narrow");
}

TEST(ComError, CarriesCodeDescriptionSourceAndMessage) {
  const _com_error known(DISP_E_TYPEMISMATCH);
  EXPECT_EQ(std::u16string_view(known.ErrorMessage()), u"Type mismatch.");
  EXPECT_EQ(known.Description().GetBSTR(), nullptr);

  const struct {
    uint32_t code;
    const char16_t* meaning;
  } unnamed[] = {
      {0x80123456u, u"Unknown error 0x80123456"},
      {0x00000002u, u"Unknown error 0x2"},
      {0x800401FFu, u"Unknown error 0x800401FF"},
      {0x80040200u, u"IDispatch error #0"},
      {0x80040205u, u"IDispatch error #5"},
      {0x8004FFFFu, u"IDispatch error #65023"},
      {0x80050000u, u"Unknown error 0x80050000"},
  };
  for (const auto& c : unnamed) {
    const _com_error error(static_cast<HRESULT>(c.code));
    EXPECT_EQ(std::u16string_view(error.ErrorMessage()), c.meaning) << std::hex << c.code;
  }
  EXPECT_EQ(_com_error(static_cast<HRESULT>(0x80040205u)).WCode(), 5);

  try {
    throw _com_error(E_FAIL, u"no such table: Sessions", u"Microsoft JET Database Engine");
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_FAIL);
    EXPECT_TRUE(e.Description() == u"no such table: Sessions");
    EXPECT_TRUE(e.Source() == u"Microsoft JET Database Engine");
  }
  EXPECT_THROW(_com_issue_error(E_POINTER), _com_error);
}

}  // namespace
