// COM classes that stand in for the sensor calibration control, the
// recorded-session manager and (as a tripwire) the live control, registered
// by class id in the test program so that the bridge's CoCreateInstance
// finds them first.
#pragma once

#include <string>
#include <vector>

#include "NoDispatch.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/ClassFactoryT.h"
#include "com/ErrorInfo.h"
#include "com/Object.h"
#include "devices/live/IQZRLive.h"
#include "devices/peripherals/IQZRSensCal.h"
#include "devices/peripherals/IQZRSessionMgr.h"

namespace bridge_test {

// What the fakes were asked, in order.
inline std::vector<std::string>& ControlCalls() {
  // A static inside an inline function is one object for the whole program, so the test and the
  // fakes see the same list in whichever source file they are compiled. It grows until the next
  // FakeControls is constructed and clears it.
  static std::vector<std::string> calls;
  return calls;
}

// IDispatch of a fake: by vtable only.
template <class Interface>
class NoDispatch : public NoDispatchObject<Interface> {
 protected:
  // Returns S_OK so that a method can record its call and succeed in one return statement. Methods
  // with another result to give call it first and drop this one.
  static HRESULT Log(const std::string& call) {
    ControlCalls().push_back(call);
    return S_OK;
  }
  // Narrows by cast, which keeps ASCII as it is but cuts other characters to their low byte:
  // 0x0141 becomes 'A' (0x41). A null BSTR gives an empty string, and the text ends at the first
  // zero character whatever length the BSTR carries.
  static std::string Text(BSTR text) {
    std::string narrow;
    for (const OLECHAR* c = text; c && *c; ++c) narrow.push_back(static_cast<char>(*c));
    return narrow;
  }
};

// The snapshot that FakeSensCal::QuerySensCalData hands out. It holds no state, so one snapshot
// answers like another.
class FakeCalibrationData final : public NoDispatch<IQZRSensCalData> {
 public:
  HRESULT get_IsAnyDueSensor(LONG* due) override {
    *due = 1;
    return Log("IsAnyDueSensor");
  }
  // The bridge reads nothing else of the snapshot.
  HRESULT get_Count(LONG*) override { return E_NOTIMPL; }
  HRESULT get_IsDue(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_IsDone(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_Date(LONG, DATE*) override { return E_NOTIMPL; }
  HRESULT get_Offset(LONG, FLOAT*) override { return E_NOTIMPL; }
  HRESULT get_Gain(LONG, FLOAT*) override { return E_NOTIMPL; }
  HRESULT get_IsActive(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_IsForced(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_UnitType(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_SensorSN(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_EncoderSN(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_UnitTypeStringSuffix(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_EncoderPhysicalChannelIndex(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_DueDate(LONG, DATE*) override { return E_NOTIMPL; }
  HRESULT get_Type(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_IsValid(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_IsAnyCalAnomaly(LONG*) override { return E_NOTIMPL; }
};

// Stands in for the calibration control. Setters only add to the call log, with their argument
// after a space, so a test can check both the values and the order; the getters answer constants
// and never reflect what was set.
class FakeSensCal final : public NoDispatch<IQZRSensCal2> {
 public:
  HRESULT put_DatabasePath(BSTR path) override { return Log("DatabasePath " + Text(path)); }
  HRESULT put_LogFilePath(BSTR path) override { return Log("LogFilePath " + Text(path)); }
  HRESULT put_SchemesPath(BSTR path) override { return Log("SchemesPath " + Text(path)); }
  HRESULT get_DatabasePath(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_LogFilePath(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_SchemesPath(BSTR*) override { return E_NOTIMPL; }
  // The call is logged before the snapshot is created, so it shows in the log whatever the
  // creation returns. The caller gets a new object with each call and owns the reference to it.
  HRESULT QuerySensCalData(IUnknown*, IQZRSensCalData** data) override {
    Log("QuerySensCalData");
    return com::CreateObject<FakeCalibrationData>(IID_IQZRSensCalData, reinterpret_cast<void**>(data));
  }
  // Fails on purpose after logging, with a text beside the HRESULT, so that a test can follow both
  // the code and the text through the bridge. The mode in the log entry shows what was asked
  // although nothing was applied.
  HRESULT ApplySensCalData(IUnknown*, IQZRSensCalData*, LONG mode) override {
    Log("ApplySensCalData " + std::to_string(mode));
    return com::ReportError(E_FAIL, u"No live channels to calibrate.");
  }
  HRESULT ShowCalDialog(IUnknown*, IQZRSensCalData**) override { return Log("ShowCalDialog"); }
  // Three schemes, so valid indexes run from 0 to 2; get_SchemeType does not check them.
  HRESULT get_SchemeCount(LONG* count) override {
    *count = 3;
    return Log("SchemeCount");
  }
  // Types alternate with the index: schemes 0, 1 and 2 have types 0, 1 and 0. A caller that mixes
  // up indexes therefore gets a different type for neighbouring schemes.
  HRESULT get_SchemeType(LONG index, LONG* type) override {
    *type = index % 2;
    return Log("SchemeType");
  }
  // A failure with a bare HRESULT and no log entry, unlike ApplySensCalData, which supplies a text
  // as well.
  HRESULT get_SchemeSensorType(LONG, LONG*) override { return E_INVALIDARG; }
  HRESULT get_SchemeUnitType(LONG, LONG* type) override {
    *type = 13;
    return Log("SchemeUnitType");
  }
  HRESULT get_FreeEditMode(LONG* on) override {
    *on = 1;
    return Log("FreeEditMode");
  }
  // Logs the value without storing it: get_FreeEditMode still answers 1 after a put of 0.
  HRESULT put_FreeEditMode(LONG on) override { return Log("FreeEditMode " + std::to_string(on)); }
};

// Stands in for the session manager with one fixed set of answers. SelectSession is logged but
// changes none of them, so a test that selects another session sees the selection in the call log
// and not in the values read.
class FakeSessionMgr final : public NoDispatch<IQZRSessionMgr> {
 public:
  HRESULT DeleteSessions() override { return Log("DeleteSessions"); }
  HRESULT SelectSession(LONG index) override { return Log("SelectSession " + std::to_string(index)); }
  HRESULT TranscribeSession(BSTR destination, LONG mode) override {
    return Log("TranscribeSession " + Text(destination) + " " + std::to_string(mode));
  }
  // The path is left out of the log entry; only the mode can be checked.
  HRESULT Rebuild(BSTR, LONG mode) override { return Log("Rebuild " + std::to_string(mode)); }
  HRESULT put_RootLocation(BSTR path) override { return Log("RootLocation " + Text(path)); }
  HRESULT get_SessionCount(LONG* count) override { return Set(count, 2, "SessionCount"); }
  HRESULT get_Version(LONG* version) override { return Set(version, 7, "Version"); }
  HRESULT get_EncoderChannelCount(LONG* count) override { return Set(count, 10, "EncoderChannelCount"); }
  HRESULT get_EncoderModelType(LONG* model) override { return Set(model, 5, "EncoderModelType"); }
  HRESULT get_ProtocolType(LONG* protocol) override { return Set(protocol, 7, "ProtocolType"); }
  // A DATE counts days, with the time of day as the fraction, so .5 is noon. The value is exact in
  // binary and can be compared for equality.
  HRESULT get_SessionDateTime(DATE* time) override {
    *time = 46372.5;
    return Log("SessionDateTime");
  }
  HRESULT get_SessionDuration(FLOAT* seconds) override {
    *seconds = 90.5f;
    return Log("SessionDuration");
  }
  // The channel index is ignored and not logged: every channel reports the same sensor.
  HRESULT get_SensorID(LONG, LONG* sensor) override { return Set(sensor, 7, "SensorID"); }
  HRESULT get_SensorConnected(LONG, LONG* connected) override { return Set(connected, 1, "SensorConnected"); }
  // The ten low bits are set, as many as get_EncoderChannelCount reports channels.
  HRESULT get_SensorStatus(LONG* status) override { return Set(status, 0x3FF, "SensorStatus"); }
  // Allocates a new string per call, because a BSTR returned through an out parameter belongs to
  // the caller, who frees it with SysFreeString.
  HRESULT get_SerialNumber(BSTR* serial) override {
    *serial = SysAllocString(u"RS123456");
    return Log("SerialNumber");
  }
  // Fails with a text and leaves no entry in the call log.
  HRESULT get_SensorStatusChanged(LONG*) override { return com::ReportError(E_FAIL, u"No session selected."); }
  // One id fails, before anything is logged, to show a missing tuple. For the others the value
  // carries both arguments, so id 12 with index 3 gives 123, while the log entry names the id
  // alone.
  HRESULT GetTupleLONG(LONG id, LONG index, LONG* value) override {
    if (id == QZR_TID_DW_USER_EVENT) return com::ReportError(E_FAIL, u"Tuple not recorded.");
    return Set(value, id * 10 + index, "GetTupleLONG " + std::to_string(id));
  }
  HRESULT GetTupleFLOAT(LONG id, LONG, FLOAT* value) override {
    *value = 2048.0f;
    return Log("GetTupleFLOAT " + std::to_string(id));
  }
  HRESULT GetTupleBSTR(LONG id, LONG, BSTR* value) override {
    *value = SysAllocString(u"J.D.");
    return Log("GetTupleBSTR " + std::to_string(id));
  }
  // One day and a quarter, that is a day and six hours; exact in binary.
  HRESULT get_RTCSettingValue(DATE* value) override {
    *value = 1.25;
    return Log("RTCSettingValue");
  }
  // The word "put" keeps this entry apart from the getter's, which is also RTCSettingValue. The
  // date itself is not logged.
  HRESULT put_RTCSettingValue(DATE) override { return Log("RTCSettingValue put"); }
  HRESULT put_RTCSettingState(LONG state) override { return Log("RTCSettingState " + std::to_string(state)); }
  // The bridge uses nothing else of the manager.
  HRESULT DeleteSession() override { return E_NOTIMPL; }
  HRESULT TranscribeSessions(BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT get_RootLocation(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_LastError(LONG*) override { return E_NOTIMPL; }
  HRESULT get_ChannelPhysicalIndex(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_Comment(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Comment(BSTR) override { return E_NOTIMPL; }
  HRESULT get_EncoderFirmwareVersion(LONG*) override { return E_NOTIMPL; }
  HRESULT get_EncoderHardwareVersion(LONG*) override { return E_NOTIMPL; }
  HRESULT get_EncoderID(LONG*) override { return E_NOTIMPL; }
  HRESULT get_EncoderModelName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetCITEntry(LONG, T_CIT_Entry*) override { return E_NOTIMPL; }
  HRESULT get_SessionFileName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_SessionHeaderVersion(LONG*) override { return E_NOTIMPL; }
  HRESULT GetTupleDATE(LONG, LONG, DATE*) override { return E_NOTIMPL; }
  HRESULT get_RTCSettingESN(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_RTCSettingESN(BSTR) override { return E_NOTIMPL; }
  HRESULT get_RTCSettingState(LONG*) override { return E_NOTIMPL; }
  HRESULT get_RootLocationType(LONG*) override { return E_NOTIMPL; }
  HRESULT GetMSFH(T_MSFH2*) override { return E_NOTIMPL; }
  HRESULT GetSSH(T_SSH2*) override { return E_NOTIMPL; }
  HRESULT DiscoverDataSources(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_DiscoveredSourceType(LONG, QZRAPI_DATA_SOURCE_TYPES*) override { return E_NOTIMPL; }
  HRESULT get_DiscoveredSourceLocation(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_DiscoveredSourceDescription(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetTupleSize(LONG, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT GetTranscribeModesText(QZRAPI_TRANSCRIBE_MODES, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetDataSourceTypesText(QZRAPI_DATA_SOURCE_TYPES, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetMsfRebuildModesText(QZRAPI_MSF_REBUILD_MODES, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetRtcUpdateModesText(QZRAPI_RTC_UPDATE_MODES, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_RecordedChannelCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetTupleIdText(QZRAPI_TUPLE_ID, BSTR*) override { return E_NOTIMPL; }

 private:
  // Shared by the LONG getters. It writes through the pointer unconditionally, so callers must
  // pass a valid one.
  static HRESULT Set(LONG* out, LONG value, const std::string& call) {
    *out = value;
    return Log(call);
  }
};

// The live control's class object for tests that must never reach it:
// counts every creation and refuses it.
class LiveTripwire final : public com::Object<IClassFactory> {
 public:
  // Clears the out pointer before failing, as COM requires, so a caller never releases a stale
  // one. The count rises although no object is made, which lets a test prove that nobody tried.
  HRESULT CreateInstance(IUnknown*, REFIID, void** object) override {
    *object = nullptr;
    ++created;
    return E_FAIL;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  int created = 0;
};

// Registers the fakes for the test's lifetime.
class FakeControls {
 public:
  // The log is cleared first, so a test starts with an empty one. It is not cleared on
  // destruction, and the calls can still be read afterwards.
  FakeControls() {
    ControlCalls().clear();
    Register(CLSID_QZRSensCal, com::CreateClassFactory<FakeSensCal>);
    Register(CLSID_QZRSessionMgr, com::CreateClassFactory<FakeSessionMgr>);
    tripwire_ = new LiveTripwire;
    // This reference belongs to FakeControls and keeps the tripwire readable by LiveCreations,
    // whatever the registration does with its own.
    tripwire_->AddRef();
    DWORD cookie = 0;
    com::RegisterClassObject(CLSID_QZRLive, nullptr, tripwire_, &cookie);
    cookies_.push_back(cookie);
  }
  ~FakeControls() {
    // Revokes all three registrations, the tripwire's included, before the tripwire's own
    // reference is given up.
    for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
    tripwire_->Release();
  }
  int LiveCreations() const { return tripwire_->created; }

 private:
  // The factory function returns a class object with one reference for this method.
  void Register(REFCLSID clsid, HRESULT (*factory)(REFIID, void**)) {
    IClassFactory* object = nullptr;
    factory(IID_IClassFactory, reinterpret_cast<void**>(&object));
    DWORD cookie = 0;
    com::RegisterClassObject(clsid, nullptr, object, &cookie);
    // Gives back the creation reference, which leaves the registration as the owner until the
    // destructor revokes its cookie.
    object->Release();
    cookies_.push_back(cookie);
  }

  LiveTripwire* tripwire_ = nullptr;
  // One cookie for each registration, in the order made: calibration, session manager, live
  // control.
  std::vector<DWORD> cookies_;
};

}  // namespace bridge_test
