// Entries of the device function table that open, list and drive the
// devices: routed to the wearable recorder, the wireless session or the
// live control by what the last open chose.
#include <algorithm>
#include <cstdint>

#include "com/Activation.h"
#include "devices/bridge/BridgeState.h"
#include "devices/bridge/CBalancePlatform.h"
#include "devices/bridge/CWearableManager.h"
#include "devices/bridge/CWirelessSession.h"
#include "devices/bridge/ComCheck.h"
#include "devices/bridge/Entries.h"
#include "devices/bridge/LiveRouting.h"
#include "win32/Thread.h"

namespace bridge {

namespace {

constexpr float kNoBatteryReading = -1.0f;

// These three helpers look the state up again at each call, so an entry follows whatever the last
// open, close or device count left there. Live() throws _com_error when no live control exists.
bool Wearable() { return Bridge().wearableMode; }
bool Wireless() { return Bridge().WirelessOpen(); }
IQZRLive2& Live() { return live::Control(); }

// A live call whose failure the entry turns into `failure`.
template <class F, class R>
R Guarded(F call, R failure) {
  // Only _com_error is turned into the failure value; it comes from a failed Check or from Live()
  // without a control. Anything else the call throws passes through.
  try {
    return call();
  } catch (const _com_error&) {
    return failure;
  }
}

// The session object is made on first use and kept: CloseDevices closes the session but leaves the
// object, so a later open reuses it.
bool OpenWireless() {
  BridgeState& state = Bridge();
  if (!state.wireless) state.wireless = std::make_unique<CWirelessSession>();
  return state.wireless->OpenWirelessSession(GetCurrentThreadId());
}

// An open wireless session is left as it is and counts as reopened. The wearable branch goes by
// storedFamily, not wearableMode, so it also runs when the earlier open found no recorder; its
// answer is true either way, and wearableMode alone tells whether the manager opened. Other
// families go on to the live control, where false means the reconnection failed.
bool ReopenDevices(int32_t family, int32_t encoderHandle, const char16_t* serial) {
  BridgeState& state = Bridge();
  if (Wireless()) return true;
  if (state.storedFamily == kBridgeFamilyWearable) {
    state.Wearable().ShutdownManager();
    state.wearableMode = state.Wearable().Open(GetCurrentThreadId()) != 0;
    return true;
  }
  return live::ReopenDevices(family, encoderHandle, serial);
}

int32_t GetLiveVersion() {
  if (Wearable()) return 0;
  LONG version = 0;
  Check(Live().get_Version(&version));
  return version;
}

// The wearable branch tests storedFamily because wearableMode may still be false after an open
// that found nothing. A count above zero switches the mode on here, so from then on the other
// entries route to the recorder; a count of zero leaves the mode as it was.
int32_t GetDeviceCount() {
  BridgeState& state = Bridge();
  if (state.storedFamily == kBridgeFamilyZentr && Wireless()) return state.wireless->DeviceCount();
  if (state.storedFamily == kBridgeFamilyWearable) {
    const int32_t count = state.Wearable().DeviceCount();
    if (count > 0) state.wearableMode = true;
    return count;
  }
  LONG count = 0;
  Check(Live().get_EncoderCount(&count));
  return count;
}

// The family reaches only the live list, which sorts encoders into matches and others by it; the
// other two back ends are not given it.
void ListDevices(int32_t max, int32_t family, int32_t* matchCount, int32_t* otherCount, int32_t* matchIndexes,
                 char16_t** matchNames, int32_t nameSize, char16_t** otherNames) {
  if (Wearable())
    return Bridge().Wearable().ListDevices(max, matchCount, otherCount, matchIndexes, matchNames, nameSize,
                                           otherNames);
  if (Wireless())
    return Bridge().wireless->ListDevices(max, matchCount, otherCount, matchIndexes, matchNames, nameSize,
                                          otherNames);
  live::ListDevices(max, family, matchCount, otherCount, matchIndexes, matchNames, nameSize, otherNames);
}

int32_t AssignDeviceHandle(const char16_t* serial, int32_t handle) {
  if (Wearable()) return Bridge().Wearable().AssignDeviceHandle(serial, handle);
  if (Wireless()) return Bridge().wireless->AssignDeviceHandle(serial, handle);
  return live::AssignDeviceHandle(serial, handle);
}

int32_t GetSensorStatus(int32_t encoderHandle) {
  // A negative mask is raised to 0, so -1 reads as no sensor bits set, while the dispatch code for
  // the sensor status passes the mask on unchanged.
  if (Wearable()) return std::max(Bridge().Wearable().SensorMask(encoderHandle), 0);
  LONG count = 0;
  Check(Live().get_EncoderCount(&count));
  if (count == 0) return 0;
  LONG status = 0;
  Check(Live().get_SensorStatus(encoderHandle, &status));
  return status;
}

int32_t GetProtocolType(int32_t encoderHandle) {
  if (Wearable()) return Bridge().Wearable().HasDevice(encoderHandle) ? kBridgeFamilyWearable : 0;
  LONG protocol = 0;
  Check(Live().get_ProtocolType(encoderHandle, &protocol));
  return protocol;
}

int32_t GetEncoderId(int32_t encoderHandle) {
  if (Wearable()) return encoderHandle;
  LONG id = 0;
  Check(Live().get_EncoderID(encoderHandle, &id));
  return id;
}

// -1 is "no reading" to the battery display, so a failed read never passes
// for a level.
float GetBatteryLevel(int32_t handle) {
  if (Wireless()) return Bridge().wireless->Battery(handle);
  if (Wearable()) return Bridge().Wearable().Battery(handle);
  return Guarded(
      [&] {
        FLOAT level = 0;
        Check(Live().get_BatteryLevelPct(handle, &level));
        return level;
      },
      kNoBatteryReading);
}

bool AutoSetupChannels() {
  if (Wearable() || Wireless()) return true;
  // The test accepts every success code, so S_FALSE (1) counts as set up; ReopenConnections
  // accepts S_OK alone for the same call.
  return Guarded([] { return Check(Live().AutoSetupChannels()) >= 0; }, false);
}

void StartChannels() {
  // In live mode this blocks the caller while it polls for synchronisation, up to 50 times 100 ms,
  // about 5 seconds.
  if (!Wearable()) live::StartChannels();
}

// In wearable mode there is nothing to forward and the answer is a fixed 1, here and in the
// channel setters below. In live mode the answer is the HRESULT that Check hands back, so a plain
// success reads as 0.
int32_t StopChannels() { return Wearable() ? 1 : Check(Live().StopChannels()); }

int32_t ActivateChannel(int32_t channel) { return Wearable() ? 1 : Check(Live().put_ChannelActive(channel, 1)); }

int32_t SetAutoZero(int32_t channel, float seconds) {
  return Wearable() ? 1 : Check(Live().put_AutoZero(channel, seconds));
}

int32_t GetSensorCode(int32_t channel) {
  return Wearable() ? Bridge().Wearable().SensorCode(channel) : live::GetSensorCode(channel);
}

int32_t GetRawSensorId(int32_t channel) {
  if (Wearable()) return ORVO_SENSOR_OWN_A;
  LONG sensor = 0;
  Check(Live().get_SensorID(channel, &sensor));
  return sensor;
}

int32_t SetChannelOffset(int32_t channel, float offset) {
  return Wearable() ? 1 : Check(Live().put_ChannelOffset(channel, offset));
}

float GetChannelOffset(int32_t channel) {
  if (Wearable()) return 0;
  FLOAT offset = 0;
  Check(Live().get_ChannelOffset(channel, &offset));
  return offset;
}

int32_t SetImpedanceCheckType(int32_t type) { return Wearable() ? 1 : Check(Live().put_ImpCheckType(type)); }

float GetImpedanceCheckAge(int32_t channel) {
  if (Wearable()) return 0;
  FLOAT age = 0;
  Check(Live().get_ImpCheckAge(channel, &age));
  return age;
}

float GetImpedanceCheckResult(int32_t channel, int32_t index) {
  // -1 stands for no result both here and for a failed live read, so the caller needs one test for
  // both.
  if (Wearable()) return -1;
  return Guarded(
      [&] {
        FLOAT result = 0;
        Check(Live().get_ImpCheckResults(channel, index, &result));
        return result;
      },
      -1.0f);
}

bool DropChannels() {
  if (Wearable() || Wireless()) return true;
  return Guarded([] { return Check(Live().DropChannels()) >= 0; }, false);
}

bool SetEncoderModelType(int32_t encoderHandle, int32_t model) {
  if (Wearable()) return true;
  return Guarded([&] { return Check(Live().put_EncoderModelType(encoderHandle, model)) >= 0; }, false);
}

int32_t SetChannelSensorType(int32_t channel, int32_t type) {
  return Wearable() ? 1 : live::SetChannelSensorType(channel, type);
}

bool AlwaysTrue() { return true; }

// Keeps the existing control and reopens its connections with the stored open command. S_OK is
// required: another success code gives false before any channel is set up.
bool ReopenConnections() {
  if (Wearable()) return true;
  Check(Live().CloseConnections());
  LONG scanned = 0;
  LONG detected = 0;
  if (Check(Live().OpenConnections(Bridge().lastOpenCommand, 10000, &scanned, &detected)) != S_OK) return false;
  return Guarded([] { return Check(Live().AutoSetupChannels()) == S_OK; }, false);
}

int32_t SetSampleDelaySyncMode(int32_t mode) {
  // The wireless session answers 1 with nothing sent, the recorder 0. In live mode the delay
  // interface is optional, since CreateLiveControl ignores a failed query for it, so its absence
  // is raised as E_POINTER before the pointer is used.
  if (Wireless()) return 1;
  if (Wearable()) return 0;
  if (!Bridge().sampleDelay) throw _com_error(E_POINTER);
  return Check(Bridge().sampleDelay->put_SDASyncMode(mode));
}

int32_t GetEncoderModelType(int32_t encoderHandle) {
  if (Wearable()) return Bridge().Wearable().HasDevice(encoderHandle) ? kBridgeFamilyWearable : 0;
  LONG model = 0;
  Check(Live().get_EncoderModelType(encoderHandle, &model));
  return model;
}

bool OpenDevices(int32_t family) {
  BridgeState& state = Bridge();
  // Autodetection keeps the family stored before. An open for Zentr followed by one for
  // autodetection therefore still tries the wireless session below, until CloseDevices resets the
  // stored family to -1.
  if (family != kBridgeFamilyAutodetect) state.storedFamily = family;
  // Whatever control an earlier open made is no longer the one channels
  // connect through, until this open makes its own.
  state.liveHolder = 0;
  state.wearableMode = false;
  state.openFamily = family;
  // Every open looks for the wireless library, whichever family it is for.
  const bool wirelessPresent = CWirelessSession::ProbeWirelessLibrary();
  if (family == kBridgeFamilyWearable) {
    // The answer is true even when no recorder was found; GetDeviceCount turns the mode on once
    // one shows up.
    state.wearableMode = state.Wearable().Open(GetCurrentThreadId()) >= 1;
    return true;
  }
  // The tests run left to right, so no session object is made without the library. If the session
  // does not open, the same family is opened through the live control.
  if (state.storedFamily == kBridgeFamilyZentr && wirelessPresent && OpenWireless()) return true;
  return live::OpenDevices(family);
}

}  // namespace

// The stored family must be read before it is reset to -1, since it alone tells that the wearable
// manager has to be shut down; wearableMode can be false although the manager was opened.
void CloseDevices() {
  BridgeState& state = Bridge();
  if (state.storedFamily == kBridgeFamilyWearable) state.Wearable().ShutdownManager();
  state.storedFamily = -1;
  state.wearableMode = false;
  if (state.wireless) state.wireless->CloseWirelessSession();
  live::Close();
  // The index is held below both the recorded count and the array's size, so a count larger than
  // the array reads nothing past its end.
  for (int i = 0; i < state.deviceKindCount && i < static_cast<int>(state.deviceKinds.size()); ++i)
    if (state.deviceKinds[static_cast<size_t>(i)] == kBridgeBalanceKind && state.balance) state.balance->Destroy();
}

void FillDeviceEntries(DeviceFunctionTable& t) {
  t.OpenDevices = &OpenDevices;
  t.CloseDevices = &CloseDevices;
  t.ReopenDevices = &ReopenDevices;
  t.GetLiveVersion = &GetLiveVersion;
  t.GetDeviceCount = &GetDeviceCount;
  t.ListDevices = &ListDevices;
  t.IsWirelessSessionOpen = [] { return Wireless(); };
  t.AssignDeviceHandle = &AssignDeviceHandle;
  t.GetSensorStatus = &GetSensorStatus;
  t.GetProtocolType = &GetProtocolType;
  t.GetEncoderId = &GetEncoderId;
  t.GetBatteryLevel = &GetBatteryLevel;
  t.AutoSetupChannels = &AutoSetupChannels;
  t.StartChannels = &StartChannels;
  t.StopChannels = &StopChannels;
  t.ActivateChannel = &ActivateChannel;
  t.SetAutoZero = &SetAutoZero;
  t.GetSensorCode = &GetSensorCode;
  t.GetRawSensorId = &GetRawSensorId;
  t.SetChannelOffset = &SetChannelOffset;
  t.GetChannelOffset = &GetChannelOffset;
  t.SetImpedanceCheckType = &SetImpedanceCheckType;
  t.GetImpedanceCheckAge = &GetImpedanceCheckAge;
  t.GetImpedanceCheckResult = &GetImpedanceCheckResult;
  t.DropChannels = &DropChannels;
  t.SetEncoderModelType = &SetEncoderModelType;
  // Stays null, so callers must not call through it.
  t.Unused28 = nullptr;
  t.SetChannelSensorType = &SetChannelSensorType;
  t.AlwaysTrue = &AlwaysTrue;
  t.ReopenConnections = &ReopenConnections;
  t.SetSampleDelaySyncMode = &SetSampleDelaySyncMode;
  t.GetEncoderModelType = &GetEncoderModelType;
}

}  // namespace bridge
