// The QZRLive class served from the QZRLiveCtrl library: registration,
// creation through the class registry, error information, and the
// notifications as events of _IQZRLiveEvents on the creating thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "ClassesText.h"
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
#include "devices/live/tests/SessionFiles.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/ImpedancePattern.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "io/D2xx.h"
#include "io/FakeFtdi.h"
#include "win32/Utf.h"
#include "win32/HResult.h"
#include "win32/Module.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

using live_test::RegistryScope;
using live_test::TempDir;
using live_test::CallServerExport;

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

// The source an error information names.
std::u16string ErrorSource(IErrorInfo* error) {
  BSTR source = nullptr;
  if (error->GetSource(&source) != S_OK) return u"<none>";
  std::u16string text = source ? source : u"";
  SysFreeString(source);
  return text;
}

std::u16string ClassKey(REFCLSID clsid) {
  OLECHAR text[39] = {};
  StringFromGUID2(clsid, text, 39);
  return u"CLSID\\" + std::u16string(text);
}

class QZRLiveServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK); }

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

TEST_F(QZRLiveServer, RegistrationOfTheControlAndTheTextObject) {
  const std::u16string live = ClassKey(CLSID_QZRLive);
  const std::u16string text = ClassKey(CLSID_QZRLiveText);
  EXPECT_EQ(ClassesText(live + u"\\InprocServer32", u"ThreadingModel"), u"Apartment");
  EXPECT_EQ(ClassesText(text + u"\\InprocServer32", u"ThreadingModel"), u"<no value>");
  EXPECT_EQ(ClassesText(live + u"\\MiscStatus\\1"), u"132497");
  EXPECT_EQ(ClassesText(live + u"\\Version"), u"3.0");
  EXPECT_EQ(ClassesText(live + u"\\TypeLib"), u"{EA85D9B2-B3F3-43F4-ADF5-256669A83D06}");
  EXPECT_EQ(ClassesText(u"QZRLiveCtrl.QZRLive\\CurVer"), kQZRLiveProgId);
  EXPECT_NE(ClassesText(live + u"\\Insertable"), u"<missing>");
  EXPECT_EQ(ClassesText(u"QZRLiveCtrl.QZRLiveText\\CurVer"), kQZRLiveTextProgId);
  const std::u16string typeLibrary = u"TypeLib\\{EA85D9B2-B3F3-43F4-ADF5-256669A83D06}";
  EXPECT_NE(ClassesText(typeLibrary + u"\\3.0"), u"<missing>") << "the type library is registered too";

  CComPtr<IQZRLiveText> texts;
  ASSERT_EQ(CoCreateInstance(CLSID_QZRLiveText, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLiveText,
                             reinterpret_cast<void**>(&texts)),
            S_OK);
  BSTR none = nullptr;
  EXPECT_EQ(texts->GetSensorTypeText(2, &none), E_NOTIMPL);
  EXPECT_EQ(texts->GetImpCheckCalculationTypeText(0, &none), E_NOTIMPL);
  EXPECT_EQ(none, nullptr) << "nothing is written";

  ASSERT_EQ(CallServerExport("DllUnregisterServer"), S_OK);
  EXPECT_EQ(ClassesText(live), u"<missing>");
  EXPECT_EQ(ClassesText(text), u"<missing>");
  EXPECT_EQ(ClassesText(typeLibrary), u"<missing>");
}

// The program carries its own copy of the control's engine beside the one in
// the library: controls of both copies, made in any order and with the
// library unloaded in between, each get their panel and relay their events.
TEST_F(QZRLiveServer, ControlsOfTheProgramAndOfTheLibraryLiveSideBySide) {
  CQZRLiveControl local;
  ASSERT_EQ(local.Initialize(), S_OK);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CComPtr<IQZRLive2> live;
    ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLive2,
                               reinterpret_cast<void**>(&live)),
              S_OK);
    live.Release();
    CoFreeUnusedLibraries();
  }
  CQZRLiveControl later;
  ASSERT_EQ(later.Initialize(), S_OK);

  std::vector<int32_t> relayed;
  local.SetEventHandler([&](int32_t id, const std::vector<int32_t>&) { relayed.push_back(id); });
  local.SetNotificationMask(QZRAPI_MASK_ACTIVE_BITS);
  local.DataTimeOut(1, 0);
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(relayed, std::vector<int32_t>{kQZREventDataTimeOut});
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

