/*
 * Runs the live COM control that the shared bridge state holds: opens and closes its connections,
 * copies its encoder and channel handles into the slot records, connects inputs and reads samples.
 * Calls reach it through Control(), which throws when there is none. An open creates the control
 * and registers the calling thread; FillEncoderInfo then fills the records, ConnectChannel works
 * from them and delivers a channel handle, and the reads take that handle. Some functions turn a
 * COM exception into an answer and others let it through, so a caller has to know which kind it
 * uses.
 */
#include "devices/bridge/LiveRouting.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/BstrT.h"
#include "devices/bridge/BridgeState.h"
#include "devices/bridge/ComCheck.h"
#include "devices/bridge/SensorCodes.h"
#include "win32/Dialog.h"
#include "win32/Thread.h"
#include "win32/UserConstants.h"

namespace bridge::live {

namespace {

constexpr LONG kPollingInterval = 10000;
constexpr LONG kAllNotifications = -1;
constexpr int32_t kCorvix3InternalCode = 13;
constexpr int kSyncPolls = 50;
constexpr int32_t kHolderMismatch = 111;
constexpr int kReadWaitPolls = 50;
// An encoder that has not yet sent its serial number is listed again, for
// at most this many passes 250 ms apart.
constexpr int kListPasses = 40;

// The family goes into the top four bits and 1 into the low end: family 2 gives 0x20000001. The
// shift is done unsigned because family 8 and above would overflow a signed value; from 16 on the
// upper bits are lost.
int32_t ForcedOpenCommand(int32_t family) { return static_cast<int32_t>((static_cast<uint32_t>(family) << 28) + 1); }

// The bridge's own texts are plain ASCII.
std::u16string Text(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Values of the sensor types the control does not know (22, 23) arrive as
// -0.85 to 0.85 and are delivered on a scale of 0 to 2.
float ScaleSwitchValue(float v) {
  // The ends are clamped; between them the scale is linear, so -0.85 maps to 0, 0 to 1 and 0.85 to
  // 2, the factor being 2 / 1.7.
  if (v <= -0.85f) return 0.0f;
  if (v >= 0.85f) return 2.0f;
  return (v + 0.85f) * 1.1764705f;
}

void Register() {
  Check(Control().RegisterClientThreadId(static_cast<LONG>(GetCurrentThreadId())));
  Check(Control().put_NotificationMask(kAllNotifications));
}

HRESULT OpenConnections(LONG command) {
  LONG scanned = 0;
  LONG detected = 0;
  return Check(Control().OpenConnections(command, kPollingInterval, &scanned, &detected));
}

// Opens with the family's protocol forced, or with autodetection.
HRESULT OpenFamily(int32_t family) {
  // A family of 0 or more is forced and its command stored for later reopening. A negative one
  // clears the forced protocol first and leaves the stored command alone.
  if (family > -1) {
    Bridge().lastOpenCommand = ForcedOpenCommand(family);
    return OpenConnections(Bridge().lastOpenCommand);
  }
  Check(Control().put_ForcedProtocol(0));
  return OpenConnections(1);
}

std::u16string SerialOf(LONG encoder) {
  BSTR serial = nullptr;
  Check(Control().get_SerialNumber(encoder, &serial));
  // Takes over the BSTR without copying it and frees it on return, after the text has been copied
  // out. A null serial becomes an empty string, which ListDevices takes as not yet sent.
  const _bstr_t owned(serial, false);
  return serial ? std::u16string(serial) : std::u16string();
}

void CopyName(char16_t* target, const std::u16string& name, int32_t size) {
  if (target == nullptr || size <= 0) return;
  // One place is kept for the terminator: a size of 8 takes at most 7 characters, and a longer
  // name is cut.
  const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::copy_n(name.begin(), n, target);
  target[n] = 0;
}

// Closes one connection and opens it again by name until an encoder with the wanted serial
// appears. The name has to be read before the close, while the handle still stands for the
// connection. With 401 attempts and 100 ms between them, a device that stays away blocks the
// caller for more than 40 seconds.
bool ReconnectByName(LONG encoderHandle, const char16_t* serial) {
  BSTR name = nullptr;
  if (Check(Control().get_ConnectionName(encoderHandle, &name)) != S_OK) return false;
  const _bstr_t connection(name, false);
  if (Check(Control().CloseConnection(encoderHandle)) != S_OK) return false;
  const std::u16string wanted = serial ? serial : u"";
  for (int attempt = 0; attempt < 401; ++attempt) {
    LONG opened = -1;
    // The result is not checked: after a failed attempt the search below still runs, and the loop
    // tries again.
    Control().OpenConnection(connection.copy(false), 1000, &opened);
    LONG h = -1;
    Check(Control().GetFirstEncoderHND(&h));
    for (; h != -1; Check(Control().GetNextEncoderHND(&h))) {
      BSTR text = nullptr;
      if (FAILED(Control().get_SerialNumber(h, &text))) continue;
      const _bstr_t owned(text, false);
      if (text && wanted == text) return true;
    }
    Sleep(100);
  }
  return false;
}

bool AssociateChannel(LONG h) {
  LONG encoder = -1;
  LONG index = -1;
  Check(Control().get_ChannelEncoderHND(h, &encoder));
  if (encoder == -1) return false;
  Check(Control().get_ChannelPhysicalIndex(h, &index));
  if (index == -1) return false;
  if (encoder >= 0 && encoder < kEncoderSlots && index >= 0 && index < kInputsPerSlot)
    Bridge().slots[static_cast<size_t>(encoder)].channelHandles[static_cast<size_t>(index)] = h;
  return true;
}

// Types 22 and 23 are the bridge's own: the control keeps its type and the
// bridge converts the values.
bool ControlTakesSensorType(const SensorCheck& check) {
  return check.internal || (check.sensorType != 22 && check.sensorType != 23);
}

// Whether the encoder has meanwhile reported a sensor type of its own for
// the channel: its status updates give each connected input the type the
// device reports, with that type's base unit, so a unit meant for the type
// just set no longer applies and is no fault of the connection.
bool DeviceTookOverSensorType(LONG h, const SensorCheck& check) {
  if (!ControlTakesSensorType(check)) return false;
  LONG now = 0;
  return Control().get_SensorType(h, &now) == S_OK && now != check.sensorType;
}

// One input of ConnectChannel; answers its result.
struct ConnectStep {
  // Kept by the caller of ConnectInput, so that after an exception the error box can tell how far
  // the input got.
  int retPoint = 0;
  std::u16string prepared;
};

// Input j of the channel whose number p[0] names.
int32_t ConnectInput(SlotRecord& slot, BridgeWord* p, int j, ConnectStep& step) {
  const auto number = static_cast<int32_t>(p[0]);
  // Only the ones place of the number counts here; the slot is chosen separately. Number 14 with j
  // = 2 gives (13 % 10) + 2 = 5.
  const int32_t input = (number - 1) % 10 + j;
  step.retPoint = 1;
  LONG h = slot.channelHandles[static_cast<size_t>(input)];
  // CreateLiveControl sets both numbers alike, and an open clears liveHolder alone. If the two
  // differ, the control left over is not one the last open made, and connecting through it is
  // refused.
  if (Bridge().liveHolder != Bridge().liveHolderCheck) {
    ShowError(u"gdwLiveQZR is not equal to gs_pQZR");
    return kHolderMismatch;
  }
  IQZRLive2& control = Control();
  bool added = false;
  // -1 marks an input without a channel. The new handle is stored at once, so connecting the input
  // again reuses the channel instead of adding a second.
  if (h == -1) {
    Check(control.AddChannel(slot.encoderHandle, input, &h));
    slot.channelHandles[static_cast<size_t>(input)] = h;
    added = true;
  }
  Check(control.put_ChannelActive(h, 1));
  if (j == 0) p[4] = h;
  if (added) Sleep(100);
  step.retPoint = 2;
  LONG reported = 0;
  Check(control.get_SensorID(h, &reported));
  const auto code = static_cast<int32_t>(p[3]);
  const SensorCheck check = CheckSensor(reported, code);
  if (check.result == SensorCheck::kUnconnected) {
    ShowError(Text("Sensor on channel ID " + std::to_string(h) + " is not connected").c_str());
    return 1;
  }
  if (check.result == SensorCheck::kWrongType) {
    ShowError(u"Wrong sensor type");
    return 2;
  }
  step.retPoint = 3;
  // The map entry is what makes ReadChannelSamples scale this channel's values; the control is not
  // told about such a type.
  if (ControlTakesSensorType(check))
    Check(control.put_SensorType(h, check.sensorType));
  else
    Bridge().channelSensorTypes.emplace(h, check.sensorType);
  if (Bridge().sampleDelay) Bridge().sampleDelay->put_Active(h, static_cast<LONG>(p[5]));
  step.retPoint = 4;
  if (code == kCorvix3InternalCode) {
    p[1] = 32;
  } else {
    FLOAT rate = 0;
    Check(control.get_NominalSampleRate(h, &rate));
    p[1] = static_cast<BridgeWord>(rate);
  }
  step.retPoint = 6;
  if (const auto unit = UnitTypeForSensorCode(code, slot.units)) {
    // Written before the call so that, if it fails, the error box names the unit and channel
    // instead of an unknown error.
    step.prepared = Text("Setting UnitType " + std::to_string(*unit) + " for channel " + std::to_string(number + j) + ". ");
    // The raw result is looked at before Check, since a refusal is forgiven when the device has
    // replaced the sensor type; any other failure is thrown here.
    if (const HRESULT set = control.put_UnitType(h, *unit); FAILED(set) && !DeviceTookOverSensorType(h, check)) Check(set);
  }
  step.retPoint = 7;
  if (slot.openedByName) Check(control.put_ForceSensor(h, 1));
  return 0;
}

}  // namespace

// The reference is good only until state.live is released, so it must not be kept across a create
// or a close.
IQZRLive2& Control() {
  if (!Bridge().live) throw _com_error(E_POINTER);
  return *Bridge().live;
}

void ShowError(const char16_t* text) { MessageBox(nullptr, text, u"Error", MB_OK | MB_ICONERROR); }

// A control left from an earlier open is released here, where the holder
// lets go of it, so that reopening the family does not leak one per open.
void CreateLiveControl() {
  static int32_t cellsMade = 0;
  BridgeState& state = Bridge();
  state.sampleDelay.Release();
  state.live.Release();
  CComPtr<IQZRLive2> created;
  const HRESULT hr =
      CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_ALL, IID_IQZRLive2, reinterpret_cast<void**>(&created));
  // Returns without throwing but with state.live empty; callers find out at their next Control()
  // call.
  if (hr == E_NOINTERFACE) return;
  Check(hr);
  state.live = created;
  state.liveHolder = state.liveHolderCheck = ++cellsMade;
  state.live->QueryInterface(IID_IQZRSampleDelayAdj, reinterpret_cast<void**>(&state.sampleDelay));
}

bool OpenDevices(int32_t family) {
  try {
    CreateLiveControl();
    Bridge().channelSensorTypes.clear();
    Check(Control().put_NotificationMask(0));
    if (OpenFamily(family) != S_OK) return false;
    Register();
    return true;
  } catch (const _com_error&) {
    return false;
  }
}

// The callers test the answer and catch nothing: a control that refuses
// the reconnection is a plain false, never an exception through the table.
bool ReopenDevices(int32_t family, int32_t encoderHandle, const char16_t* serial) {
  try {
    // Zentr reconnects the one encoder; other families close and reopen all connections. The
    // control stays the same, so the holder numbers are not changed.
    if (family == kBridgeFamilyZentr) return ReconnectByName(encoderHandle, serial);
    Check(Control().CloseConnections());
    Check(Control().put_ForcedProtocol(0));
    if (OpenFamily(family) != S_OK) return false;
    Register();
    return true;
  } catch (const _com_error&) {
    return false;
  }
}

void Close() {
  BridgeState& state = Bridge();
  if (!state.live) return;
  state.channelSensorTypes.clear();
  // The result is held back until both interfaces are released and the holder numbers cleared, so
  // a failed close still leaves no control behind when the exception is thrown.
  const HRESULT hr = state.live->CloseConnections();
  state.sampleDelay.Release();
  state.live.Release();
  state.liveHolder = state.liveHolderCheck = 0;
  Check(hr);
}

bool FillEncoderInfo(bool openedByName) {
  BridgeState& state = Bridge();
  if (state.encoderInfoReady) return true;
  try {
    LONG n = 0;
    Check(Control().get_EncoderCount(&n));
    if (n <= 0) return false;
    n = std::min<LONG>(n, kEncoderSlots);
    Check(Control().GetFirstEncoderHND(&state.slots[0].encoderHandle));
    for (LONG s = 1; s < n; ++s) Check(Control().GetNextEncoderHND(&state.slots[static_cast<size_t>(s)].encoderHandle));
    for (LONG s = 0; s < n; ++s) {
      SlotRecord& slot = state.slots[static_cast<size_t>(s)];
      Check(Control().get_SensorStatus(slot.encoderHandle, &slot.sensorStatus));
      Check(Control().get_EncoderChannelCount(slot.encoderHandle, &slot.channelCount));
      slot.openedByName = openedByName;
    }
    LONG h = -1;
    Check(Control().GetFirstChannelHND(&h));
    for (bool first = true; h != -1; first = false, Check(Control().GetNextChannelHND(&h))) {
      // One channel that cannot be placed ends the walk and fails the whole fill; the flag only
      // picks the message.
      if (AssociateChannel(h)) continue;
      ShowError(first ? u"Cannot associate channel (1)" : u"Cannot associate channel (2)");
      return false;
    }
    return true;
  } catch (const _com_error&) {
    ShowError(u"Unknown error in FillEncoderInfo");
    return false;
  }
}

void ListDevices(int32_t max, int32_t family, int32_t* matchCount, int32_t* otherCount, int32_t* matchIndexes,
                 char16_t** matchNames, int32_t nameSize, char16_t** otherNames) {
  LONG n = 0;
  // The count is taken once; the passes below ask again for serials and protocols alone, starting
  // both lists over each time. If a serial is still missing in the last pass, the caller gets what
  // that pass collected before it. max limits the encoders looked at, so neither list can grow
  // past it.
  Check(Control().get_EncoderCount(&n));
  for (int pass = 0; pass < kListPasses; ++pass) {
    *matchCount = 0;
    *otherCount = 0;
    bool complete = true;
    for (LONG i = 0; i < n && i < max; ++i) {
      const std::u16string serial = SerialOf(i);
      if (serial.empty()) {
        complete = false;
        break;
      }
      LONG protocol = 0;
      Check(Control().get_ProtocolType(i, &protocol));
      if (protocol == family) {
        CopyName(matchNames[*matchCount], serial, nameSize);
        matchIndexes[*matchCount] = *matchCount;
        ++*matchCount;
      } else {
        CopyName(otherNames[*otherCount], serial, nameSize);
        ++*otherCount;
      }
    }
    if (complete) return;
    Sleep(250);
  }
}

int32_t AssignDeviceHandle(const char16_t* serial, int32_t handle) {
  try {
    const _bstr_t text(serial);
    Check(Control().AssignEncoderHND(text.copy(false), handle));
    return 0;
  } catch (const _com_error&) {
    return 1;
  }
}

int32_t ConnectChannel(int slotIndex, BridgeWord* p) {
  // The balance platform has no live channel: the rate is a fixed 128 and the word in p[3] comes
  // back as the handle.
  if (slotIndex == kBridgeBalanceSlot) {
    p[1] = 128;
    p[4] = p[3];
    return 0;
  }
  if (slotIndex < 0 || slotIndex >= kEncoderSlots) return -1;
  SlotRecord& slot = Bridge().slots[static_cast<size_t>(slotIndex)];
  const auto number = static_cast<int32_t>(p[0]);
  // A Zentr channel whose number ends in 4 spans three inputs: number 14 connects inputs 3, 4 and
  // 5. A failure at a later input leaves the earlier ones connected.
  const int inputs = Bridge().openFamily == kBridgeFamilyZentr && number % 10 == 4 ? 3 : 1;
  ConnectStep step;
  try {
    // A channel number outside 1 to 100 names no input.
    if (number < 1 || (number - 1) % 10 + inputs > kInputsPerSlot) return -1;
    for (int j = 0; j < inputs; ++j)
      if (const int32_t result = ConnectInput(slot, p, j, step); result != 0) return result;
    return 0;
  } catch (const _com_error&) {
    std::u16string text = step.prepared.empty() ? u"Unknown error in ConnectChannel(). " : step.prepared;
    text += Text("retPoint=" + std::to_string(step.retPoint));
    ShowError(text.c_str());
    return -1;
  }
}

// Returns after about 5 seconds even when synchronisation never succeeded, so a return does not
// prove that it did.
void StartChannels() {
  Check(Control().StartChannels());
  for (int i = 0; i < kSyncPolls; ++i) {
    LONG state = 0;
    Check(Control().get_SyncState(&state));
    if (state == QZRAPI_SST_SUCCEEDED) return;
    Sleep(100);
  }
}

int32_t GetSamplesAvailable(int32_t channelHandle) {
  LONG n = 0;
  return Control().get_SamplesAvailable(channelHandle, &n) == S_OK ? n : 0;
}

int32_t ReadChannelSamples(int slotIndex, int32_t h, float* buffer, int32_t count) {
  // For a device opened by name the read waits until count samples are there, for up to 50 times
  // 15 ms, or until the encoder is no longer online. With 64 asked for and 40 ready it answers 0
  // and reads nothing. Other slots read at once and get as many as the control returns in n.
  const bool wait = slotIndex >= 0 && slotIndex < kSlotCount && Bridge().slots[static_cast<size_t>(slotIndex)].openedByName;
  LONG n = count;
  if (wait) {
    for (int i = 0; i < kReadWaitPolls; ++i) {
      if (Control().get_SamplesAvailable(h, &n) != S_OK) return 0;
      if (n >= count) break;
      LONG encoder = -1;
      LONG state = 0;
      Check(Control().get_ChannelEncoderHND(h, &encoder));
      Check(Control().get_EncoderState(encoder, &state));
      if (state != QZRAPI_ES_ONLINE) break;
      Sleep(15);
    }
    if (n < count || n == 0) return 0;
    // More samples than asked for may be waiting by now, so n is cut back to what the caller's
    // buffer was announced to hold.
    n = count;
  }
  LONG atEvent = 0;
  if (Control().ReadChannelData(h, buffer, &n, &atEvent) != S_OK) return 0;
  // Asked only so that a channel that went away fails the read.
  LONG sensor = 0;
  Check(Control().get_SensorID(h, &sensor));
  const auto mapped = Bridge().channelSensorTypes.find(h);
  if (mapped != Bridge().channelSensorTypes.end())
    std::transform(buffer, buffer + n, buffer, ScaleSwitchValue);
  return n;
}

namespace {

// Reads raw samples of a live channel: how many came, or -1 when refused.
int32_t ReadRaw(int32_t h, float* raw, int32_t wanted) {
  LONG n = wanted;
  LONG atEvent = 0;
  // -1 keeps a refused read apart from one that brought 0 samples.
  return Control().ReadChannelData(h, raw, &n, &atEvent) == S_OK ? n : -1;
}

int32_t RawAvailable(int32_t h) {
  LONG n = 0;
  return Control().get_SamplesAvailable(h, &n) == S_OK ? n : 0;
}

}  // namespace

int32_t GetSamplesAvailableRated(int32_t channelNumber, int32_t h) {
  return Bridge().corvix3.Available(channelNumber, RawAvailable(h));
}

int32_t ReadChannelSamplesRated(int32_t channelNumber, int32_t h, float* buffer, int32_t count) {
  return Bridge().corvix3.Read(channelNumber, buffer, count,
                               [h](float* raw, int32_t wanted) { return ReadRaw(h, raw, wanted); });
}

int32_t GetWirelessSamplesAvailable(int32_t channelNumber, int32_t h) {
  return Bridge().zentr.Available(channelNumber, h, RawAvailable);
}

int32_t ReadWirelessSamples(int32_t channelNumber, int32_t h, float* buffer, int32_t count) {
  return Bridge().zentr.Read(channelNumber, h, buffer, count, ReadRaw);
}

int32_t GetSensorCode(int32_t channelHandle) {
  LONG type = 0;
  Check(Control().get_SensorID(channelHandle, &type));
  return MapSensorTypeToCode(type);
}

int32_t SetChannelSensorType(int32_t channelHandle, int32_t sensorType) {
  // The unit is derived from the type and applies to it, so the type is set first.
  Check(Control().put_SensorType(channelHandle, sensorType));
  return Check(Control().put_UnitType(channelHandle, UnitTypeForSensorType(sensorType)));
}

}  // namespace bridge::live
