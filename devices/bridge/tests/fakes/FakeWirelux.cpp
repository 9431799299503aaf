// The fake wireless sensors library (built as "Wirelux"), answering its
// exports by ordinal like the real one.
#include "devices/bridge/tests/fakes/FakeWirelux.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

FakeWireluxState& State() {
  static FakeWireluxState state;
  return state;
}

int32_t Log(const char* name) {
  State().calls.emplace_back(name);
  return 0;
}

void Fill(ZentrDeviceRecord* record, const std::string& name) {
  *record = {};
  std::strncpy(record->serialNumber, name.c_str(), sizeof record->serialNumber - 1);
}

constexpr QZR_NG_HANDLE kSession = 0x5e55;
constexpr QZR_NG_HANDLE kScanner = 0x5ca9;
// Channel handles are 100 x (device + 1) + channel index.
constexpr QZR_NG_HANDLE kChannelBase = 100;

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT FakeWireluxState* FakeWirelux_State() { return &State(); }
EXPORT const AurelonOrdinalEntry* AurelonOrdinalTable() { return kWireluxOrdinalTable; }

EXPORT int32_t QZR_NG_Init() { return Log("QZR_NG_Init"); }
EXPORT int32_t QZR_NG_Release() { return Log("QZR_NG_Release"); }

EXPORT void QZR_NG_EnumDevices(ZentrDeviceRecord** records, uint32_t* count) {
  const auto& kinds = State().enumerated;
  *records = new ZentrDeviceRecord[kinds.size() + 1]{};
  for (size_t i = 0; i < kinds.size(); ++i) {
    (*records)[i].linkType = kinds[i].first;
    (*records)[i].kind = kinds[i].second;
  }
  *count = static_cast<uint32_t>(kinds.size());
  Log("QZR_NG_EnumDevices");
}

EXPORT void QZR_NG_EnumDevicesRelease(ZentrDeviceRecord* records) {
  delete[] records;
  Log("QZR_NG_EnumDevicesRelease");
}

EXPORT QZR_NG_HANDLE QZR_NG_BLEScannerCreate() {
  Log("QZR_NG_BLEScannerCreate");
  return kScanner;
}
EXPORT int32_t QZR_NG_BLEScannerStart(QZR_NG_HANDLE, int32_t, int32_t) { return Log("QZR_NG_BLEScannerStart"); }
EXPORT int32_t QZR_NG_BLEScannerStop(QZR_NG_HANDLE) { return Log("QZR_NG_BLEScannerStop"); }
EXPORT int32_t QZR_NG_BLEScannerGetCount(QZR_NG_HANDLE, int32_t* count) {
  *count = static_cast<int32_t>(State().scanned.size());
  return Log("QZR_NG_BLEScannerGetCount");
}
EXPORT int32_t QZR_NG_BLEScannerGetItem(QZR_NG_HANDLE, uint32_t index, ZentrDeviceRecord* record) {
  Fill(record, State().scanned.at(static_cast<size_t>(index)));
  return Log("QZR_NG_BLEScannerGetItem");
}
EXPORT int32_t QZR_NG_BLEScannerRelease(QZR_NG_HANDLE) { return Log("QZR_NG_BLEScannerRelease"); }