// Each failure names the interface its member belongs to in the error
// information, as a client's error handler reports it.
TEST_F(QZRLiveServer, FailuresNameTheirInterface) {
  CComPtr<IQZRLive2> live;
  ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLive2,
                             reinterpret_cast<void**>(&live)),
            S_OK);
  const struct {
    const char* member;
    std::function<HRESULT()> call;
    HRESULT expected;
    GUID iid;
  } cases[] = {
      {"MasterEncoderHND put", [&] { return live->put_MasterEncoderHND(5); },
       QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND), IID_IQZRLive},
      {"SyncWaitTrigger get", [&] { return live->get_SyncWaitTrigger(nullptr); }, QZRResult(QZRAPI_E_INVALID_POINTER),
       IID_IQZRLive2},
      {"ForcedProtocol put", [&] { return live->put_ForcedProtocol(12); }, QZRResult(QZRAPI_E_INVALID_PROPERTY),
       IID_IQZRLive2},
      {"Channel get without an out pointer", [&] { return live->get_Channel(0, nullptr); },
       QZRResult(QZRAPI_E_INVALID_POINTER), IID_IQZRLive2},
      {"Encoder get without an out pointer", [&] { return live->get_Encoder(0, nullptr); },
       QZRResult(QZRAPI_E_INVALID_POINTER), IID_IQZRLive2},
      {"Channel get of a free handle", [&] {
         CComPtr<IQZRChannel> channel;
         return live->get_Channel(3, &channel);
       },
       QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND), IID_IQZRLive2},
      {"AssignEncoderHND without a serial", [&] { return live->AssignEncoderHND(nullptr, 0); },
       QZRResult(QZRAPI_E_INVALID_POINTER), IID_IQZRLive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(c.call(), c.expected);
    CComPtr<IErrorInfo> error;
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    GUID iid{};
    ASSERT_EQ(error->GetGUID(&iid), S_OK);
    EXPECT_EQ(iid, c.iid);
    EXPECT_EQ(ErrorSource(error), u"QZRLiveCtrl.QZRLive.2") << "the control's ProgID";
  }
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

// Before a unit is opened, the handle a client asks with is the unit's index:
// its serial text and firmware version come from the unit itself.
TEST_F(QZRLiveServer, AUnitAnswersItsSerialAndFirmwareBeforeItIsOpened) {
  sim::AurelonStream firstStream{sim::AurelonSettings{}}, secondStream{sim::AurelonSettings{}};
  sim::FakeUsbInterfaceUnit first(firstStream, "QZU00011", 0x02010005);
  sim::FakeUsbInterfaceUnit second(secondStream, "QZU00022", 0x03040106);
  io::FakeFtdiBackend backend;
  backend.Add(first.Device());
  backend.Add(second.Device());
  io::SetFtdiBackend(&backend);
  CComPtr<IQZRLive2> live;
  ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLive2,
                             reinterpret_cast<void**>(&live)),
            S_OK);
  const struct {
    LONG index;
    HRESULT serialResult;
    std::u16string serial;
    HRESULT firmwareResult;
    LONG firmware;
  } cases[] = {
      {0, S_OK, u"QZU00011", S_OK, 0x02010005},
      {1, S_OK, u"QZU00022", S_OK, 0x03040106},
      {2, QZRResult(QZRAPI_E_INDEX_RANGE), u"", QZRResult(QZRAPI_E_OPEN_CONNECTION), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    BSTR serial = nullptr;
    EXPECT_EQ(live->get_QZUSB_SN(c.index, &serial), c.serialResult);
    EXPECT_EQ(std::u16string(serial ? serial : u""), c.serial);
    SysFreeString(serial);
    LONG firmware = -1;
    EXPECT_EQ(live->get_QZUSB_FirmwareVersion(c.index, &firmware), c.firmwareResult);
    EXPECT_EQ(firmware, c.firmware);
  }
  EXPECT_FALSE(first.Device()->IsOpen() || second.Device()->IsOpen()) << "the units are free for the scan";
  live.Release();
  io::SetFtdiBackend(nullptr);
}

