#include "devices/bridge/CWirelessSession.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "win32/Time.h"

namespace bridge {

namespace {

constexpr int32_t kTemperatureCode = 7;
constexpr int32_t kFahrenheit = 1;
constexpr int32_t kCelsius = 0;
constexpr int32_t kThreeAxisBlock = 16;
constexpr int32_t kAxisValuesPerBlock = 5;
// The list shows the first 20 characters of a sensor's serial number.
constexpr size_t kListedSerialLength = 20;

int32_t KindOf(int32_t channelNumber) { return channelNumber % 10; }

}  // namespace

CWirelessSession::~CWirelessSession() { CloseWirelessSession(); }

bool CWirelessSession::ProbeWirelessLibrary() { return CLibrary(kWireluxLibrary).IsLoaded(); }

bool CWirelessSession::Bind() {
  if (library_.IsLoaded()) return true;
  library_ = CLibrary(kWireluxLibrary);
  bool all = library_.IsLoaded();
#define WIRELUX_FUNCTION(name, ordinal) all = library_.Bind(name, static_cast<WORD>(ordinal)) && all;
#include "devices/bridge/WireluxFunctions.inc"
#undef WIRELUX_FUNCTION
  if (!all) library_.Free();
  return all;
}

bool CWirelessSession::OpenWirelessSession(DWORD clientThread) {
  if (!Bind()) return false;
  QZR_NG_Init();
  ZentrDeviceRecord* records = nullptr;
  uint32_t count = 0;
  QZR_NG_EnumDevices(&records, &count);
  int32_t radios = 0;
  for (uint32_t i = 0; records != nullptr && i < count; ++i)
    if (records[i].kind == kZentrKindSensor && records[i].linkType == kZentrLinkBluetoothLE) ++radios;
  if (records) QZR_NG_EnumDevicesRelease(records);
  if (radios == 0) {
    QZR_NG_Release();
    return false;
  }
  const QZR_NG_HANDLE scanner = QZR_NG_BLEScannerCreate();
  QZR_NG_BLEScannerStart(scanner, kZentrKindSensor, 20);
  // The scan listens on the injectable clock, which tests step.
  win32::CurrentClock().SleepFor(std::chrono::milliseconds(kScanMilliseconds));
  QZR_NG_BLEScannerStop(scanner);
  int32_t found = 0;
  QZR_NG_BLEScannerGetCount(scanner, &found);
  if (found > 0) {
    session_ = QZR_NG_SessionCreate(clientThread);
    for (int32_t i = 0; i < found; ++i) {
      auto record = std::make_unique<ZentrDeviceRecord>();
      *record = {};
      QZR_NG_BLEScannerGetItem(scanner, static_cast<uint32_t>(i), record.get());
      QZR_NG_SessionStoreDevice(session_, *record);
    }
  }
  // Released whether or not it found a sensor: a scanner left behind
  // keeps its radio watcher and its purge thread running for good.
  QZR_NG_BLEScannerRelease(scanner);
  if (found > 0) return true;
  QZR_NG_Release();
  return false;
}

void CWirelessSession::CloseWirelessSession() {
  if (!IsOpen()) return;
  QZR_NG_SessionStop(session_);
  QZR_NG_SessionRelease(session_);
  QZR_NG_Release();
  session_ = 0;
}

int32_t CWirelessSession::DeviceCount() {
  int32_t count = 0;
  QZR_NG_SessionGetStoreDeviceCount(session_, &count);
  return count;
}

void CWirelessSession::ListDevices(int32_t max, int32_t* matchCount, int32_t* otherCount, int32_t* matchIndexes,
                                   char16_t** matchNames, int32_t nameSize, char16_t** otherNames) {
  *matchCount = 0;
  *otherCount = 0;
  const int32_t stored = DeviceCount();
  // Only stored devices are listed: past them there is no device, and a
  // blank name must not count as a sensor found.
  for (int32_t k = 0; k < max && k < stored; ++k) {
    auto record = std::make_unique<ZentrDeviceRecord>();
    *record = {};
    QZR_NG_SessionGetStoreDevice(session_, record.get(), static_cast<uint32_t>(k));
    const char* name = record->serialNumber;
    const size_t length = std::min({strnlen(name, sizeof record->serialNumber), kListedSerialLength,
                                    static_cast<size_t>(std::max(nameSize - 1, 0))});
    if (nameSize > 0) {
      std::copy_n(name, length, matchNames[k]);
      matchNames[k][length] = 0;
    }
    matchIndexes[k] = k;
    ++*matchCount;
  }
}

int32_t CWirelessSession::AssignDeviceHandle(const char16_t* serial, int32_t handle) {
  std::string name;
  for (const char16_t* c = serial; c && *c; ++c) name.push_back(static_cast<char>(*c));
  auto record = std::make_unique<ZentrDeviceRecord>();
  *record = {};
  if (QZR_NG_SessionGetStoreDeviceByName(session_, record.get(), name.c_str()) != 0) return 1;
  QZR_NG_SessionAddDevice(session_, *record, static_cast<uint64_t>(handle));
  return 0;
}

int32_t CWirelessSession::ConnectChannel(int32_t slot, BridgeWord* p, bool celsius, bool threeAxis) {
  const auto number = static_cast<int32_t>(p[0]);
  const int inputs = threeAxis && number % 10 == 4 ? 3 : 1;
  int32_t result = 0;
  int32_t rate = 0;
  for (int j = 0; j < inputs; ++j) {
    QZR_NG_HANDLE channel = 0;
    result = QZR_NG_SessionConnectChannel(session_, static_cast<QZR_NG_HANDLE>(slot), (number - 1) % 10 + j, &rate,
                                          &channel);
    if (j == 0) p[4] = static_cast<BridgeWord>(channel);
  }
  if (p[3] == kTemperatureCode)
    QZR_NG_SessionSetMagnitudeUnit(session_, static_cast<QZR_NG_HANDLE>(slot), 0, celsius ? kCelsius : kFahrenheit);
  p[1] = rate;
  return result;
}

int32_t CWirelessSession::ControlAcquisition(int32_t command) {
  switch (command) {
    case 0: QZR_NG_SessionStart(session_); break;
    case 1: QZR_NG_SessionStop(session_); break;
    case 2: QZR_NG_SessionPause(session_); break;
    case 3: QZR_NG_SessionResume(session_); break;
    default: break;
  }
  return 0;
}

int32_t CWirelessSession::SensorMask(int32_t slot) {
  int32_t status = 0;
  QZR_NG_SessionGetChannelStatus(session_, static_cast<QZR_NG_HANDLE>(slot), &status);
  return status;
}

bool CWirelessSession::SlotBattery(int32_t slot, float* level) {
  float first = 0;
  float second = 0;
  if (QZR_NG_SessionGetDeviceBattery(session_, static_cast<QZR_NG_HANDLE>(slot), &first, &second) != 0) return false;
  *level = second;
  return true;
}

float CWirelessSession::Battery(int32_t handle) {
  float first = 0;
  float second = 0;
  if (QZR_NG_SessionGetDeviceBattery(session_, static_cast<QZR_NG_HANDLE>(handle), &first, &second) != 0)
    return -1.0f;
  return first;
}

int32_t CWirelessSession::SamplesAvailable(int32_t channelNumber, QZR_NG_HANDLE channelHandle) {
  const int32_t kind = KindOf(channelNumber);
  if (kind < 1 || kind > 4) return 0;
  int32_t n = 0;
  QZR_NG_SessionGetAvailableData(session_, channelHandle, &n);
  // A three-axis sensor delivers five values per axis into each block of 16.
  return kind == 4 ? 3 * n + 3 * n / 15 : n;
}

int32_t CWirelessSession::ReadSamples(int32_t channelNumber, QZR_NG_HANDLE channelHandle, float* buffer,
                                      int32_t count) {
  const int32_t kind = KindOf(channelNumber);
  if (count <= 0 || kind < 1 || kind > 4) return 0;
  if (kind != 4) {
    auto n = static_cast<uint32_t>(count);
    QZR_NG_SessionGetData(session_, channelHandle, buffer, &n);
    return static_cast<int32_t>(n);
  }
  int32_t delivered = 0;
  for (int32_t block = 0; block < count / kThreeAxisBlock; ++block) {
    float* out = buffer + block * kThreeAxisBlock;
    for (int32_t d = 0; d < 3; ++d) {
      float values[kAxisValuesPerBlock] = {};
      uint32_t n = kAxisValuesPerBlock;
      QZR_NG_SessionGetData(session_, channelHandle + static_cast<QZR_NG_HANDLE>(d), values, &n);
      const auto got = std::min(static_cast<int32_t>(n), kAxisValuesPerBlock);
      for (int32_t i = 0; i < got; ++i) out[d + 3 * i] = values[i];
      delivered += got;
    }
    ++delivered;  // the sixteenth position, which no axis fills
  }
  return delivered;
}

}  // namespace bridge