EXPORT QZR_NG_HANDLE QZR_NG_SessionCreate(uint32_t) {
  Log("QZR_NG_SessionCreate");
  return kSession;
}
EXPORT int32_t QZR_NG_SessionRelease(QZR_NG_HANDLE) { return Log("QZR_NG_SessionRelease"); }
EXPORT int32_t QZR_NG_SessionStoreDevice(QZR_NG_HANDLE, ZentrDeviceRecord record) {
  State().stored.emplace_back(record.serialNumber);
  return Log("QZR_NG_SessionStoreDevice");
}
EXPORT int32_t QZR_NG_SessionGetStoreDeviceCount(QZR_NG_HANDLE, int32_t* count) {
  *count = static_cast<int32_t>(State().stored.size());
  return Log("QZR_NG_SessionGetStoreDeviceCount");
}
EXPORT int32_t QZR_NG_SessionGetStoreDevice(QZR_NG_HANDLE, ZentrDeviceRecord* record, uint32_t index) {
  Fill(record, State().stored.at(static_cast<size_t>(index)));
  return Log("QZR_NG_SessionGetStoreDevice");
}
EXPORT int32_t QZR_NG_SessionGetStoreDeviceByName(QZR_NG_HANDLE, ZentrDeviceRecord* record, const char* name) {
  Log("QZR_NG_SessionGetStoreDeviceByName");
  const auto& stored = State().stored;
  if (std::find(stored.begin(), stored.end(), name) == stored.end()) return kZentrNotFound;
  Fill(record, name);
  return 0;
}
EXPORT int32_t QZR_NG_SessionAddDevice(QZR_NG_HANDLE, ZentrDeviceRecord, uint64_t) {
  return Log("QZR_NG_SessionAddDevice");
}
EXPORT int32_t QZR_NG_SessionReassignHandle(QZR_NG_HANDLE, uint64_t, uint64_t) {
  return Log("QZR_NG_SessionReassignHandle");
}
EXPORT int32_t QZR_NG_SessionSetMagnitudeUnit(QZR_NG_HANDLE, QZR_NG_HANDLE, int32_t, int32_t unit) {
  State().calls.push_back("QZR_NG_SessionSetMagnitudeUnit " + std::to_string(unit));
  return 0;
}
EXPORT int32_t QZR_NG_SessionGetDeviceBattery(QZR_NG_HANDLE, QZR_NG_HANDLE, float* first, float* second) {
  Log("QZR_NG_SessionGetDeviceBattery");
  *first = State().battery[0];
  *second = State().battery[1];
  return State().batteryStatus;
}
EXPORT int32_t QZR_NG_SessionConnectChannel(QZR_NG_HANDLE, QZR_NG_HANDLE device, int32_t channel, int32_t* rate,
                                            QZR_NG_HANDLE* handle) {
  *rate = 256;
  *handle = kChannelBase * (device + 1) + static_cast<QZR_NG_HANDLE>(channel);
  return Log("QZR_NG_SessionConnectChannel");
}
EXPORT int32_t QZR_NG_SessionGetChannelStatus(QZR_NG_HANDLE, QZR_NG_HANDLE, int32_t* status) {
  *status = 15;
  return Log("QZR_NG_SessionGetChannelStatus");
}
EXPORT int32_t QZR_NG_SessionStart(QZR_NG_HANDLE) { return Log("QZR_NG_SessionStart"); }
EXPORT int32_t QZR_NG_SessionStop(QZR_NG_HANDLE) { return Log("QZR_NG_SessionStop"); }
EXPORT int32_t QZR_NG_SessionResume(QZR_NG_HANDLE) { return Log("QZR_NG_SessionResume"); }
EXPORT int32_t QZR_NG_SessionPause(QZR_NG_HANDLE) { return Log("QZR_NG_SessionPause"); }
EXPORT int32_t QZR_NG_SessionGetAvailableData(QZR_NG_HANDLE, QZR_NG_HANDLE channel, int32_t* count) {
  *count = static_cast<int32_t>(State().samples[channel].size());
  return Log("QZR_NG_SessionGetAvailableData");
}
EXPORT int32_t QZR_NG_SessionGetData(QZR_NG_HANDLE, QZR_NG_HANDLE channel, float* buffer, uint32_t* count) {
  auto& queue = State().samples[channel];
  const auto n = std::min<size_t>(static_cast<size_t>(*count), queue.size());
  std::copy_n(queue.begin(), n, buffer);
  queue.erase(queue.begin(), queue.begin() + static_cast<ptrdiff_t>(n));
  *count = static_cast<uint32_t>(n);
  return Log("QZR_NG_SessionGetData");
}