// Two Pro encoders (from raw files) with their channels set up, reached
// through the COM class.
class QZRLiveViews : public QZRLiveServer {
 protected:
  void SetUp() override {
    QZRLiveServer::SetUp();
    ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLive2,
                               reinterpret_cast<void**>(&live)),
              S_OK);
    for (int i = 0; i < 2; ++i) {
      sim::AurelonSettings settings;
      settings.model = sim::AurelonModel::Pro;
      settings.serial = "VW00000" + std::to_string(i);
      sim::AurelonStream stream(settings);
      const std::string path = (dir.Path() / ("view" + std::to_string(i) + ".RAW")).string();
      ASSERT_TRUE(sim::WriteRawFile(path, stream, 2048 * 60));
      BSTR name = SysAllocString(win32::FromUtf8(path).c_str());
      LONG handle = -2;
      EXPECT_EQ(live->OpenConnection(name, 100, &handle), S_OK);
      SysFreeString(name);
      ASSERT_EQ(handle, i);
    }
    ASSERT_EQ(live->AutoSetupChannels(), S_OK);
  }

  CComPtr<IQZREncoder> Encoder(LONG handle) {
    CComPtr<IQZREncoder> encoder;
    EXPECT_EQ(live->get_Encoder(handle, &encoder), S_OK);
    return encoder;
  }
  CComPtr<IQZRChannel> Channel(LONG handle) {
    CComPtr<IQZRChannel> channel;
    EXPECT_EQ(live->get_Channel(handle, &channel), S_OK);
    return channel;
  }
  // Writes `session` to the session file `file` and opens it by name: the
  // control's answer, the encoder's handle in `handle`.
  HRESULT OpenSessionFile(const sim::RecordedSession& session, const char* file, LONG& handle) {
    const std::string path = (dir.Path() / file).string();
    if (!sim::WriteFileBytes(path, sim::SessionBytes(session, 0))) {
      ADD_FAILURE() << "cannot write " << path;
      return E_FAIL;
    }
    BSTR name = SysAllocString(win32::FromUtf8(path).c_str());
    handle = -2;
    const HRESULT result = live->OpenConnection(name, 100, &handle);
    SysFreeString(name);
    return result;
  }

  TempDir dir;
  CComPtr<IQZRLive2> live;
};

const HRESULT kGone = QZRResult(QZRAPI_E_OBJECT_GONE);

// A recorded stream carries no impedance pattern: every result is still 0,
// and no result set has an age yet.
TEST_F(QZRLiveViews, ImpedanceResultsAndAgeAnswerForEachChannel) {
  ASSERT_EQ(live->put_ImpCheckType(QZRAPI_IMPCHECK_TYPE_TOTAL), S_OK);
  FLOAT value = -1;
  for (LONG index = 0; index < 6; ++index) {
    EXPECT_EQ(live->get_ImpCheckResults(3, index, &value), S_OK);
    EXPECT_EQ(value, 0.0f);
  }
  EXPECT_EQ(live->get_ImpCheckResults(3, 6, &value), QZRResult(QZRAPI_E_INDEX_RANGE));
  EXPECT_EQ(live->get_ImpCheckAge(3, &value), S_OK);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(Channel(3)->get_ImpCheckAge(&value), S_OK);
  EXPECT_EQ(value, 0.0f);
}

