// The interfaces of the test server library (libAurelonComTestServer.so):
// one counter class with a dual interface, errors and an event.
#pragma once

#include "com/Dispatch.h"

DEFINE_GUID(CLSID_TestCounter, 0x6A1F3C20, 0x51B7, 0x4E0D, 0x9C, 0x2E, 0x1F, 0x30, 0x7A, 0x55, 0x10, 0x01);
DEFINE_GUID(IID_ITestCounter, 0x6A1F3C21, 0x51B7, 0x4E0D, 0x9C, 0x2E, 0x1F, 0x30, 0x7A, 0x55, 0x10, 0x01);
DEFINE_GUID(DIID_ITestCounterEvents, 0x6A1F3C22, 0x51B7, 0x4E0D, 0x9C, 0x2E, 0x1F, 0x30, 0x7A, 0x55, 0x10, 0x01);

inline constexpr const char16_t* kTestCounterProgId = u"AurelonTest.Counter.1";
inline constexpr const char16_t* kTestCounterIndependentProgId = u"AurelonTest.Counter";
inline constexpr const char16_t* kTestServerLibrary = u"AurelonComTestServer.dll";

// Dispatch ids of ITestCounter.
enum : DISPID {
  kDispValue = 1,       // property: LONG
  kDispSubtract = 2,    // method (LONG minuend, LONG subtrahend) -> LONG
  kDispFail = 3,        // method (BSTR description): fails with kCounterError
  kDispRaise = 4,       // method (LONG level, BSTR note): fires kEventChanged
};

// Dispatch id of the one event of ITestCounterEvents: Changed(LONG level, BSTR note).
inline constexpr DISPID kEventChanged = 1;

// The failure Fail reports, with the description it is given and this source.
inline constexpr HRESULT kCounterError = static_cast<HRESULT>(0x80040205L);
inline constexpr const char16_t* kCounterSource = u"AurelonTest.Counter";

struct ITestCounter : IDispatch {
  virtual HRESULT get_Value(LONG* value) = 0;
  virtual HRESULT put_Value(LONG value) = 0;
  virtual HRESULT Subtract(LONG minuend, LONG subtrahend, LONG* difference) = 0;
  virtual HRESULT Fail(BSTR description) = 0;
  virtual HRESULT Raise(LONG level, BSTR note) = 0;

 protected:
  ~ITestCounter() = default;
};

COM_INTERFACE_ID(ITestCounter, IDispatch, IID_ITestCounter);

// The outgoing dispatch interface, for sinks to answer.
struct ITestCounterEvents : IDispatch {
 protected:
  ~ITestCounterEvents() = default;
};

COM_INTERFACE_ID(ITestCounterEvents, IDispatch, DIID_ITestCounterEvents);
