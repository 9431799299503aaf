// The live control's objects as a client with nothing but IDispatch sees
// them: names looked up without regard to case, properties read and written
// by dispatch id with their arguments converted, by-reference arguments,
// objects handed out as dispatch pointers, and failures carried in EXCEPINFO.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DispatchArguments.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/DispatchCall.h"
#include "com/SafeArray.h"
#include "com/Variant.h"
#include "com/VariantT.h"
#include "devices/live/CQZRLiveControl.h"
#include "devices/live/IQZRLive.h"
#include "devices/live/QZRBaseHelpers.h"
#include "devices/live/tests/LiveControlSupport.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Utf.h"

namespace {

using live_test::CallServerExport;
using live_test::RegistryScope;
using live_test::TempDir;

// English (United States), so numbers in text convert the same everywhere.
constexpr LCID kLocale = 1033;

// Late-bound calls on one object, by member name.
class Late {
 public:
  explicit Late(IDispatch* object) : object_(object) {}

  DISPID Id(const char16_t* name) const {
    std::u16string copy(name);
    LPOLESTR names[] = {copy.data()};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(object_->GetIDsOfNames(IID_NULL, names, 1, kLocale, &id), S_OK) << win32::ToUtf8(name);
    return id;
  }

  // Invokes with the arguments in written order; *failure gets the
  // exception's code and text when the call raised one.
  HRESULT Call(const char16_t* name, WORD flags, std::vector<VARIANT> arguments, VARIANT* result = nullptr) {
    DispatchArguments params(arguments);
    return Invoke(Id(name), flags, *params.Params(), result);
  }
  HRESULT Get(const char16_t* name, std::vector<VARIANT> arguments, VARIANT* result) {
    return Call(name, DISPATCH_PROPERTYGET, std::move(arguments), result);
  }
  HRESULT Put(const char16_t* name, std::vector<VARIANT> arguments, VARIANT value) {
    arguments.push_back(value);
    DispatchArguments params(arguments, true);
    return Invoke(Id(name), DISPATCH_PROPERTYPUT, *params.Params(), nullptr);
  }
  LONG GetLong(const char16_t* name, std::vector<VARIANT> arguments = {}) {
    _variant_t result;
    EXPECT_EQ(Get(name, std::move(arguments), &result), S_OK) << win32::ToUtf8(name);
    EXPECT_EQ(result.vt, VT_I4) << win32::ToUtf8(name);
    return result.lVal;
  }

  HRESULT lastCode = S_OK;
  std::u16string lastText;

 private:
  HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result) {
    EXCEPINFO exception{};
    UINT argErr = 0;
    const HRESULT hr = object_->Invoke(id, IID_NULL, kLocale, flags, &params, result, &exception, &argErr);
    lastCode = exception.scode;
    lastText = exception.bstrDescription ? exception.bstrDescription : u"";
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
  }

  IDispatch* object_;
};

class QZRLiveLate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&dispatch)),
              S_OK);
    live = Late(dispatch);
  }

  // An eight-input encoder opened by name through IDispatch; its handle.
  LONG OpenEncoder() {
    sim::AurelonSettings settings;
    settings.model = sim::AurelonModel::Pro8;
    settings.serial = "LB000042";
    sim::AurelonStream stream(settings);
    const std::string path = (dir.Path() / "late.RAW").string();
    EXPECT_TRUE(sim::WriteRawFile(path, stream, 2048 * 10));
    _variant_t handle;
    EXPECT_EQ(live.Call(u"OpenConnection", DISPATCH_METHOD,
                        {_variant_t(win32::FromUtf8(path).c_str()), _variant_t(u"100")}, &handle),
              S_OK);
    return handle.vt == VT_I4 ? handle.lVal : -1;
  }

  RegistryScope registry;
  TempDir dir;
  CComPtr<IDispatch> dispatch;
  Late live{nullptr};
};

