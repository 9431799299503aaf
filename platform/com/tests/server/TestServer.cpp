// A COM server library as the suite's controls are built: a class with a
// dual interface, error information and an event source, served through the
// standard exports.
#include "TestServer.h"

#include <span>
#include <type_traits>

#include "com/Bstr.h"
#include "com/ConnectionPointT.h"
#include "com/DispatchImpl.h"
#include "com/ErrorInfo.h"
#include "com/Server.h"

namespace {

// Callers reach the members either directly through the vtable or by dispatch id. The second way
// goes through kCounterMembers to an Invoke handler, which ends in the same member or value, so
// both ways share value_.
class Counter final
    : public com::Object<com::DispatchImpl<ITestCounter, Counter>, ISupportErrorInfo, com::ConnectionPointContainerImpl> {
 public:
  // events_ is already built when this body runs, since members are initialised before it.
  Counter() { AddConnectionPoint(events_); }

  // The type_identity argument only names the interface whose table is wanted. The definition
  // follows kCounterMembers, which needs the complete class.
  static std::span<const com::DispatchMember<Counter>> DispatchMembers(std::type_identity<ITestCounter>);

  HRESULT get_Value(LONG* value) override {
    if (value == nullptr) return E_POINTER;
    *value = value_;
    return S_OK;
  }
  HRESULT put_Value(LONG value) override {
    value_ = value;
    return S_OK;
  }
  // The result depends on argument order, so swapped arguments show up: 10 and 3 give 7, reversed
  // they give -7.
  HRESULT Subtract(LONG minuend, LONG subtrahend, LONG* difference) override {
    if (difference == nullptr) return E_POINTER;
    *difference = minuend - subtrahend;
    return S_OK;
  }
  HRESULT Fail(BSTR description) override {
    return com::ReportError(kCounterError, description, kCounterSource, IID_ITestCounter);
  }
  HRESULT Raise(LONG level, BSTR note) override { return events_.Fire(kEventChanged, {_variant_t(level), _variant_t(note)}); }

  // S_FALSE is also a success code, so a caller must compare with S_OK instead of using SUCCEEDED.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return riid == IID_ITestCounter ? S_OK : S_FALSE; }

  // Dispatch handlers: unpack the arguments and call the members above.
  HRESULT InvokeValue(com::DispatchCall& call) {
    // Reading and writing share one dispatch id and one table row, so the handler has to tell them
    // apart.
    if (!call.IsPut()) {
      // Detach gives up the variant's content, so the temporary's destructor does not clear what
      // the call now holds.
      call.SetResult(_variant_t(value_).Detach());
      return S_OK;
    }
    // Left uninitialised, and read only once PutValue has succeeded. As a VT_I4 it owns nothing to
    // clear.
    VARIANT value;
    const HRESULT hr = call.PutValue(VT_I4, &value);
    return SUCCEEDED(hr) ? put_Value(value.lVal) : hr;
  }
  HRESULT InvokeSubtract(com::DispatchCall& call) {
    LONG minuend = 0, subtrahend = 0, difference = 0;
    // Each step runs only if the one before succeeded, so the first failure is returned and no
    // result is set.
    HRESULT hr = call.ArgLong(0, &minuend);
    if (SUCCEEDED(hr)) hr = call.ArgLong(1, &subtrahend);
    if (SUCCEEDED(hr)) hr = Subtract(minuend, subtrahend, &difference);
    if (SUCCEEDED(hr)) call.SetResult(_variant_t(difference).Detach());
    return hr;
  }
  HRESULT InvokeFail(com::DispatchCall& call) {
    BSTR description = nullptr;
    HRESULT hr = call.ArgText(0, &description);
    if (SUCCEEDED(hr)) hr = Fail(description);
    // Freed on every path, since Fail is meant to return an error. If ArgText left the pointer
    // null, SysFreeString does nothing.
    SysFreeString(description);
    return hr;
  }
  HRESULT InvokeRaise(com::DispatchCall& call) {
    LONG level = 0;
    BSTR note = nullptr;
    HRESULT hr = call.ArgLong(0, &level);
    if (SUCCEEDED(hr)) hr = call.ArgText(1, &note);
    if (SUCCEEDED(hr)) hr = Raise(level, note);
    // note is still null when reading the level fails, and freeing null is allowed.
    SysFreeString(note);
    return hr;
  }

 private:
  com::ConnectionPoint events_{this, DIID_ITestCounterEvents};
  LONG value_ = 0;
};

const com::DispatchMember<Counter> kCounterMembers[] = {
    {u"Value", kDispValue, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Counter::InvokeValue},
    {u"Subtract", kDispSubtract, DISPATCH_METHOD, &Counter::InvokeSubtract},
    {u"Fail", kDispFail, DISPATCH_METHOD, &Counter::InvokeFail},
    {u"Raise", kDispRaise, DISPATCH_METHOD, &Counter::InvokeRaise},
};

std::span<const com::DispatchMember<Counter>> Counter::DispatchMembers(std::type_identity<ITestCounter>) {
  return kCounterMembers;
}

const com::ServerClass kClasses[] = {
    {&CLSID_TestCounter, kTestCounterProgId, kTestCounterIndependentProgId, u"TestCounter Class",
     com::CreateClassFactory<Counter>},
};

}  // namespace

// Placed outside the unnamed namespace, whose names have internal linkage and could not be
// exported from the library.
COM_SERVER_EXPORTS(kClasses)