// A type the engine refuses (one it does not know, a sensor-volt unit on a
// temperature channel) is told in the engine's own words: the internal
// error's number and the class that refused it, from the control and from
// the channel object alike; the source is the publishing class's ProgID.
TEST_F(QZRLiveViews, RefusedTypesNameTheRefusingClass) {
  CComPtr<IQZRChannel> channel = Channel(0);
  ASSERT_TRUE(channel);
  ASSERT_EQ(live->put_SensorType(0, QZRAPI_SENS_TYPE_TEMPERATURE), S_OK);
  const struct {
    const char* call;
    std::function<HRESULT()> run;
    const char16_t* text;
    GUID iid;
    const char16_t* source;  // the control's ProgID; the unregistered view has none
  } cases[] = {
      {"control, sensor type", [&] { return live->put_SensorType(0, 999); },
       u"QZRAPI Internal error 0x0000003B.\nCQZRSensor", IID_IQZRLive, u"QZRLiveCtrl.QZRLive.2"},
      {"control, unit type", [&] { return live->put_UnitType(0, QZRAPI_UT_SENSVOLT); },
       u"QZRAPI Internal error 0x0000003B.\nCQZRChannel", IID_IQZRLive, u"QZRLiveCtrl.QZRLive.2"},
      {"channel, sensor type", [&] { return channel->put_SensorType(999); },
       u"QZRAPI Internal error 0x0000003B.\nCQZRSensor", IID_IQZRChannel, u""},
      {"channel, unit type", [&] { return channel->put_UnitType(QZRAPI_UT_SENSVOLT); },
       u"QZRAPI Internal error 0x0000003B.\nCQZRChannel", IID_IQZRChannel, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(c.run(), QZRResult(QZRAPI_E_INTERNAL));
    CComPtr<IErrorInfo> error;
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(error->GetDescription(&text), S_OK);
    EXPECT_EQ(std::u16string(text), c.text);
    SysFreeString(text);
    GUID iid{};
    ASSERT_EQ(error->GetGUID(&iid), S_OK);
    EXPECT_EQ(iid, c.iid);
    EXPECT_EQ(ErrorSource(error), c.source);
  }
}

// An EEG sensor in impedance check (sensor state 3) sends its test pattern:
// the client reads the electrode and pair impedances it was made from.
TEST_F(QZRLiveServer, ImpedancePatternOfASensorReachesTheClient) {
  CComPtr<IQZRLive2> live;
  ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IQZRLive2,
                             reinterpret_cast<void**>(&live)),
            S_OK);
  sim::AurelonSettings settings;
  settings.model = sim::AurelonModel::Pro;
  settings.sensorStates[0] = 3;
  settings.sensorTypes[0] = QZRAPI_SENS_TYPE_KELVRA;
  const sim::SegmentImpedances z = {15.0, 25.0, 29.0, 5.0};
  sim::AurelonStream stream(settings, sim::ImpedancePatternSource(sim::ImpedancePattern(z, 1.0, 300), 0));
  TempDir dir;
  const std::string path = (dir.Path() / "impedance.RAW").string();
  ASSERT_TRUE(sim::WriteRawFile(path, stream, 2048 * 20));
  BSTR name = SysAllocString(win32::FromUtf8(path).c_str());
  LONG handle = -2;
  ASSERT_EQ(live->OpenConnection(name, 100, &handle), S_OK);
  SysFreeString(name);
  ASSERT_EQ(live->put_ImpCheckType(QZRAPI_IMPCHECK_TYPE_RESISTIVE), S_OK);
  ASSERT_EQ(live->AutoSetupChannels(), S_OK);
  ASSERT_EQ(live->StartChannels(), S_OK);
  FLOAT age = 0;
  for (int i = 0; i < 1000 && age == 0; ++i) {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(live->get_ImpCheckAge(0, &age), S_OK);
  }
  ASSERT_GT(age, 0.0f) << "no result set within 10 s";
  const float expected[6] = {7, 17, 3, 10, 20, 24};
  for (LONG index = 0; index < 6; ++index) {
    FLOAT value = 0;
    EXPECT_EQ(live->get_ImpCheckResults(0, index, &value), S_OK);
    // Within 1 %: the stream carries the pattern rounded to whole counts.
    EXPECT_NEAR(value, expected[index], expected[index] * 0.01) << "result " << index;
  }
  EXPECT_EQ(live->StopChannels(), S_OK);
}