TEST_F(QZRLiveLate, NamesAreFoundWithoutRegardToCase) {
  std::u16string lower = u"encodercount";
  std::u16string upper = u"ENCODERCOUNT";
  std::u16string unknown = u"NoSuchMember";
  std::u16string putAndGet = u"SyncTimeout";
  LPOLESTR names[] = {lower.data(), upper.data(), unknown.data(), putAndGet.data()};
  DISPID ids[4] = {};
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 4, kLocale, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], ids[1]);
  EXPECT_NE(ids[0], DISPID_UNKNOWN);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
  EXPECT_NE(ids[3], DISPID_UNKNOWN);
  EXPECT_NE(ids[3], ids[0]);

  std::u16string raw = u"ReadChannelData";
  LPOLESTR rawName[] = {raw.data()};
  DISPID rawId = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, rawName, 1, kLocale, &rawId), DISP_E_UNKNOWNNAME)
      << "a raw sample buffer is not offered late-bound";
}

TEST_F(QZRLiveLate, PropertiesReadAndWrittenByDispatchId) {
  EXPECT_EQ(live.GetLong(u"EncoderCount"), 0);
  EXPECT_EQ(live.GetLong(u"GlobalTickRate"), 1);
  EXPECT_EQ(live.GetLong(u"MasterEncoderHND"), -1);
  EXPECT_EQ(live.GetLong(u"SyncSendPeriodicInterval"), 5000);
  DWORD version = 0;
  WORD parts[4] = {};
  ASSERT_EQ(GetModuleVersion(CLSID_QZRLive, IID_IQZRLive, &version, parts), S_OK);
  EXPECT_EQ(live.GetLong(u"Version"), static_cast<LONG>(version)) << "the version the control panel shows";

  // The put value converts from text, as VariantChangeType converts.
  ASSERT_EQ(live.Put(u"SyncSendPeriodicInterval", {}, _variant_t(u"2500")), S_OK);
  EXPECT_EQ(live.GetLong(u"syncsendperiodicinterval"), 2500);
  ASSERT_EQ(live.Put(u"GapFillValue", {}, Long(7)), S_OK);
  _variant_t fill;
  ASSERT_EQ(live.Get(u"GapFillValue", {}, &fill), S_OK);
  EXPECT_EQ(fill.vt, VT_R4);
  EXPECT_EQ(fill.fltVal, 7.0f);

  EXPECT_EQ(live.Put(u"SyncTimeout", {}, _variant_t(u"soon")), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(live.GetLong(u"SyncTimeout"), 0) << "a value that does not convert changes nothing";
}

TEST_F(QZRLiveLate, CallsThatDoNotFitAreRefused) {
  struct Case {
    const char* what;
    DISPID id;
    WORD flags;
    std::vector<_variant_t> arguments;  // owning: the table outlives the statement that builds it
    HRESULT expected;
  };
  const DISPID count = live.Id(u"EncoderCount");
  const DISPID battery = live.Id(u"BatteryLevelPct");
  const Case cases[] = {
      {"an id no member has", 4711, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND},
      {"a put of a read-only property", count, DISPATCH_PROPERTYPUT, {Long(1)}, DISP_E_MEMBERNOTFOUND},
      {"the encoder handle missing", battery, DISPATCH_PROPERTYGET, {}, DISP_E_BADPARAMCOUNT},
      {"a handle that is no number", battery, DISPATCH_PROPERTYGET, {_variant_t(u"first")}, DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DispatchArguments params({c.arguments.begin(), c.arguments.end()}, c.flags == DISPATCH_PROPERTYPUT);
    _variant_t result;
    EXPECT_EQ(dispatch->Invoke(c.id, IID_NULL, kLocale, c.flags, params.Params(), &result, nullptr, nullptr),
              c.expected);
  }
}

TEST_F(QZRLiveLate, ControlFailuresArriveAsExceptionsWithTheirText) {
  EXPECT_EQ(live.Put(u"ForcedProtocol", {}, Long(8)), DISP_E_EXCEPTION);
  EXPECT_EQ(live.lastCode, QZRResult(QZRAPI_E_INVALID_PROPERTY));
  EXPECT_EQ(live.lastText, u"Invalid property value.");
  _variant_t ignored;
  EXPECT_EQ(live.Get(u"BatteryLevelPct", {Long(3)}, &ignored), DISP_E_EXCEPTION);
  EXPECT_EQ(live.lastCode, QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND));
}

TEST_F(QZRLiveLate, EncodersAndChannelsByHandleAndAsObjects) {
  const LONG encoder = OpenEncoder();
  ASSERT_EQ(encoder, 0);
  EXPECT_EQ(live.GetLong(u"EncoderChannelCount", {Long(encoder)}), 8);

  // AddChannel writes the new handle back into the caller's variable.
  LONG handle = 300;
  VARIANT byRef;
  byRef.vt = VT_BYREF | VT_I4;
  byRef.plVal = &handle;
  ASSERT_EQ(live.Call(u"AddChannel", DISPATCH_METHOD, {Long(encoder), _variant_t(u"2"), byRef}), S_OK);
  EXPECT_EQ(handle, 300);
  handle = -1;
  ASSERT_EQ(live.Call(u"AddChannel", DISPATCH_METHOD, {Long(encoder), Long(5), byRef}), S_OK);
  EXPECT_EQ(handle, 0) << "a negative request takes the lowest free slot";

  // Indexed properties: the handle positional, the value named.
  ASSERT_EQ(live.Put(u"ChannelOffset", {Long(300)}, _variant_t(1.5)), S_OK);
  _variant_t offset;
  ASSERT_EQ(live.Get(u"ChannelOffset", {Long(300)}, &offset), S_OK);
  EXPECT_EQ(offset.fltVal, 1.5f);
  EXPECT_EQ(live.GetLong(u"ChannelPhysicalIndex", {Long(300)}), 2);

  _variant_t channelObject;
  ASSERT_EQ(live.Get(u"Channel", {Long(300)}, &channelObject), S_OK);
  ASSERT_EQ(channelObject.vt, VT_DISPATCH);
  Late channel(channelObject.pdispVal);
  EXPECT_EQ(channel.GetLong(u"hnd"), 300);
  EXPECT_EQ(channel.GetLong(u"PhysicalIndex"), 2);
  _variant_t samples;
  ASSERT_EQ(channel.Call(u"ReadDataVT", DISPATCH_METHOD, {Long(4)}, &samples), S_OK);
  EXPECT_EQ(samples.vt, VT_ARRAY | VT_R4);
  _variant_t impedance;
  ASSERT_EQ(channel.Get(u"ImpCheckResults", {Long(6)}, &impedance), S_OK);
  EXPECT_EQ(impedance.fltVal, -1.0f);

  _variant_t encoderObject;
  ASSERT_EQ(live.Call(u"GetFirstEncoder", DISPATCH_METHOD, {}, &encoderObject), S_OK);
  ASSERT_EQ(encoderObject.vt, VT_DISPATCH);
  Late view(encoderObject.pdispVal);
  _variant_t serial;
  ASSERT_EQ(view.Get(u"SerialNumber", {}, &serial), S_OK);
  EXPECT_EQ(std::u16string(serial.bstrVal), u"LB000042");
  EXPECT_EQ(view.GetLong(u"PhysicalChannelCount"), 8);
  _variant_t time;
  ASSERT_EQ(view.Get(u"Time", {}, &time), S_OK);
  EXPECT_EQ(time.vt, VT_DATE);

  ASSERT_EQ(channel.Call(u"Drop", DISPATCH_METHOD, {}), S_OK);
  _variant_t gone;
  EXPECT_EQ(channel.Get(u"HND", {}, &gone), DISP_E_EXCEPTION);
  EXPECT_EQ(channel.lastCode, QZRResult(QZRAPI_E_OBJECT_GONE));

  _variant_t none;
  ASSERT_EQ(live.Call(u"GetNextEncoder", DISPATCH_METHOD, {}, &none), S_OK);
  EXPECT_EQ(none.vt, VT_DISPATCH);
  EXPECT_EQ(none.pdispVal, nullptr) << "past the last encoder: Nothing";
}

TEST_F(QZRLiveLate, SampleDelayAdjustmentHasItsOwnDispatchInterface) {
  CComPtr<IDispatch> adjustment;
  ASSERT_EQ(dispatch->QueryInterface(IID_IQZRSampleDelayAdj, reinterpret_cast<void**>(&adjustment)), S_OK);
  Late sda(adjustment);
  std::u16string active = u"Active";
  LPOLESTR names[] = {active.data()};
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, kLocale, &id), DISP_E_UNKNOWNNAME)
      << "not a member of the control's default interface";

  EXPECT_EQ(sda.GetLong(u"SDASyncMode"), QZRAPI_SDASM_NONE);
  ASSERT_EQ(sda.Put(u"sdasyncmode", {}, Long(QZRAPI_SDASM_WAIT_FIRST_SLOW_CHANNEL)), S_OK);
  EXPECT_EQ(sda.GetLong(u"SDASyncMode"), QZRAPI_SDASM_WAIT_FIRST_SLOW_CHANNEL);
  EXPECT_EQ(sda.Put(u"SDASyncMode", {}, Long(QZRAPI_SDASM_FILL_SLOW_CHANNELS)), DISP_E_EXCEPTION);
  EXPECT_EQ(sda.lastCode, QZRResult(QZRAPI_E_NOT_IMPLEMENTED));
  EXPECT_EQ(sda.Put(u"SDASyncMode", {}, Long(3)), DISP_E_EXCEPTION);
  EXPECT_EQ(sda.lastCode, QZRResult(QZRAPI_E_INVALID_PROPERTY));
  EXPECT_EQ(sda.GetLong(u"SDASyncMode"), QZRAPI_SDASM_WAIT_FIRST_SLOW_CHANNEL);

  _variant_t state;
  EXPECT_EQ(sda.Get(u"Active", {Long(0)}, &state), DISP_E_EXCEPTION);
  EXPECT_EQ(sda.lastCode, QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND));
  ASSERT_EQ(OpenEncoder(), 0);
  ASSERT_EQ(live.Call(u"AutoSetupChannels", DISPATCH_METHOD, {}), S_OK);
  EXPECT_EQ(sda.GetLong(u"Active", {Long(3)}), 0);
  // A bank set that cannot be read leaves none loaded: switching on fails
  // with the bank status's text.
  EXPECT_EQ(sda.Call(u"LoadFilterBank", DISPATCH_METHOD, {_variant_t(win32::FromUtf8((dir.Path() / "none.mat").string()).c_str())}),
            DISP_E_EXCEPTION);
  EXPECT_EQ(sda.lastCode, E_FAIL);
  EXPECT_EQ(sda.lastText, u"The filter bank file could not be opened.");
  EXPECT_EQ(sda.Put(u"Active", {Long(3)}, Long(1)), DISP_E_EXCEPTION);
  EXPECT_EQ(sda.lastCode, E_FAIL);
  EXPECT_EQ(sda.lastText, u"No filter bank file was loaded.");
  // An empty name loads the built-in set; input D of this Pro encoder then
  // has its filter.
  EXPECT_EQ(sda.Call(u"LoadFilterBank", DISPATCH_METHOD, {_variant_t(u"")}), S_OK);
  EXPECT_EQ(sda.Put(u"Active", {Long(3)}, Long(1)), S_OK);
  EXPECT_EQ(sda.GetLong(u"Active", {Long(3)}), 1);
  EXPECT_EQ(sda.Put(u"Active", {Long(3)}, Long(0)), S_OK);
  EXPECT_EQ(sda.GetLong(u"Active", {Long(3)}), 0);
}

TEST_F(QZRLiveLate, TextObjectMembersAnswerNotImplemented) {
  CComPtr<IDispatch> texts;
  ASSERT_EQ(CoCreateInstance(CLSID_QZRLiveText, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&texts)),
            S_OK);
  Late text(texts);
  _variant_t result;
  EXPECT_EQ(text.Call(u"getsensortypetext", DISPATCH_METHOD, {Long(2)}, &result), DISP_E_EXCEPTION);
  EXPECT_EQ(text.lastCode, E_NOTIMPL);
  EXPECT_EQ(result.vt, VT_EMPTY) << "nothing is written";
  EXPECT_EQ(text.Call(u"GetImpCheckCalculationTypeText", DISPATCH_METHOD, {}, &result), DISP_E_BADPARAMCOUNT);
}

}  // namespace
