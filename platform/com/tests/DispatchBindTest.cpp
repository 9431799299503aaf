// Dispatch entries bound to a dual interface's members: argument
// conversion, by-reference arguments, results of each kind, get and put
// sharing one id, and the refusals of calls that do not fit.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "DispatchArguments.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/DispatchBind.h"
#include "com/Object.h"
#include "com/VariantT.h"

namespace {

// {5B0E3C61-1A7D-4E52-9B1C-7D2F3A6E9C01}
DEFINE_GUID(IID_IGauge, 0x5B0E3C61, 0x1A7D, 0x4E52, 0x9B, 0x1C, 0x7D, 0x2F, 0x3A, 0x6E, 0x9C, 0x01);

struct IGauge : IDispatch {
  virtual HRESULT get_Level(LONG channel, FLOAT* level) = 0;
  virtual HRESULT put_Level(LONG channel, FLOAT level) = 0;
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_Stamp(DATE* stamp) = 0;
  virtual HRESULT get_Self(IGauge** self) = 0;
  virtual HRESULT Swap(LONG* first, LONG* second) = 0;
  virtual HRESULT Join(BSTR left, BSTR right, BSTR* joined) = 0;

 protected:
  ~IGauge() = default;
};

}  // namespace

COM_INTERFACE_ID(IGauge, IDispatch, IID_IGauge);

namespace {

constexpr DISPID kLevel = 1, kName = 2, kStamp = 3, kSelf = 4, kSwap = 5, kJoin = 6;

class Gauge final : public com::Object<com::DispatchImpl<IGauge, Gauge>> {
 public:
  static std::span<const com::DispatchMember<Gauge>> DispatchMembers(std::type_identity<IGauge>);

  HRESULT get_Level(LONG channel, FLOAT* level) override {
    if (channel < 0 || channel > 1) return E_INVALIDARG;
    *level = levels[channel];
    return S_OK;
  }
  HRESULT put_Level(LONG channel, FLOAT level) override {
    if (channel < 0 || channel > 1) return E_INVALIDARG;
    levels[channel] = level;
    return S_OK;
  }
  HRESULT get_Name(BSTR* name) override {
    *name = SysAllocString(u"gauge");
    return S_OK;
  }
  HRESULT get_Stamp(DATE* stamp) override {
    *stamp = 45000.5;
    return S_OK;
  }
  HRESULT get_Self(IGauge** self) override {
    *self = this;
    AddRef();
    return S_OK;
  }
  HRESULT Swap(LONG* first, LONG* second) override {
    std::swap(*first, *second);
    return S_OK;
  }
  HRESULT Join(BSTR left, BSTR right, BSTR* joined) override {
    *joined = SysAllocString((std::u16string(left) + u"+" + right).c_str());
    return S_OK;
  }

  FLOAT levels[2] = {};
};

const com::DispatchMember<Gauge> kGaugeMembers[] = {
    com::PropGet<&Gauge::get_Level>(u"Level", kLevel),
    com::PropPut<&Gauge::put_Level>(u"Level", kLevel),
    com::PropGet<&Gauge::get_Name>(u"Name", kName),
    com::PropGet<&Gauge::get_Stamp, VT_DATE>(u"Stamp", kStamp),
    com::PropGet<&Gauge::get_Self>(u"Self", kSelf),
    com::Method<&Gauge::Swap>(u"Swap", kSwap),
    com::MethodResult<&Gauge::Join>(u"Join", kJoin),
};

std::span<const com::DispatchMember<Gauge>> Gauge::DispatchMembers(std::type_identity<IGauge>) { return kGaugeMembers; }

class DispatchBind : public ::testing::Test {
 protected:
  DispatchBind() : gauge(new Gauge) { dispatch = static_cast<IGauge*>(gauge.p); }

  HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT> arguments, VARIANT* result = nullptr,
               UINT* argErr = nullptr) {
    DispatchArguments params(arguments);
    // With an EXCEPINFO given, as automation clients give one: the member's
    // own failures come back in it, the dispatch errors stay as they are.
    EXCEPINFO exception{};
    const HRESULT hr = dispatch->Invoke(id, IID_NULL, 1033, flags, params.Params(), result, &exception, argErr);
    lastScode = exception.scode;
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
  }

  HRESULT Put(DISPID id, std::vector<VARIANT> arguments, VARIANT value) {
    arguments.push_back(value);
    DispatchArguments params(arguments, true);
    return dispatch->Invoke(id, IID_NULL, 1033, DISPATCH_PROPERTYPUT, params.Params(), nullptr, nullptr, nullptr);
  }