TEST_F(QZRLiveViews, ChannelViewsDetachWhenTheChannelIsDropped) {
  CComPtr<IQZRChannel> first = Channel(3);
  CComPtr<IQZRChannel> second = Channel(3);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.p, second.p) << "each call makes a new object";
  LONG value = -1;
  EXPECT_EQ(first->get_HND(&value), S_OK);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(first->get_PhysicalIndex(&value), S_OK);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(first->get_EncoderHND(&value), S_OK);
  EXPECT_EQ(value, 0);
  FLOAT result = 0;
  EXPECT_EQ(first->get_ImpCheckResults(6, &result), S_OK);
  EXPECT_EQ(result, -1.0f);
  EXPECT_EQ(first->get_ImpCheckResults(7, &result), QZRResult(QZRAPI_E_INDEX_RANGE));
  // Input D of a Pro encoder runs at an eighth of the tick rate.
  EXPECT_EQ(first->put_EventHorizon(QZRAPI_EHM_TICKS, 16), S_OK);
  EXPECT_EQ(first->get_EventHorizon(QZRAPI_EHM_SAMPLES, &value), S_OK);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(first->get_EventHorizon(2, &value), QZRResult(QZRAPI_E_INVALID_PROPERTY));

  EXPECT_EQ(second->Drop(), S_OK);
  EXPECT_EQ(first->get_HND(&value), kGone);
  EXPECT_EQ(second->get_HND(&value), kGone);
  EXPECT_EQ(second->Drop(), kGone);
  LONG count = 0;
  LONG atEvent = 9;
  EXPECT_EQ(first->ReadData(nullptr, &count, &atEvent), S_OK) << "a count of 0 returns at once";
  EXPECT_EQ(atEvent, 0);
  LONG channels = 0;
  EXPECT_EQ(live->get_ChannelCount(&channels), S_OK);
  EXPECT_EQ(channels, 19);
  CComPtr<IQZRChannel> none;
  EXPECT_EQ(live->get_Channel(3, &none), QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND));
}

TEST_F(QZRLiveViews, EncoderViewsFollowTheirEncoder) {
  CComPtr<IQZREncoder> first = Encoder(0);
  CComPtr<IQZREncoder> second = Encoder(1);
  ASSERT_TRUE(first && second);
  LONG value = 0;
  EXPECT_EQ(first->get_FirstChannelHND(&value), S_OK);
  EXPECT_EQ(value, -1) << "no base requested";
  EXPECT_EQ(live->get_FirstChannelHND(1, &value), S_OK);
  EXPECT_EQ(value, 10) << "the control answers the first attached channel";
  EXPECT_EQ(first->put_HND(1), S_OK);
  EXPECT_EQ(first->get_HND(&value), S_OK);
  EXPECT_EQ(value, 1) << "the two encoders swapped handles";
  EXPECT_EQ(second->get_HND(&value), S_OK);
  EXPECT_EQ(value, 0);
  BSTR name = SysAllocString(u"never.ssf");
  EXPECT_EQ(first->StartRecord(name, QZRAPI_RECM_SSF), E_NOTIMPL);
  SysFreeString(name);
  EXPECT_EQ(first->StopRecord(), E_NOTIMPL);
  CComPtr<IQZREncoder> master;
  EXPECT_EQ(live->get_MasterEncoder(&master), S_OK);
  ASSERT_TRUE(master);
  EXPECT_EQ(master->get_HND(&value), S_OK);
  EXPECT_EQ(value, 1) << "the master is the first encoder opened, wherever its handle moved";

  EXPECT_EQ(live->CloseConnections(), S_OK);
  for (IQZREncoder* view : {first.p, second.p, master.p}) EXPECT_EQ(view->get_HND(&value), kGone);
  CComPtr<IQZREncoder> next;
  EXPECT_EQ(live->GetFirstEncoder(&next), S_OK);
  EXPECT_FALSE(next) << "no encoder left: a null object";
}

