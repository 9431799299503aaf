/*
 * Runs the wearable recorders through the ORVO library for a caller that names them by slot and
 * channel handle. A scan fills a shared list, a slot is bound to a recorder, and connecting a
 * channel yields the handle that reads later resolve to an input. The poll thread works on the
 * list under listLock_ and the library's connection callback under eventLock_; code that needs
 * both takes listLock_ first. The download entries work beside this with a recorder number and a
 * lock of their own, and need a link opened before sessions can be counted, described or fetched.
 */
#include "devices/bridge/CWearableManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "devices/bridge/BridgeState.h"
#include "devices/bridge/SensorCodes.h"
#include "devices/live/IQZRLive.h"
#include "win32/CodePage.h"
#include "win32/FileApi.h"
#include "win32/KnownFolders.h"
#include "win32/Message.h"
#include "win32/Profile.h"
#include "win32/Thread.h"

namespace bridge {

namespace {

constexpr int32_t kWearableRate = 2048;
constexpr LPARAM kRecorderGone = -1;
// Must stay in step with the two-element arrays in Device and in SamplesAvailable, which are
// indexed by input number.
constexpr int32_t kWearableInputs = 2;
constexpr LPARAM kRecorderBack = 2;
constexpr DWORD kPollPeriodMs = 1000;
// The recorder's own refusal of a streaming connection, which the caller
// tells apart from a link that failed.
constexpr uint32_t kRecorderRefusedConnection = 13;

// Both the error class and the low 16 bits must match, so a code 13 of another class still counts
// as a failed link. AssignDeviceHandle turns the difference into its answers 2 and 4.
bool IsConnectionRefusedByDevice(ORVO_STATUS status) {
  return OrvoErrorClass(status) == ORVO_CLASS_DEVICE_ERROR && (status & 0xFFFF) == kRecorderRefusedConnection;
}

std::u16string SettingsPath() {
  char16_t folder[MAX_PATH] = {};
  SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
  return std::u16string(folder) + u"\\Veltrane\\Aurelon\\orvo_setup.tmp";
}

std::u16string Decimal(int64_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// A recorder's text field: bytes of the system's code page up to the first
// zero or the field's end.
std::u16string Widen(const char* text, size_t size) {
  return win32::FromCodePage(std::string_view(text, strnlen(text, size)), CP_THREAD_ACP);
}

// Cuts the text to size - 1 characters so that the terminating zero fits: a size of 10 keeps at
// most 9. A null target or a size of zero or less writes nothing.
void CopyBoundedString(char16_t* target, const std::u16string& text, int32_t size) {
  if (target == nullptr || size <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy_n(text.begin(), n, target);
  target[n] = 0;
}

int32_t OwnOrNone(int32_t sensor) { return sensor == 0 ? 255 : sensor; }
bool IsOwnSensor(int32_t sensor) { return sensor == ORVO_SENSOR_OWN_A || sensor == ORVO_SENSOR_OWN_B; }

// The main program's record of a stored session.
void ConvertSessionHeader(const OrvoSessionHeader& header, WearableSessionRecord& out) {
  // The flag does not come from the header: StoredSessionInfo puts it into the record beforehand,
  // so it is saved across the reset of the record.
  const uint8_t flagged = out.flagged;
  out = WearableSessionRecord{};
  out.flagged = flagged;
  out.headerWord16 = header.Word(16);
  const int32_t divisor = header.Word(0);
  const float seconds = divisor != 0 ? static_cast<float>(header.Word(4)) / static_cast<float>(divisor) : 0.0f;
  // Rounds down to a sixteenth of a second. With 5000 in word 4 and 2048 in word 0 the quotient is
  // about 2.4414, times 16 is 39.06, and 39 / 16 gives 2.4375. A zero divisor gives 0 seconds.
  out.durationSeconds = std::floor(seconds * 16.0f) / 16.0f;
  out.headerWord12 = header.Word(12);
  out.noTime = header.Word(200) == 0 ? 1 : 0;
  const int32_t a = header.Word(20);
  const int32_t b = header.Word(24);
  // Bit 0 stands for the first input and bit 1 for the second, so an own sensor on the second
  // input alone gives 2.
  out.ownSensorBits = static_cast<uint16_t>((IsOwnSensor(a) ? 1 : 0) | (IsOwnSensor(b) ? 2 : 0));
  out.sensorA = OwnOrNone(a);
  out.sensorB = OwnOrNone(b);
  out.headerWord168 = header.Word(168);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
  out.headerByte172 = bytes[172];
  // Without a time the three words keep the values the reset gave them.
  if (out.noTime == 0)
    for (int i = 0; i < 3; ++i) out.timeWords[i] = header.Word(200 + 4 * static_cast<size_t>(i));
  CopyBoundedString(out.text173, Widen(header.serialNumber, 20), 10);
  CopyBoundedString(out.text36, Widen(header.patientId, 64), 32);
}

}  // namespace

// A std::thread that is still joinable when destroyed ends the process, so the poll thread has to
// be joined here even if the caller never shut the manager down.
CWearableManager::~CWearableManager() { ShutdownManager(); }

// May be called again while running: InitManager then does nothing, and the old list is closed and
// emptied before the new scan, so channel handles from an earlier Open are no longer valid. The
// thread id is stored before the scan because connection events are posted to it as soon as
// recorders are listed.
int32_t CWearableManager::Open(DWORD clientThread) {
  InitManager();
  clientThread_ = clientThread;
  RemoveAllDevices();
  return ScanDevices();
}

void CWearableManager::InitManager() {
  if (started_) return;
  ORVO_Init();
  ORVO_SetCallBack(&CWearableManager::OnWearableEvent, this);
  // Has to be cleared before the thread starts; left set by an earlier shutdown, it would end
  // PollLoop at once and keep OnWearableEvent silent.
  stopping_ = false;
  settingsPath_ = SettingsPath();
  pollThread_ = std::thread(&CWearableManager::PollLoop, this);
  started_ = true;
}

int32_t CWearableManager::ScanDevices() {
  ORVO_ResumeScan();
  ORVO_PauseScan();
  int32_t count = 0;
  if (!Ok(ORVO_GetAvailableDevicesCount(&count))) count = 0;
  std::lock_guard guard(listLock_);
  for (int32_t i = 0; i < count; ++i) {
    auto device = std::make_unique<Device>();
    device->number = static_cast<ORVO_DEVICE>(i);
    // Until Bind changes it, the recorder with library number i serves slot i.
    device->handle = i;
    if (!Ok(ORVO_GetDeviceInfo(static_cast<ORVO_DEVICE>(i), &device->info))) continue;
    // The callback indexes the list under this lock, and push_back may move the list's storage.
    std::lock_guard events(eventLock_);
    devices_.push_back(std::move(device));
  }
  return count;
}

// The order matters: the flag lets the poll loop end and mutes the connection callback, the join
// makes sure no reopen is under way, and the recorders are closed while the library still runs.
// The settings flag is reset even when nothing was started, so the next run may read the file
// again.
void CWearableManager::ShutdownManager() {
  settingsRewritten_ = false;
  if (!started_) return;
  stopping_ = true;
  if (pollThread_.joinable()) pollThread_.join();
  RemoveAllDevices();
  ORVO_End();
  started_ = false;
}

void CWearableManager::RemoveAllDevices() {
  std::lock_guard guard(listLock_);
  for (auto& device : devices_) {
    // Cleared before the close so that a disconnect event raised by it finds a recorder that is
    // not streaming and posts no message to the client.
    device->state = 0;
    CloseDevice(*device);
  }
  // Taken only after the closes, which can raise events whose callback waits for this lock.
  std::lock_guard events(eventLock_);
  devices_.clear();
  channelMap_.clear();
  nextChannelHandle_ = 0;
}

CWearableManager::Device* CWearableManager::DeviceOf(int32_t slot) {
  for (auto& device : devices_)
    if (device->handle == slot) return device.get();
  return nullptr;
}

const CWearableManager::Device* CWearableManager::DeviceOf(int32_t slot) const {
  return const_cast<CWearableManager*>(this)->DeviceOf(slot);
}

CWearableManager::Device* CWearableManager::DeviceBySerial(const char16_t* serial) {
  const std::u16string wanted = serial ? serial : u"";
  for (auto& device : devices_)
    if (Widen(device->info.serialNumber, sizeof device->info.serialNumber) == wanted) return device.get();
  return nullptr;
}

// Keeps a slot on one recorder at most. The previous holder drops to -1, which takes it out of
// flushes, pauses and connection events until it is bound again.
void CWearableManager::Bind(Device& device, int32_t slot) {
  for (auto& other : devices_)
    if (other->handle == slot) other->handle = -1;
  device.handle = slot;
}

// Opens the recorder unless it is marked open, and leaves it stopped with an empty buffer. The
// stop and flush also run after a failed open, so a failure costs about 400 ms of waiting before
// the caller can retry.
bool CWearableManager::OpenDeviceOnce(Device& device) {
  if (device.opened) return true;
  std::lock_guard guard(device.openLock);
  const bool ok = Ok(ORVO_DeviceOpen(device.number));
  if (ok) {
    Sleep(200);
    ORVO_DeviceEnableHeartBeat(device.number, true);
    device.opened = true;
  }
  StopStreaming(device);
  ORVO_DeviceFlush(device.number);
  return ok;
}

// Opens the connection first and starts streaming only if that worked. The flush at the end drops
// what arrived during the last wait, so reading begins with fresh samples.
ORVO_STATUS CWearableManager::StartStreaming(Device& device) {
  Sleep(200);
  // Computerized, raw EMG, no notch, no band-pass, no harmonics.
  const OrvoConnectionConfig config{};
  const ORVO_STATUS status = ORVO_DeviceOpenConnectionEx(device.number, &config);
  Sleep(200);
  if (!Ok(status)) return status;
  ORVO_DeviceStartStreaming(device.number);
  Sleep(200);
  ORVO_DeviceFlush(device.number);
  return 0;
}

// Takes no lock itself: OpenDeviceOnce and CloseDevice call it with openLock held, and std::mutex
// cannot be locked twice by one thread.
void CWearableManager::StopStreaming(Device& device) {
  Sleep(200);
  ORVO_DeviceStopStreaming(device.number);
  Sleep(200);
  ORVO_DeviceCloseConnection(device.number);
}

// Leaves the state to the caller, which sets it according to why the recorder closes. Dropping the
// pending flag keeps the poll thread from reopening a recorder that was closed on purpose.
void CWearableManager::CloseDevice(Device& device) {
  std::lock_guard guard(device.openLock);
  StopStreaming(device);
  ORVO_DeviceClose(device.number);
  device.opened = false;
  device.reconnectPending = false;
}

// Opens (with one retry after a second) and starts streaming.
bool CWearableManager::OpenSequence(Device& device) {
  if (!OpenDeviceOnce(device)) {
    Sleep(1000);
    if (!OpenDeviceOnce(device)) return false;
  }
  return Ok(StartStreaming(device));
}

// Answers 0 on success, 1 for an unknown serial, 3 when the recorder does not open, 2 when it
// refuses the connection and 4 when the connection fails otherwise. The slot binding is made first
// and stays in place after a failure, but the settings file is written only on success.
int32_t CWearableManager::AssignDeviceHandle(const char16_t* serial, int32_t handle) {
  Device* device = DeviceBySerial(serial);
  if (device == nullptr) return 1;
  Bind(*device, handle);
  // With several recorders listed, the first assignment only selects one (0 to 1) and a second
  // assignment of the same recorder opens it. A sole recorder is opened at once, and one in state
  // 2 is not opened again.
  const bool open = device->state == 1 || (device->state == 0 && devices_.size() == 1);
  // A recorder that was selected before stays selected when it fails to
  // open; one selected only now goes back.
  const int stateOnFailure = device->state;
  if (device->state == 0) device->state = 1;
  if (open) {
    if (!OpenDeviceOnce(*device) && (Sleep(1000), !OpenDeviceOnce(*device))) {
      device->state = stateOnFailure;
      return 3;
    }
    const ORVO_STATUS streaming = StartStreaming(*device);
    if (!Ok(streaming)) {
      CloseDevice(*device);
      device->state = stateOnFailure;
      return IsConnectionRefusedByDevice(streaming) ? 2 : 4;
    }
    device->state = 2;
  }
  RememberAssignment(*device, serial, handle);
  return 0;
}

// The first assignment of a run starts the settings file afresh.
void CWearableManager::RememberAssignment(const Device& device, const char16_t* serial, int32_t handle) {
  if (!settingsRewritten_) {
    DeleteFile(settingsPath_.c_str());
    settingsRewritten_ = true;
  }
  // The order is the recorder's position in the list: assigning the third one to slot 1 writes
  // section "1" with its serial and an order of 2.
  int64_t order = 0;
  for (const auto& other : devices_) {
    if (other.get() == &device) break;
    ++order;
  }
  const std::u16string section = Decimal(handle);
  WritePrivateProfileString(section.c_str(), u"Serial", serial, settingsPath_.c_str());
  WritePrivateProfileString(section.c_str(), u"Order", Decimal(order).c_str(), settingsPath_.c_str());
}

int32_t CWearableManager::BindFromSettings(int32_t slot) {
  // Once this run has made an assignment of its own, the file reflects that and no longer
  // overrides the bindings.
  if (settingsRewritten_) return 0;
  char16_t serial[32] = {};
  GetPrivateProfileString(Decimal(slot).c_str(), u"Serial", u"", serial, 32, settingsPath_.c_str());
  Device* device = DeviceBySerial(serial);
  if (device == nullptr) return 1;
  Bind(*device, slot);
  return 2;
}

// Fills two lists in one pass, and max bounds their sum: with max 4, three matches leave room for
// one other. Each name buffer must hold nameSize characters, the terminator included.
void CWearableManager::ListDevices(int32_t max, int32_t* matchCount, int32_t* otherCount, int32_t* matchIndexes,
                                   char16_t** matchNames, int32_t nameSize, char16_t** otherNames) const {
  *matchCount = 0;
  *otherCount = 0;
  for (const auto& device : devices_) {
    if (*matchCount + *otherCount >= max) break;
    const std::u16string serial = Widen(device->info.serialNumber, sizeof device->info.serialNumber);
    // The bridge takes the byte at offset 64, the product type, for "online".
    if (device->info.productType == 1) {
      CopyBoundedString(matchNames[*matchCount], serial, nameSize);
      matchIndexes[*matchCount] = *matchCount;
      ++*matchCount;
    } else {
      CopyBoundedString(otherNames[*otherCount], serial, nameSize);
      ++*otherCount;
    }
  }
}

// Opens the slot's recorder if needed, gives the channel a new handle and enables the input.
// Answers -1 without a usable recorder, 1 for an input out of range or one that could not be
// enabled, and 0 otherwise; p[1] and p[4] receive the rate and the handle.
int32_t CWearableManager::ConnectChannel(int32_t slot, BridgeWord* p) {
  Device* device = DeviceOf(slot);
  if (device == nullptr) return -1;
  if (!device->opened) {
    if (!OpenSequence(*device)) {
      CloseDevice(*device);
      device->state = 0;
      return -1;
    }
    device->state = 2;
  }
  // Recorders that are not streaming by now are closed and deselected. Each close waits at least
  // 400 ms in StopStreaming, so the call grows longer with the number of idle recorders.
  for (auto& other : devices_) {
    if (other->state == 2) continue;
    other->state = 0;
    CloseDevice(*other);
  }
  // Only the last decimal digit selects the input: 1 and 11 give input 0, 2 and 12 give input 1,
  // and 3 gives 2, which is rejected.
  const auto index = static_cast<int32_t>((p[0] - 1) % 10);
  if (index < 0 || index >= kWearableInputs) return 1;
  // Handles are not reused until the list is reset, so connecting the same input twice yields two
  // handles that both lead to it.
  const int32_t handle = nextChannelHandle_++;
  channelMap_[handle] = {slot, index};
  device->channelHandles[index] = handle;
  const bool enabled = Ok(ORVO_DeviceEnableChannel(device->number, static_cast<uint32_t>(index), true));
  p[1] = kWearableRate;
  p[4] = handle;
  return enabled ? 0 : 1;
}

int32_t CWearableManager::SamplesAvailable(int32_t slot, int32_t channelHandle) {
  Device* device = DeviceOf(slot);
  const auto mapped = channelMap_.find(channelHandle);
  if (device == nullptr || mapped == channelMap_.end()) return 0;
  uint8_t state = 0;
  uint32_t counts[2] = {};
  if (!Ok(ORVO_DeviceAvailableSamples(device->number, &state, counts))) return 0;
  // The index is always 0 or 1 here, because ConnectChannel checks it before storing it in the
  // map.
  return static_cast<int32_t>(counts[mapped->second.second]);
}

// All or nothing: with 159 samples waiting, a request for 160 answers 0 and leaves them in the
// library for a later call.
int32_t CWearableManager::ReadSamples(int32_t slot, int32_t channelHandle, float* buffer, int32_t count) {
  if (count <= 0 || SamplesAvailable(slot, channelHandle) < count) return 0;
  // Neither lookup can fail at this point: SamplesAvailable answers 0 for an unknown slot or
  // handle, and count is above 0.
  Device* device = DeviceOf(slot);
  const int32_t index = channelMap_[channelHandle].second;
  // Passes the wanted number in and takes the delivered number back, hence the comparison after
  // the call.
  auto copied = static_cast<uint32_t>(count);
  if (!Ok(ORVO_DeviceChannelData(device->number, static_cast<uint32_t>(index), &copied, buffer))) return 0;
  if (copied != static_cast<uint32_t>(count)) return 0;
  device->sampleCounters[index] += count;
  return count;
}

int32_t CWearableManager::SensorMask(int32_t slot) {
  Device* device = DeviceOf(slot);
  if (device == nullptr) return -1;
  int32_t mask = 0;
  for (uint32_t i = 0; i < kWearableInputs; ++i) {
    OrvoChannelStatus status{};
    // One unreadable input makes the whole answer 0, even if the input before it had a sensor.
    if (!Ok(ORVO_DeviceGetChannelStatus(device->number, i, &status, true))) return 0;
    if (status.sensorConnected) mask |= 1 << i;
  }
  return mask;
}

int32_t CWearableManager::SensorCode(int32_t channel) {
  // A channel without a handle in the map is read as two inputs per slot, so 3 means slot 1, input
  // 1. A connected handle takes precedence over this reading.
  int32_t slot = channel / 2;
  int32_t index = channel % 2;
  if (const auto mapped = channelMap_.find(channel); mapped != channelMap_.end()) {
    slot = mapped->second.first;
    index = mapped->second.second;
  }
  Device* device = DeviceOf(slot);
  if (device == nullptr) return kSensorCodeNone;
  // An input whose status cannot be read or that has nothing plugged in is
  // as unknown to the main program as another maker's sensor: the codes
  // below 254 name sensors of other families (0 is an EMG sensor).
  OrvoChannelStatus status{};
  const bool read = Ok(ORVO_DeviceGetChannelStatus(device->number, static_cast<uint32_t>(index), &status, true));
  return read && status.sensorConnected && IsOwnSensor(status.sensorId) ? status.sensorId : kSensorCodeUnknown;
}

float CWearableManager::Battery(int32_t slot) {
  Device* device = DeviceOf(slot);
  if (device == nullptr) return 0;
  OrvoBatteryStatus battery{};
  return Ok(ORVO_DeviceGetBatteryStatus(device->number, &battery)) ? battery.stateOfCharge : -1.0f;
}

void CWearableManager::FlushBound(bool clearCounters) {
  for (auto& device : devices_) {
    if (device->handle < 0) continue;
    ORVO_DeviceFlush(device->number);
    if (clearCounters) device->sampleCounters[0] = device->sampleCounters[1] = 0;
  }
}

// The slot only has to name a recorder; the commands act on every bound one. Command 2 leaves the
// buffers alone, while an unknown command still flushes them. Only command 0 sets the sample
// counters back to zero.
int32_t CWearableManager::ControlAcquisition(int32_t slot, int32_t command) {
  if (DeviceOf(slot) == nullptr) return -1;
  switch (command) {
    case 0:
      FlushBound(true);
      break;
    case 1:
      for (auto& device : devices_)
        if (device->handle >= 0) ORVO_DevicePauseSession(device->number);
      FlushBound(false);
      break;
    case 2:
      return 0;
    default:
      break;
  }
  FlushBound(false);
  return 0;
}

// Called by the library with its own recorder number, which is used as the position in the list; a
// number beyond the list is ignored. Events are also dropped during shutdown and for recorders
// without a slot.
void CWearableManager::OnWearableEvent(ORVO_DEVICE number, int32_t event, intptr_t value, void* user) {
  auto* self = static_cast<CWearableManager*>(user);
  if (self->stopping_) return;
  std::lock_guard guard(self->eventLock_);
  if (event != ORVO_EVENT_CONNECTION || number >= self->devices_.size()) return;
  Device& device = *self->devices_[number];
  if (device.handle < 0) return;
  if (value == 0) {
    ORVO_DeviceClose(device.number);
    if (device.state != 2) return;
    PostThreadMessage(self->clientThread_, QZRAPI_WM_ON_ENCODER_STATE_CHANGE, static_cast<WPARAM>(device.handle),
                      kRecorderGone);
    // OpenDeviceOnce returns early for a recorder marked open, so the mark has to go for the
    // reopen to reach the library.
    device.opened = false;
    device.reconnectPending = true;
  } else if (value == 1 && device.reconnectPending && device.state == 2) {
    device.opened = false;
    device.reconnectPending = false;
    PostThreadMessage(self->clientThread_, QZRAPI_WM_ON_ENCODER_STATE_CHANGE, static_cast<WPARAM>(device.handle),
                      kRecorderBack);
  }
}

// Reopens and restarts every recorder whose link went while it streamed;
// the other bound recorders restart from empty buffers with it.
void CWearableManager::PollLoop() {
  while (!stopping_) {
    {
      // The inner block releases the lock before the wait; held through it, the lock would block
      // scans and resets for a second at a time.
      std::lock_guard guard(listLock_);
      for (auto& device : devices_) {
        if (!device->reconnectPending) continue;
        if (OpenDeviceOnce(*device) && device->state == 2) {
          StopStreaming(*device);
          StartStreaming(*device);
        }
        device->opened = false;
        device->reconnectPending = false;
        FlushBound(true);
      }
    }
    // Waits in steps of 50 ms so that the join in ShutdownManager is not held up for the whole
    // period.
    for (DWORD waited = 0; waited < kPollPeriodMs && !stopping_; waited += 50) Sleep(50);
  }
}

// ---- Download dialogs -------------------------------------------------------

int32_t CWearableManager::InitLink() {
  downloadDevice_ = -1;
  return static_cast<int32_t>(ORVO_Init());
}

// The link is closed first because closing it still calls into the library.
void CWearableManager::EndLink() {
  CloseForDownload();
  ORVO_End();
  downloadDevice_ = -1;
}

int32_t CWearableManager::ScanLink() {
  ORVO_ResumeScan();
  ORVO_PauseScan();
  int32_t count = 0;
  return Ok(ORVO_GetAvailableDevicesCount(&count)) ? count : 0;
}

// Answers the part of the connection name that follows the marker, cut to size - 1 characters, or
// -1 when the marker is missing. Text in front of the marker is dropped as well.
int32_t CWearableManager::DeviceName(int32_t index, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return -1;
  OrvoConnectionInfo info{};
  ORVO_GetDeviceConnectionInfo(static_cast<ORVO_DEVICE>(index), &info);
  // Guarantees an end for strstr even if the field came back filled to its last byte.
  info.name[sizeof info.name - 1] = 0;
  const char* prefix = std::strstr(info.name, "Tessaly_");
  if (prefix == nullptr) return -1;
  const char* name = prefix + std::strlen("Tessaly_");
  const size_t n = std::min(std::strlen(name), static_cast<size_t>(size - 1));
  std::memcpy(buffer, name, n);
  buffer[n] = 0;
  return 0;
}

// Answers the index itself, so 0 is a success. If the connection fails, the recorder is closed
// again and the number goes back to -1, which makes the session entries refuse to work.
int32_t CWearableManager::OpenForDownload(int32_t index) {
  if (!Ok(ORVO_DeviceOpen(static_cast<ORVO_DEVICE>(index)))) return -1;
  downloadDevice_ = index;
  if (!Ok(ORVO_DeviceOpenConnection(static_cast<ORVO_DEVICE>(index), 0, 0, 0))) {
    ORVO_DeviceClose(static_cast<ORVO_DEVICE>(index));
    downloadDevice_ = -1;
    return -1;
  }
  return index;
}

int32_t CWearableManager::CloseForDownload() {
  if (downloadDevice_ < 0) return -1;
  const auto device = static_cast<ORVO_DEVICE>(downloadDevice_);
  ORVO_DeviceCloseConnection(device);
  ORVO_DeviceClose(device);
  downloadDevice_ = -1;
  // Taken after the library calls, so a download event raised during them can still get the lock.
  // With the window cleared, later events are dropped and a new download needs SetDownloadNotify
  // again.
  std::lock_guard guard(downloadLock_);
  notifyWindow_ = nullptr;
  downloadRunning_ = false;
  downloadFile_.clear();
  return 0;
}

int32_t CWearableManager::StoredSessionCount() {
  uint16_t count = 0;
  if (downloadDevice_ < 0 ||
      !Ok(ORVO_DeviceGetStoredSessionCount(static_cast<ORVO_DEVICE>(downloadDevice_), &count)))
    return -1;
  return static_cast<int32_t>(count);
}

int32_t CWearableManager::StoredSessionInfo(int32_t index, WearableSessionRecord* out) {
  OrvoStoredSessionInfo info{};
  if (downloadDevice_ < 0 || out == nullptr ||
      !Ok(ORVO_DeviceGetStoredSessionInfo(static_cast<ORVO_DEVICE>(downloadDevice_),
                                                index, &info)))
    return -1;
  // Set before the conversion, which keeps this field and resets the rest.
  out->flagged = info.deleted != 0 ? 1 : 0;
  ConvertSessionHeader(info.header, *out);
  return 0;
}

// Needs a link from OpenForDownload and a window from SetDownloadNotify. A return of 0 means the
// download has started; its progress and end arrive as window messages.
int32_t CWearableManager::Download(int32_t index, int32_t value, const char16_t* file) {
  if (downloadDevice_ < 0 || notifyWindow_ == nullptr || file == nullptr) return -1;
  downloadFile_ = file;
  // The recorder numbers its stored sessions in 16 bits.
  const auto session = static_cast<uint16_t>(index);
  if (!Ok(ORVO_DeviceDownloadStoredSession(static_cast<ORVO_DEVICE>(downloadDevice_), session, value, file))) return -1;
  downloadRunning_ = true;
  return 0;
}

int32_t CWearableManager::SetDownloadNotify(HWND window, UINT baseMessage, WPARAM tag) {
  if (downloadDevice_ < 0) return -1;
  {
    // The target is stored before the callback is registered, and the lock is released by then, so
    // an event raised at once finds the window and does not block.
    std::lock_guard guard(downloadLock_);
    notifyWindow_ = window;
    notifyBase_ = baseMessage;
    notifyTag_ = tag;
  }
  ORVO_DeviceDownloadSetCallback(static_cast<ORVO_DEVICE>(downloadDevice_), &CWearableManager::OnDownloadEvent,
                                       this);
  return 0;
}

void CWearableManager::OnDownloadEvent(int32_t type, float value, void* user) {
  auto* self = static_cast<CWearableManager*>(user);
  std::lock_guard guard(self->downloadLock_);
  if (self->notifyWindow_ == nullptr) return;
  // Type 3 carries the progress; 1, 0 and 2 follow the base message.
  const UINT offsets[] = {2, 1, 3};
  if (type == ORVO_DOWNLOAD_PROGRESS)
    PostMessage(self->notifyWindow_, self->notifyBase_, self->notifyTag_, static_cast<LPARAM>(value));
  else if (type >= 0 && type <= 2)
    PostMessage(self->notifyWindow_, self->notifyBase_ + offsets[type], self->notifyTag_, 0);
}

void CWearableManager::CancelDownload() {
  std::lock_guard guard(downloadLock_);
  if (downloadDevice_ >= 0) ORVO_DeviceDownloadStoredSessionEnd(static_cast<ORVO_DEVICE>(downloadDevice_));
}

// Leaves the record untouched when the file cannot be read. On success its flagged field keeps
// what the caller had put there, since a file header does not supply it.
void CWearableManager::SessionFileInfo(const char16_t* file, WearableSessionRecord* out) {
  if (file == nullptr || out == nullptr) return;
  std::u16string name(file);
  name.resize(std::min<size_t>(name.size(), 259));
  OrvoSessionHeader header{};
  if (Ok(ORVO_GetSessionFileInfo(name.c_str(), &header))) ConvertSessionHeader(header, *out);
}

bool CWearableManager::Export(const char16_t* sessionFile, const char16_t* recording, int32_t option,
                              WearableExportProgress progress, void* user, int32_t sensorCodeA, int32_t sensorCodeB,
                              int32_t* exported) {
  uint32_t count = 0;
  // The option crosses the library's interface as a byte.
  const bool byteOption = static_cast<uint8_t>(option) != 0;
  const bool ok = Ok(ORVO_ExportRecordedSession(sessionFile, recording, byteOption, &count, progress, user,
                                                     sensorCodeA, sensorCodeB));
  // Written on failure too, so the caller must go by the return value and not by the count.
  if (exported) *exported = static_cast<int32_t>(count);
  return ok;
}

// A recorder without a slot counts as offline, whatever its product type.
bool CWearableManager::IsOnline(const char16_t* deviceName) const {
  const std::u16string wanted = deviceName ? deviceName : u"";
  for (const auto& device : devices_)
    if (device->handle >= 0 && Widen(device->info.serialNumber, sizeof device->info.serialNumber) == wanted)
      return device->info.productType == 1;
  return false;
}

}  // namespace bridge
