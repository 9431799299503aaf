// Entries of the device function table for the recorded-session manager,
// the sensor calibration control and the balance platform.
#include <algorithm>
#include <cstdio>
#include <string>

#include "com/Activation.h"
#include "com/BstrT.h"
#include "devices/bridge/BridgeState.h"
#include "devices/bridge/CBalancePlatform.h"
#include "devices/bridge/ComCheck.h"
#include "devices/bridge/Entries.h"
#include "devices/bridge/SensorCodes.h"
#include "win32/Dialog.h"
#include "win32/UserConstants.h"

namespace bridge {

namespace {

// The session and calibration entries test this before they touch their control and answer with a
// fixed value when it is true. The balance entries at the end do not consult it here.
bool PeripheralWearable() { return Bridge().wearableMode; }

// A missing manager is raised as the same _com_error that a failed call gives, so a guarded entry
// handles both with one catch. The reference adds no COM reference count and is good only while
// the bridge state holds the control.
IQZRSessionMgr& Sessions() {
  if (!Bridge().sessionManager) throw _com_error(E_POINTER);
  return *Bridge().sessionManager;
}

IQZRSensCal2& Calibration() {
  if (!Bridge().sensorCalibration) throw _com_error(E_POINTER);
  return *Bridge().sensorCalibration;
}

// The calibration and session-manager controls' own error texts reach the
// user as they are.
void ShowControlError(const _com_error& error) {
  std::u16string text = DescriptionOf(error);
  // The min matters because resize alone would lengthen a text shorter than 259 characters with
  // null characters.
  text.resize(std::min<size_t>(text.size(), 259));
  MessageBox(nullptr, text.c_str(), u"QZRAPI", MB_OK | MB_ICONWARNING);
}

// Turns a _com_error into the given failure value without telling the user. R is deduced from the
// failure argument, so the call's result is converted to that type. Other exception types pass
// through.
template <class F, class R>
R GuardedPeripheral(F call, R failure) {
  try {
    return call();
  } catch (const _com_error&) {
    return failure;
  }
}

// Same conversion as GuardedPeripheral, but the message box comes first and is modal, so the entry
// returns its failure value only after the user has closed it.
template <class F, class R>
R GuardedWithBox(F call, R failure) {
  try {
    return call();
  } catch (const _com_error& error) {
    ShowControlError(error);
    return failure;
  }
}

// Creates the class for the interface into `holder`; a failure other than
// "no such interface" raises.
template <class I>
bool CreateOnce(CComPtr<I>& holder, REFCLSID clsid) {
  // Wearable mode answers false even when the holder is already filled.
  if (PeripheralWearable()) return false;
  // A repeated create keeps the existing object and the settings made on it, and still reports
  // success.
  if (holder) return true;
  // Creation goes into a local pointer, so the holder is assigned only after the result has been
  // checked; a raised failure leaves it empty.
  CComPtr<I> created;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, com::uuid_of<I>(), reinterpret_cast<void**>(&created));
  // With E_NOINTERFACE the local pointer stays null, so the function returns false instead of
  // raising.
  if (hr != E_NOINTERFACE) Check(hr);
  holder = created;
  return static_cast<bool>(holder);
}

// Copies at most size - 1 characters and always terminates a usable buffer. With size 5 and an
// 8-character text, 4 characters are copied and the terminator goes to index 4. A null string has
// length 0 and gives an empty result; a null buffer or a size below 1 writes nothing.
void CopyBounded(char16_t* buffer, int32_t size, const _bstr_t& text) {
  if (buffer == nullptr || size <= 0) return;
  const OLECHAR* chars = text;
  const size_t length = std::min<size_t>(text.length(), static_cast<size_t>(size - 1));
  std::copy_n(chars ? chars : u"", length, buffer);
  buffer[length] = 0;
}

// Calls a property getter with a zeroed local and returns it only if the call succeeded, since
// Check raises on failure. T is named by the caller because the getter lambda gives nothing to
// deduce it from. Without a guard around it, the _com_error goes on to the entry's caller.
template <class T, class Getter>
T Read(Getter getter) {
  T value{};
  Check(getter(&value));
  return value;
}

// ---- Recorded-session manager -----------------------------------------------

bool CreateSessionManager() { return CreateOnce(Bridge().sessionManager, CLSID_QZRSessionMgr); }

// Afterwards the entries that go through Sessions() raise E_POINTER until CreateSessionManager has
// run again.
void ReleaseSessionManager() {
  if (!PeripheralWearable()) Bridge().sessionManager.Release();
}

bool SetRecordedSessionRoot(const char16_t* path) {
  if (PeripheralWearable()) return false;
  // copy(false) hands out the string held by the temporary _bstr_t without duplicating it. The
  // temporary lives until the whole call expression ends, so the pointer is valid during the call
  // and nothing has to be freed afterwards.
  return GuardedPeripheral([&] { return Check(Sessions().put_RootLocation(_bstr_t(path).copy(false))) >= 0; }, false);
}

// Unguarded, like most of the plain getters below: 0 stands for wearable mode or a real zero,
// while a missing manager or a failed call arrives as _com_error.
int32_t GetRecordedSessionCount() {
  return PeripheralWearable() ? 0 : Read<LONG>([](LONG* v) { return Sessions().get_SessionCount(v); });
}

bool SelectRecordedSession(int32_t index) {
  // Compares with S_OK exactly, so another success code such as S_FALSE gives false; the entries
  // that test >= 0 would accept it.
  return PeripheralWearable() ? false : Check(Sessions().SelectSession(index)) == S_OK;
}

double GetRecordedSessionDateTime() {
  return PeripheralWearable() ? 0 : Read<DATE>([](DATE* v) { return Sessions().get_SessionDateTime(v); });
}

float GetRecordedSessionDuration() {
  return PeripheralWearable() ? 0 : Read<FLOAT>([](FLOAT* v) { return Sessions().get_SessionDuration(v); });
}

int32_t GetRecordedSensorStatusChanged() {
  if (PeripheralWearable()) return 0;
  // Here a failure is folded into 0, so the caller can't tell it from an unchanged status.
  return GuardedPeripheral([] { return Read<LONG>([](LONG* v) { return Sessions().get_SensorStatusChanged(v); }); }, 0);
}

int32_t GetRecordedChannelCount() {
  return PeripheralWearable() ? 0 : Read<LONG>([](LONG* v) { return Sessions().get_EncoderChannelCount(v); });
}

int32_t GetRecordedSensorConnected(int32_t channel) {
  return PeripheralWearable() ? 0 : Read<LONG>([&](LONG* v) { return Sessions().get_SensorConnected(channel, v); });
}

int32_t GetRecordedSensorCode(int32_t channel) {
  if (PeripheralWearable()) return kSensorCodeUnknown;
  // The control reports a live sensor type, which is translated to the bridge's sensor code. A
  // type absent from the table gives kSensorCodeUnmapped, which is a separate answer from the
  // wearable one above.
  return MapSensorTypeToCode(Read<LONG>([&](LONG* v) { return Sessions().get_SensorID(channel, v); }));
}

void GetRecordedSerialNumber(char16_t* buffer, int32_t size) {
  if (PeripheralWearable()) return;
  BSTR serial = nullptr;
  Check(Sessions().get_SerialNumber(&serial));
  // The false argument makes the _bstr_t take over the returned BSTR and free it, so no separate
  // SysFreeString is needed. If the getter fails, Check raises first and the caller's buffer stays
  // as it was.
  CopyBounded(buffer, size, _bstr_t(serial, false));
}

int32_t GetRecordedEncoderModelType() {
  return PeripheralWearable() ? 0 : Read<LONG>([](LONG* v) { return Sessions().get_EncoderModelType(v); });
}

int32_t GetRecordedProtocolType() {
  return PeripheralWearable() ? 0 : Read<LONG>([](LONG* v) { return Sessions().get_ProtocolType(v); });
}

int32_t GetRecordedSensorStatus() {
  return PeripheralWearable() ? 0 : Read<LONG>([](LONG* v) { return Sessions().get_SensorStatus(v); });
}

bool TranscribeRecordedSession(const char16_t* destination) {
  if (PeripheralWearable()) return false;
  return GuardedPeripheral(
      [&] { return Check(Sessions().TranscribeSession(_bstr_t(destination).copy(false), QZRAPI_TSM_OVERWRITE)) >= 0; },
      false);
}

// The result is the control's success HRESULT, so 0 is S_OK, and 1 is what wearable mode returns.
// The next three setters follow the same convention.
int32_t DeleteRecordedSessions() { return PeripheralWearable() ? 1 : Check(Sessions().DeleteSessions()); }

int32_t RebuildMasterSessionFile(const char16_t* file, int32_t mode) {
  return PeripheralWearable() ? 1 : Check(Sessions().Rebuild(_bstr_t(file).copy(false), mode));
}

int32_t SetRtcSettingState(int32_t state) {
  return PeripheralWearable() ? 1 : Check(Sessions().put_RTCSettingState(state));
}

int32_t SetRtcSettingValue(double value) {
  return PeripheralWearable() ? 1 : Check(Sessions().put_RTCSettingValue(value));
}

double GetRtcSettingValue() {
  return PeripheralWearable() ? 0 : Read<DATE>([](DATE* v) { return Sessions().get_RTCSettingValue(v); });
}

// Tuple ids of the integer items 0 to 13 (item 11 is the text one).
constexpr LONG kLongTuples[] = {
    QZR_TID_DW_SCRIPT_ACTIVITYNUM,        QZR_TID_WO_SCRIPT_ACTIVITYTYPE,      QZR_TID_WO_SCRIPT_ACTIVITYCYCLENUM,
    QZR_TID_WO_SCRIPT_ACTIVITYSTEPNUM,    QZR_TID_WO_SCRIPT_STEPTYPE,          QZR_TID_DW_SCRIPT_STEPDURATION_MS,
    QZR_TID_WO_SCRIPT_SCRIPTTYPE,         QZR_TID_DW_SCRIPT_STIMRAMPUPTIME_MS, QZR_TID_DW_SCRIPT_STIMPULSEPERIOD_MS,
    QZR_TID_DW_SCRIPT_STIMPULSEWIDTH_US,  QZR_TID_WO_G_PATIENTNUMBER,          0,
    QZR_TID_DW_USER_EVENT_COUNT,          QZR_TID_DW_USER_EVENT,
};
// This slot holds 0 in the table above as a filler that keeps later items at their own index;
// GetRecordedTupleLong refuses it before the lookup.
constexpr int32_t kTextItem = 11;
// One past the last table index, 13, so the integer getter rejects this item through its range
// check.
constexpr int32_t kFloatItem = 14;

// Refused items return -1 silently, while a failing control call shows its error text and then
// returns -1. For example, item 5 reads QZR_TID_DW_SCRIPT_STEPDURATION_MS, and items 11 and 14 are
// refused.
int32_t GetRecordedTupleLong(int32_t item, int32_t index) {
  if (PeripheralWearable() || item < 0 || item >= static_cast<int32_t>(std::size(kLongTuples)) || item == kTextItem)
    return -1;
  return GuardedWithBox(
      [&] { return Read<LONG>([&](LONG* v) { return Sessions().GetTupleLONG(kLongTuples[item], index, v); }); },
      -1);
}

// A false result leaves the buffer untouched, both for a refused item and for a failed read.
// Unlike the integer and float getters, this one shows no box.
bool GetRecordedTupleText(int32_t item, int32_t index, char16_t* buffer, int32_t size) {
  if (PeripheralWearable() || item != kTextItem) return false;
  return GuardedPeripheral(
      [&] {
        BSTR text = nullptr;
        Check(Sessions().GetTupleBSTR(QZR_TID_SZ_G_PATIENTINITIALS, index, &text));
        CopyBounded(buffer, size, _bstr_t(text, false));
        return true;
      },
      false);
}

float GetRecordedTupleFloat(int32_t item, int32_t index) {
  if (PeripheralWearable() || item != kFloatItem) return -1;
  return GuardedWithBox(
      [&] { return Read<FLOAT>([&](FLOAT* v) { return Sessions().GetTupleFLOAT(QZR_TID_FL_G_TICKRATE, index, v); }); },
      -1.0f);
}

int32_t GetSessionManagerVersion() {
  return PeripheralWearable() ? 0 : Read<LONG>([](LONG* v) { return Sessions().get_Version(v); });
}

// ---- Sensor calibration ------------------------------------------------------

bool CreateSensorCalibration() { return CreateOnce(Bridge().sensorCalibration, CLSID_QZRSensCal); }

// The data object is let go before the control that produced it. ApplySensorCalibration depends on
// both, so a new create and query are needed before it can be used again.
void ReleaseSensorCalibration() {
  if (PeripheralWearable()) return;
  Bridge().calibrationData.Release();
  Bridge().sensorCalibration.Release();
}

// The separator is added in every case, so a folder is expected without a trailing backslash. A
// null folder counts as empty, and the result is held to 259 characters.
std::u16string JoinPath(const char16_t* folder, const char16_t* file) {
  std::u16string path = folder ? folder : u"";
  path += u"\\";
  path += file;
  path.resize(std::min<size_t>(path.size(), 259));
  return path;
}

bool SetCalibrationFolders(const char16_t* userFolder, const char16_t* schemesFolder) {
  if (PeripheralWearable()) return false;
  return GuardedPeripheral(
      [&] {
        // The three paths are set in turn. If one fails, the rest are skipped and the result is
        // false, but paths already set stay in the control.
        Check(Calibration().put_DatabasePath(_bstr_t(JoinPath(userFolder, kSensCalDatabaseFile).c_str()).copy(false)));
        Check(Calibration().put_LogFilePath(_bstr_t(JoinPath(userFolder, kSensCalLogFile).c_str()).copy(false)));
        Check(Calibration().put_SchemesPath(_bstr_t(JoinPath(schemesFolder, kSensCalSchemesFile).c_str()).copy(false)));
        return true;
      },
      false);
}

// Gives null when no live control exists; the calibration calls below pass that null on unchanged.
IUnknown* LiveUnknown() { return Bridge().live ? static_cast<IUnknown*>(Bridge().live.p) : nullptr; }

// Returns 1 when a sensor is due, 0 when none is, and -1 on failure or in wearable mode. The data
// object stays in the bridge state, where ApplySensorCalibration picks it up.
int32_t QuerySensorCalibration() {
  if (PeripheralWearable()) return -1;
  return GuardedWithBox(
      [] {
        BridgeState& state = Bridge();
        // Dropping the earlier result first keeps its reference from being overwritten by the out
        // parameter, and stops old data from being taken for the new answer.
        state.calibrationData.Release();
        Check(Calibration().QuerySensCalData(LiveUnknown(), &state.calibrationData));
        // A call can succeed without delivering an object. Raising here avoids the null
        // dereference below and sends the case down the same path as a failed call.
        if (!state.calibrationData) throw _com_error(E_POINTER);
        LONG due = 0;
        Check(state.calibrationData->get_IsAnyDueSensor(&due));
        return due == 1 ? 1 : 0;
      },
      -1);
}

bool ApplySensorCalibration() {
  if (PeripheralWearable()) return false;
  return GuardedWithBox(
      [] {
        // Uses whatever data object the last query or dialog left in the state, so one of them has
        // to come first.
        Check(Calibration().ApplySensCalData(LiveUnknown(), Bridge().calibrationData, QZRSENSCAL_FORCE_CALIBRATION));
        return true;
      },
      false);
}

bool ShowCalibrationDialog() {
  if (PeripheralWearable()) return false;
  return GuardedPeripheral(
      [] {
        BridgeState& state = Bridge();
        state.calibrationData.Release();
        Check(Calibration().ShowCalDialog(LiveUnknown(), &state.calibrationData));
        // The dialog's data is applied at once and also stays in the state, replacing that of an
        // earlier query. If the dialog call fails, Check raises and nothing is applied.
        Check(Calibration().ApplySensCalData(LiveUnknown(), state.calibrationData, QZRSENSCAL_FORCE_CALIBRATION));
        return true;
      },
      false);
}

// Takes a pointer to a member function, so one body serves several getters and the table lambdas
// only name theirs. A failure gives -1 without a box.
int32_t CalibrationValue(HRESULT (IQZRSensCal2::*getter)(LONG*)) {
  if (PeripheralWearable()) return -1;
  return GuardedPeripheral([&] { return Read<LONG>([&](LONG* v) { return (Calibration().*getter)(v); }); }, -1);
}

// The indexed form of CalibrationValue; the index reaches the control unchecked, and a call that
// fails for it gives -1.
int32_t SchemeValue(HRESULT (IQZRSensCal2::*getter)(LONG, LONG*), int32_t index) {
  if (PeripheralWearable()) return -1;
  return GuardedPeripheral([&] { return Read<LONG>([&](LONG* v) { return (Calibration().*getter)(index, v); }); }, -1);
}

bool SetCalibrationFreeEditMode(int32_t on) {
  if (PeripheralWearable()) return false;
  return GuardedPeripheral([&] { return Check(Calibration().put_FreeEditMode(on)) >= 0; }, false);
}

// ---- Balance platform ----------------------------------------------------------

void SetDeviceKind(int32_t count, int32_t index, int32_t kind) {
  BridgeState& state = Bridge();
  // The count is held to 0 to 10 before it is narrowed to 16 bits. With count 12, index 3 and kind
  // 2, the stored count is 10 and slot 3 becomes 2.
  state.deviceKindCount = static_cast<int16_t>(std::clamp(count, 0, 10));
  // The index is tested against the ten slots, not against the count. A count of 0 resets the
  // stored count and leaves the kinds as they were.
  if (count > 0 && index >= 0 && index < 10) state.deviceKinds[static_cast<size_t>(index)] = static_cast<int16_t>(kind);
}

}  // namespace