// A session file opened by name answers the encoder's playback properties.
TEST_F(QZRLiveViews, SessionFileAnswersThePlaybackProperties) {
  LONG handle = -2;
  ASSERT_EQ(OpenSessionFile(live_test::TypicalSessionFile(600), "card.SSF", handle), S_OK);
  CComPtr<IQZREncoder> played = Encoder(handle);
  LONG value = -1;
  EXPECT_EQ(played->get_PlaybackEnd(&value), S_OK);
  EXPECT_EQ(value, 599);
  EXPECT_EQ(played->put_PlaybackEnd(600), QZRResult(0x800400FD));
  EXPECT_EQ(played->put_PlaybackMode(3), QZRResult(QZRAPI_E_INVALID_PROPERTY));
  EXPECT_EQ(played->put_PlaybackStart(100), S_OK);
  EXPECT_EQ(played->put_PlaybackPosition(250), S_OK);
  EXPECT_EQ(played->get_PlaybackPosition(&value), S_OK);
  EXPECT_EQ(value, 250);
  EXPECT_EQ(played->put_PlaybackSpeed(-1.0f), S_OK);
  FLOAT speed = 0;
  EXPECT_EQ(played->get_PlaybackSpeed(&speed), S_OK);
  EXPECT_EQ(speed, -1.0f);
  EXPECT_EQ(played->put_PlaybackMode(QZRAPI_PBM_LOOP), S_OK);
  EXPECT_EQ(played->get_PlaybackMode(&value), S_OK);
  // Its channels have not started: the playback is stopped, and says so.
  EXPECT_EQ(value, QZRAPI_PBM_STOP);

  // The control answers the same by encoder handle (the device bridge asks it so).
  EXPECT_EQ(live->put_PlaybackSpeed(handle, -2.0f), S_OK);
  EXPECT_EQ(played->get_PlaybackSpeed(&speed), S_OK);
  EXPECT_EQ(speed, -2.0f);
  EXPECT_EQ(live->get_PlaybackPosition(handle, &value), S_OK);
  EXPECT_EQ(value, 250);
  EXPECT_EQ(live->put_PlaybackEnd(handle, 600), QZRResult(0x800400FD));
  EXPECT_EQ(live->put_PlaybackMode(handle, 3), QZRResult(QZRAPI_E_INVALID_PROPERTY));
}

// A session file whose encoder status word was not recorded is refused as
// a connection that cannot be opened, and gives the caller no encoder.
TEST_F(QZRLiveViews, SessionFileWithoutItsStatusWordDoesNotOpen) {
  LONG handle = -2;
  EXPECT_EQ(OpenSessionFile(live_test::SessionFileWithoutStatusWord(600), "nostatus.SSF", handle),
            QZRResult(QZRAPI_E_OPEN_CONNECTION));
  EXPECT_EQ(handle, -1);
}

// An encoder that plays no session (here one on a raw file) answers as a
// playback standing still at 0 with a speed of 1.0, through its own object
// and through the control by handle; setting a property is taken and
// changes nothing.
TEST_F(QZRLiveViews, ALiveEncoderAnswersThePlaybackPropertiesAsStandingStill) {
  CComPtr<IQZREncoder> encoder = Encoder(1);
  using EncoderGet = HRESULT (IQZREncoder::*)(LONG*);
  using ControlGet = HRESULT (IQZRLive::*)(LONG, LONG*);
  const struct {
    const char* name;
    EncoderGet ofEncoder;
    ControlGet ofControl;
  } positions[] = {
      {"mode", &IQZREncoder::get_PlaybackMode, &IQZRLive::get_PlaybackMode},
      {"start", &IQZREncoder::get_PlaybackStart, &IQZRLive::get_PlaybackStart},
      {"end", &IQZREncoder::get_PlaybackEnd, &IQZRLive::get_PlaybackEnd},
      {"position", &IQZREncoder::get_PlaybackPosition, &IQZRLive::get_PlaybackPosition},
  };
  EXPECT_EQ(encoder->put_PlaybackMode(QZRAPI_PBM_LOOP), S_OK);
  EXPECT_EQ(encoder->put_PlaybackEnd(600), S_OK);
  EXPECT_EQ(live->put_PlaybackStart(1, 100), S_OK);
  EXPECT_EQ(live->put_PlaybackPosition(1, 250), S_OK);
  EXPECT_EQ(live->put_PlaybackMode(1, 3), QZRResult(QZRAPI_E_INVALID_PROPERTY)) << "the range still holds";
  for (const auto& c : positions) {
    SCOPED_TRACE(c.name);
    LONG value = -1;
    EXPECT_EQ((encoder.p->*c.ofEncoder)(&value), S_OK);
    EXPECT_EQ(value, 0);
    value = -1;
    EXPECT_EQ((live.p->*c.ofControl)(1, &value), S_OK);
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(encoder->put_PlaybackSpeed(-1.0f), S_OK);
  EXPECT_EQ(live->put_PlaybackSpeed(1, -2.0f), S_OK);
  FLOAT speed = 0;
  EXPECT_EQ(encoder->get_PlaybackSpeed(&speed), S_OK);
  EXPECT_EQ(speed, 1.0f);
  speed = 0;
  EXPECT_EQ(live->get_PlaybackSpeed(1, &speed), S_OK);
  EXPECT_EQ(speed, 1.0f);
}

}  // namespace
