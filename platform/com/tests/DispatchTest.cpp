/*
 * Drives the test counter through IDispatch, the route taken by callers that know a member only by
 * name or number, and checks the results against the directly called ITestCounter interface. The
 * fixture creates a new object for each test and holds it in dispatch_. Plain calls go through
 * Call, which packs positional arguments; tests that need named arguments fill in DISPPARAMS
 * themselves. Failures are followed along both routes, as a thread's error object and as an
 * EXCEPINFO, and the test that receives the strings and error objects frees them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ComTestSupport.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/DispatchCall.h"
#include "com/ErrorInfo.h"
#include "com/Variant.h"
#include "com/VariantT.h"

namespace {

class DispatchTest : public com::testing::RegisteredServerTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the creation below looks the class up by its
    // CLSID.
    RegisteredServerTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so the tests can use dispatch_ without
    // checking it for null.
    ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_IDispatch,
                               reinterpret_cast<void**>(&dispatch_)),
              S_OK);
  }

  // Invokes with the arguments in written order (passed reversed).
  HRESULT Call(DISPID id, WORD flags, std::vector<_variant_t> arguments, VARIANT* result = nullptr,
               EXCEPINFO* exception = nullptr) {
    // Invoke expects the last argument first, so {10, "3"} goes in as {"3", 10}. The elements are
    // plain VARIANT copies that share their strings with arguments, which lives until Invoke has
    // returned and does the freeing.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    UINT argErr = 0;
    return dispatch_->Invoke(id, IID_NULL, 1033, flags, &params, result, exception, &argErr);
  }

  CComPtr<IDispatch> dispatch_;
};

TEST_F(DispatchTest, NamesMapToIdsWithoutRegardToCase) {
  OLECHAR subtract[] = u"SUBTRACT";
  OLECHAR value[] = u"value";
  OLECHAR nothing[] = u"Nothing";
  LPOLESTR names[] = {subtract, nothing, value};
  DISPID ids[3] = {};
  // One unknown name fails the whole call, yet the names on either side of it still get their ids.
  EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, names, 3, 1033, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], kDispSubtract);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  EXPECT_EQ(ids[2], kDispValue);
  // Starts at 1 so that the expected 0 must have been written by the call.
  UINT count = 1;
  EXPECT_EQ(dispatch_->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(DispatchTest, MethodArgumentsArriveInWrittenOrder) {
  _variant_t result;
  // The second argument is text on purpose: the call must convert "3" to a number before
  // subtracting.
  ASSERT_EQ(Call(kDispSubtract, DISPATCH_METHOD, {_variant_t(10L), _variant_t(u"3")}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 7) << "10 - 3, not 3 - 10";

  // A missing argument and one that cannot be converted give different codes, so a caller can tell
  // them apart.
  EXPECT_EQ(Call(kDispSubtract, DISPATCH_METHOD, {_variant_t(10L)}, &result), DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(Call(kDispSubtract, DISPATCH_METHOD, {_variant_t(10L), _variant_t(u"three")}, &result),
            DISP_E_TYPEMISMATCH);
}

TEST_F(DispatchTest, PropertyPutTakesTheNamedValueAndGetReturnsIt) {
  _variant_t value(25L);
  // A property put passes its new value as a named argument with this reserved id, hence one
  // argument of which one is named.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put{&value, &named, 1, 1};
  ASSERT_EQ(dispatch_->Invoke(kDispValue, IID_NULL, 1033, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);

  _variant_t result;
  // Script languages often cannot tell a property read from a call without arguments and set both
  // flags, so the pair has to work as a get.
  ASSERT_EQ(Call(kDispValue, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result), S_OK);
  EXPECT_EQ(result.lVal, 25);
  CComQIPtr<ITestCounter> counter(dispatch_);
  LONG direct = 0;
  ASSERT_EQ(counter->get_Value(&direct), S_OK);
  EXPECT_EQ(direct, 25);
}

TEST_F(DispatchTest, RefusedCalls) {
  struct Case {
    const char* what;
    DISPID id;
    WORD flags;
    HRESULT expected;
  } cases[] = {
      {"unknown id", 99, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND},
      {"put on a method", kDispSubtract, DISPATCH_PROPERTYPUT, DISP_E_MEMBERNOTFOUND},
      {"method call of a property", kDispValue, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND},
  };
  // Each case passes two usable numbers, so the refusal comes from the id or the flags and not
  // from missing arguments.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _variant_t result;
    EXPECT_EQ(Call(c.id, c.flags, {_variant_t(1L), _variant_t(2L)}, &result), c.expected);
  }
  _variant_t argument(1L);
  // A named argument other than the property value is refused.
  DISPID named = 7;
  DISPPARAMS params{&argument, &named, 1, 1};
  EXPECT_EQ(dispatch_->Invoke(kDispSubtract, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  // The same named argument is still present, so this result also shows that the interface id is
  // checked before the arguments.
  EXPECT_EQ(dispatch_->Invoke(kDispSubtract, IID_IUnknown, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTest, ErrorInfoOfAFailingMethodReachesTheCaller) {
  CComQIPtr<ITestCounter> counter(dispatch_);
  CComQIPtr<ISupportErrorInfo> support(dispatch_);
  ASSERT_TRUE(support);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITestCounter), S_OK);

  BSTR description = SysAllocString(u"The counter broke");
  EXPECT_EQ(counter->Fail(description), kCounterError);
  SysFreeString(description);
  IErrorInfo* error = nullptr;
  // Success hands over a reference, which is released below; the assertion also guards the calls
  // through error.
  ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
  BSTR text = nullptr, source = nullptr;
  GUID guid{};
  error->GetDescription(&text);
  error->GetSource(&source);
  error->GetGUID(&guid);
  EXPECT_EQ(std::u16string(text), u"The counter broke");
  EXPECT_EQ(std::u16string(source), kCounterSource);
  EXPECT_EQ(guid, IID_ITestCounter);
  SysFreeString(text);
  SysFreeString(source);
  error->Release();
  // error still holds the released pointer here, so the null check after this call proves that the
  // call resets it.
  EXPECT_EQ(GetErrorInfo(0, &error), S_FALSE) << "taking the error clears it";
  EXPECT_EQ(error, nullptr);
}

TEST_F(DispatchTest, AFailingInvokeReportsAnException) {
  // Zeroed so that a string the call leaves unset is null, which SysFreeString accepts.
  EXCEPINFO exception{};
  _variant_t result;
  EXPECT_EQ(Call(kDispFail, DISPATCH_METHOD, {_variant_t(u"Late binding broke")}, &result, &exception),
            DISP_E_EXCEPTION);
  EXPECT_EQ(exception.scode, kCounterError);
  EXPECT_EQ(std::u16string(exception.bstrDescription), u"Late binding broke");
  EXPECT_EQ(std::u16string(exception.bstrSource), kCounterSource);
  // The strings in an EXCEPINFO belong to the caller once Invoke returns.
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrHelpFile);

  // Without an EXCEPINFO the code itself comes back, the error object stays.
  EXPECT_EQ(Call(kDispFail, DISPATCH_METHOD, {_variant_t(u"x")}), kCounterError);
  // Taking the error also removes it from this thread, so a later test does not find it.
  IErrorInfo* error = nullptr;
  EXPECT_EQ(GetErrorInfo(0, &error), S_OK);
  error->Release();
}

}  // namespace