  CComPtr<Gauge> gauge;
  IDispatch* dispatch = nullptr;
  SCODE lastScode = S_OK;
};

TEST_F(DispatchBind, GetAndPutShareTheIdAndConvertTheirArguments) {
  _variant_t text(u"2.5");
  ASSERT_EQ(Put(kLevel, {_variant_t(u"1")}, text), S_OK) << "index and value both converted from text";
  EXPECT_EQ(gauge->levels[1], 2.5f);

  _variant_t result;
  ASSERT_EQ(Call(kLevel, DISPATCH_PROPERTYGET, {Long(1)}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_R4);
  EXPECT_EQ(result.fltVal, 2.5f);

  UINT argErr = 99;
  EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYGET, {_variant_t(u"one")}, &result, &argErr), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 0u);
  EXPECT_EQ(Put(kLevel, {Long(0)}, _variant_t(u"high")), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(gauge->levels[0], 0.0f);
}

TEST_F(DispatchBind, ResultsOfEachKind) {
  _variant_t name;
  ASSERT_EQ(Call(kName, DISPATCH_PROPERTYGET, {}, &name), S_OK);
  ASSERT_EQ(name.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(name.bstrVal), u"gauge");

  _variant_t stamp;
  ASSERT_EQ(Call(kStamp, DISPATCH_PROPERTYGET, {}, &stamp), S_OK);
  EXPECT_EQ(stamp.vt, VT_DATE);
  EXPECT_EQ(stamp.date, 45000.5);

  _variant_t self;
  ASSERT_EQ(Call(kSelf, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &self), S_OK);
  ASSERT_EQ(self.vt, VT_DISPATCH);
  EXPECT_EQ(self.pdispVal, dispatch);

  _variant_t joined;
  ASSERT_EQ(Call(kJoin, DISPATCH_METHOD, {_variant_t(u"a"), Long(7)}, &joined), S_OK);
  EXPECT_EQ(std::u16string(joined.bstrVal), u"a+7");
}

TEST_F(DispatchBind, ByReferenceArgumentsAreWrittenBack) {
  LONG first = 1;
  VARIANT inner = Long(2);
  VARIANT refFirst;
  refFirst.vt = VT_BYREF | VT_I4;
  refFirst.plVal = &first;
  VARIANT refInner;
  refInner.vt = VT_BYREF | VT_VARIANT;
  refInner.pvarVal = &inner;
  ASSERT_EQ(Call(kSwap, DISPATCH_METHOD, {refFirst, refInner}), S_OK);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(inner.vt, VT_I4);
  EXPECT_EQ(inner.lVal, 1);

  UINT argErr = 99;
  EXPECT_EQ(Call(kSwap, DISPATCH_METHOD, {refFirst, Long(5)}, nullptr, &argErr), DISP_E_TYPEMISMATCH)
      << "a value where a reference is wanted";
  EXPECT_EQ(argErr, 0u) << "the rightmost argument";
}

TEST_F(DispatchBind, CallsThatDoNotFitAreRefused) {
  struct Case {
    const char* what;
    DISPID id;
    WORD flags;
    std::vector<_variant_t> arguments;  // owning: the table outlives the statement that builds it
    HRESULT expected;
    SCODE scode;
  };
  const Case cases[] = {
      {"put of a read-only property", kName, DISPATCH_PROPERTYPUT, {}, DISP_E_MEMBERNOTFOUND, S_OK},
      {"method called as a put", kSwap, DISPATCH_PROPERTYPUT, {}, DISP_E_MEMBERNOTFOUND, S_OK},
      {"unknown id", 42, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, S_OK},
      {"index missing", kLevel, DISPATCH_PROPERTYGET, {}, DISP_E_BADPARAMCOUNT, S_OK},
      {"one argument too many", kName, DISPATCH_PROPERTYGET, {Long(1)}, DISP_E_BADPARAMCOUNT, S_OK},
      {"index that does not convert", kLevel, DISPATCH_PROPERTYGET, {_variant_t(u"x")}, DISP_E_TYPEMISMATCH, S_OK},
      {"member's own failure", kLevel, DISPATCH_PROPERTYGET, {Long(5)}, DISP_E_EXCEPTION, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _variant_t result;
    EXPECT_EQ(Call(c.id, c.flags, {c.arguments.begin(), c.arguments.end()}, &result), c.expected);
    EXPECT_EQ(lastScode, c.scode);
  }
}

}  // namespace