// Writes only the fields named here, so entries that other code has put in the same table survive.
void FillPeripheralEntries(DeviceFunctionTable& t) {
  t.CreateSessionManager = &CreateSessionManager;
  t.ReleaseSessionManager = &ReleaseSessionManager;
  t.SetRecordedSessionRoot = &SetRecordedSessionRoot;
  t.GetRecordedSessionCount = &GetRecordedSessionCount;
  t.SelectRecordedSession = &SelectRecordedSession;
  t.GetRecordedSessionDateTime = &GetRecordedSessionDateTime;
  t.GetRecordedSessionDuration = &GetRecordedSessionDuration;
  t.GetRecordedSensorStatusChanged = &GetRecordedSensorStatusChanged;
  t.GetRecordedChannelCount = &GetRecordedChannelCount;
  t.GetRecordedSensorConnected = &GetRecordedSensorConnected;
  t.GetRecordedSensorCode = &GetRecordedSensorCode;
  t.GetRecordedSerialNumber = &GetRecordedSerialNumber;
  t.GetRecordedEncoderModelType = &GetRecordedEncoderModelType;
  t.GetRecordedProtocolType = &GetRecordedProtocolType;
  t.GetRecordedSensorStatus = &GetRecordedSensorStatus;
  t.TranscribeRecordedSession = &TranscribeRecordedSession;
  t.DeleteRecordedSessions = &DeleteRecordedSessions;
  t.RebuildMasterSessionFile = &RebuildMasterSessionFile;
  t.SetRtcSettingState = &SetRtcSettingState;
  t.SetRtcSettingValue = &SetRtcSettingValue;
  t.GetRtcSettingValue = &GetRtcSettingValue;
  t.GetRecordedTupleLong = &GetRecordedTupleLong;
  t.GetRecordedTupleText = &GetRecordedTupleText;
  t.GetRecordedTupleFloat = &GetRecordedTupleFloat;
  t.GetSessionManagerVersion = &GetSessionManagerVersion;

  t.CreateSensorCalibration = &CreateSensorCalibration;
  t.ReleaseSensorCalibration = &ReleaseSensorCalibration;
  t.SetCalibrationFolders = &SetCalibrationFolders;
  t.QuerySensorCalibration = &QuerySensorCalibration;
  t.ApplySensorCalibration = &ApplySensorCalibration;
  t.ShowCalibrationDialog = &ShowCalibrationDialog;
  // These lambdas capture nothing, which is what lets them convert to the table's plain function
  // pointers; adding a capture would stop them compiling.
  t.GetCalibrationSchemeCount = [] { return CalibrationValue(&IQZRSensCal2::get_SchemeCount); };
  t.GetCalibrationSchemeType = [](int32_t i) { return SchemeValue(&IQZRSensCal2::get_SchemeType, i); };
  t.GetCalibrationSchemeSensorType = [](int32_t i) { return SchemeValue(&IQZRSensCal2::get_SchemeSensorType, i); };
  t.GetCalibrationSchemeUnitType = [](int32_t i) { return SchemeValue(&IQZRSensCal2::get_SchemeUnitType, i); };
  t.GetCalibrationFreeEditMode = [] { return CalibrationValue(&IQZRSensCal2::get_FreeEditMode); };
  t.SetCalibrationFreeEditMode = &SetCalibrationFreeEditMode;

  t.SetDeviceKind = &SetDeviceKind;
  // Balance() is looked up at each call rather than when the table is filled, so filling the table
  // does not touch the platform.
  t.CreateBalancePlatform = [] { return Bridge().Balance().Create(); };
  t.DestroyBalancePlatform = [] { Bridge().Balance().Destroy(); };
  t.ConnectBalancePlatform = [] { return Bridge().Balance().Connect(); };
  t.IsBalancePlatformPresent = [] { return Bridge().Balance().IsPresent(); };
  t.StartBalanceCalibration = [] { return Bridge().Balance().StartCalibration(); };
  t.GetBalanceCalibrationPercent = [] { return Bridge().Balance().CalibrationPercent(); };
  t.GetBalanceCalibrationState = [] { return Bridge().Balance().CalibrationState(); };
  t.ReconnectBalancePlatform = [] { return Bridge().Balance().Reconnect(); };
  // The second argument belongs to the entry's signature and is ignored.
  t.SetBalanceWindow = [](HWND window, int32_t) { Bridge().Balance().SetWindow(window); };
  t.ForgetBalancePlatform = [] { Bridge().Balance().Forget(); };
  t.HasBalancePlatform = [] { return Bridge().Balance().Exists(); };
  t.ForwardBalanceMessage = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Bridge().Balance().ForwardMessage(window, message, wParam, lParam);
  };
}

}  // namespace bridge
