// The QZRLive class served from the QZRLiveCtrl library: registration,
// creation through the class registry, error information, and the
// notifications as events of _IQZRLiveEvents on the creating thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/ConnectionPoint.h"
#include "com/DispatchImpl.h"
#include "com/ErrorInfo.h"
#include "com/Object.h"
#include "devices/live/CQZRLiveControl.h"
#include "devices/live/IQZRLive.h"
#include "devices/live/tests/LiveControlSupport.h"
#include "win32/HResult.h"
#include "win32/Module.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

using live_test::RegistryScope;

HRESULT CallExport(const char* name) {
  HMODULE module = LoadLibrary(kQZRLiveLibrary);
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  const auto function = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : CO_E_ERRORINDLL;
  FreeLibrary(module);
  return hr;
}

// A sink of _IQZRLiveEvents that records each event's id and arguments.
class EventSink final : public com::Object<IDispatch> {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object != nullptr && riid == DIID__IQZRLiveEvents) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return com::Object<IDispatch>::QueryInterface(riid, object);
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    EXPECT_EQ(flags, DISPATCH_METHOD);
    std::vector<LONG> arguments;
    // Invoke receives the arguments last first.
    for (UINT i = params->cArgs; i-- > 0;) arguments.push_back(params->rgvarg[i].lVal);
    events.emplace_back(id, arguments);
    return S_OK;
  }

  std::vector<std::pair<DISPID, std::vector<LONG>>> events;
};

class QZRLiveServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CallExport("DllRegisterServer"), S_OK); }

  RegistryScope registry;
};

TEST_F(QZRLiveServer, CreatedByProgIdWithItsDefaults) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(kQZRLiveProgId, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_QZRLive);
  CComPtr<IQZRLive2> live;
  ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLive2,
                             reinterpret_cast<void**>(&live)),
            S_OK);
  LONG value = -5;
  EXPECT_EQ(live->get_EncoderCount(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(live->get_GlobalTickRate(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(live->get_MasterEncoderHND(&value), S_OK);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(live->get_SyncSendPeriodicInterval(&value), S_OK);
  EXPECT_EQ(value, 5000);
  EXPECT_EQ(live->get_DebugBuild(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(live->GetFirstEncoderHND(&value), S_OK);
  EXPECT_EQ(value, -1);
  CComPtr<IQZRLive> base;
  EXPECT_EQ(live->QueryInterface(IID_IQZRLive, reinterpret_cast<void**>(&base)), S_OK);

  // The settings key is made with the control.
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, CQZRLiveSettings::kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  if (key) RegCloseKey(key);
}

TEST_F(QZRLiveServer, FailuresCarryTheirText) {
  CComPtr<IQZRLive2> live;
  ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLive2,
                             reinterpret_cast<void**>(&live)),
            S_OK);
  CComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(live->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IQZRLive2), S_OK);
  EXPECT_EQ(live->put_ForcedProtocol(8), QZRResult(QZRAPI_E_INVALID_PROPERTY));
  CComPtr<IErrorInfo> error;
  ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
  BSTR text = nullptr;
  ASSERT_EQ(error->GetDescription(&text), S_OK);
  EXPECT_EQ(std::u16string(text), u"Invalid property value.");
  SysFreeString(text);
  EXPECT_EQ(live->CloseConnection(3), QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND));
  LONG count = 0;
  EXPECT_EQ(live->get_BatteryTimeLeft(0, &count), E_NOTIMPL);
}

TEST_F(QZRLiveServer, NotificationsBecomeEventsOnTheCreatingThread) {
  CComPtr<IQZRLive2> live;
  ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLive2,
                             reinterpret_cast<void**>(&live)),
            S_OK);
  CComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(live->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  CComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(DIID__IQZRLiveEvents, &point), S_OK);
  CComPtr<EventSink> sink(new EventSink);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink.p), &cookie), S_OK);

  ASSERT_EQ(live->put_NotificationMask(static_cast<LONG>(QZRAPI_MASK_ACTIVE_BITS)), S_OK);
  ASSERT_EQ(live->StartChannels(), S_OK);
  ASSERT_EQ(live->StopChannels(), S_OK);
  for (int i = 0; i < 2000 && sink->events.size() < 2; ++i) {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  using Event = std::pair<DISPID, std::vector<LONG>>;
  EXPECT_EQ(sink->events, (std::vector<Event>{{kQZREventSyncStateChange, {QZRAPI_SST_IN_PROGRESS, 0}},
                                              {kQZREventSyncStateChange, {QZRAPI_SST_NOT_STARTED, 0}}}));
  EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

}  // namespace
