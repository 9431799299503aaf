// The exports of the wireless sensors library (Wirelux), loaded by name by
// the device bridge. Sessions and scanners are objects of the library whose
// addresses are their handles. The sensor maker's key table is read once
// when the library loads, from "WireluxKeys.txt" beside it.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "com/Activation.h"
#include "devices/wireless/BleScanner.h"
#include "devices/wireless/DeviceEnumeration.h"
#include "devices/wireless/DeviceTransports.h"
#include "devices/wireless/Session.h"
#include "devices/wireless/WireluxApi.h"
#include "devices/wireless/ZentrKeyTable.h"

#define WIRELUX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using QZR::BleScanner;
using QZR::Session;

std::filesystem::path LibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

__attribute__((constructor)) void LoadKeys() {
  QZR::ZentrKeyTable::Library().Load(LibraryFolder() / QZR::ZentrKeyTable::kFileName);
}

Session* AsSession(QZR_NG_HANDLE handle) { return reinterpret_cast<Session*>(static_cast<uintptr_t>(handle)); }

BleScanner* AsScanner(QZR_NG_HANDLE handle) { return reinterpret_cast<BleScanner*>(static_cast<uintptr_t>(handle)); }

}  // namespace

WIRELUX_EXPORT const AurelonOrdinalEntry* AurelonOrdinalTable() { return kWireluxOrdinalTable; }

// The caller's thread joins the component system as a single-threaded
// apartment and stays in it; the runtime's multithreaded start that would
// follow has nothing to set up on this platform.
WIRELUX_EXPORT int32_t QZR_NG_Init() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_Release() { return 0; }

WIRELUX_EXPORT void QZR_NG_EnumDevices(ZentrDeviceRecord** records, uint32_t* count) {
  const auto found = QZR::EnumerateDevices();
  *records = new ZentrDeviceRecord[found.size()];
  std::copy(found.begin(), found.end(), *records);
  *count = static_cast<uint32_t>(found.size());
}

WIRELUX_EXPORT void QZR_NG_EnumDevicesRelease(ZentrDeviceRecord* records) { delete[] records; }

WIRELUX_EXPORT QZR_NG_HANDLE QZR_NG_BLEScannerCreate() { return reinterpret_cast<uintptr_t>(new BleScanner); }
WIRELUX_EXPORT int32_t QZR_NG_BLEScannerStart(QZR_NG_HANDLE scanner, int32_t kindMask, int32_t) {
  AsScanner(scanner)->Start(kindMask);
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_BLEScannerStop(QZR_NG_HANDLE scanner) {
  AsScanner(scanner)->Stop();
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_BLEScannerGetCount(QZR_NG_HANDLE scanner, int32_t* count) {
  *count = AsScanner(scanner)->Count();
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_BLEScannerGetItem(QZR_NG_HANDLE scanner, uint32_t index, ZentrDeviceRecord* record) {
  return AsScanner(scanner)->Item(index, *record) ? 0 : kZentrScannerIndexOutOfRange;
}
WIRELUX_EXPORT int32_t QZR_NG_BLEScannerRelease(QZR_NG_HANDLE scanner) {
  delete AsScanner(scanner);
  return 0;
}

WIRELUX_EXPORT QZR_NG_HANDLE QZR_NG_SessionCreate(uint32_t threadId) {
  return reinterpret_cast<uintptr_t>(new Session(threadId, QZR::MakeTransport));
}
WIRELUX_EXPORT int32_t QZR_NG_SessionRelease(QZR_NG_HANDLE session) {
  delete AsSession(session);
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_SessionStoreDevice(QZR_NG_HANDLE session, ZentrDeviceRecord record) {
  AsSession(session)->StoreDevice(record);
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_SessionGetStoreDeviceCount(QZR_NG_HANDLE session, int32_t* count) {
  *count = AsSession(session)->StoredCount();
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_SessionGetStoreDevice(QZR_NG_HANDLE session, ZentrDeviceRecord* record, uint32_t index) {
  return AsSession(session)->GetStored(index, *record);
}
WIRELUX_EXPORT int32_t QZR_NG_SessionGetStoreDeviceByName(QZR_NG_HANDLE session, ZentrDeviceRecord* record,
                                                          const char* serialNumber) {
  return AsSession(session)->FindStored(serialNumber, *record);
}
WIRELUX_EXPORT int32_t QZR_NG_SessionAddDevice(QZR_NG_HANDLE session, ZentrDeviceRecord record, uint64_t device) {
  AsSession(session)->AddDevice(record, device);
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_SessionSetMagnitudeUnit(QZR_NG_HANDLE session, uint64_t device, int32_t magnitude,
                                                      int32_t unit) {
  // Only the temperature (magnitude 0) has a unit.
  if (magnitude == 0) AsSession(session)->SetMagnitudeUnit(device, unit);
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_SessionGetDeviceBattery(QZR_NG_HANDLE session, uint64_t device, float* percent,
                                                      float* volts) {
  AsSession(session)->GetBattery(device, *percent, *volts);
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_SessionReassignHandle(QZR_NG_HANDLE session, uint64_t a, uint64_t b) {
  AsSession(session)->Exchange(a, b);
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_SessionConnectChannel(QZR_NG_HANDLE session, uint64_t device, int32_t channel,
                                                    int32_t* rate, uint64_t* channelKey) {
  return AsSession(session)->ConnectChannel(device, channel, *rate, *channelKey);
}
WIRELUX_EXPORT int32_t QZR_NG_SessionGetChannelStatus(QZR_NG_HANDLE session, uint64_t device, int32_t* status) {
  *status = AsSession(session)->EnteredKind(device) == QZR::kKindZentr ? 15 : 0;
  return 0;
}
WIRELUX_EXPORT int32_t QZR_NG_SessionStart(QZR_NG_HANDLE session) { return AsSession(session)->Start(); }
WIRELUX_EXPORT int32_t QZR_NG_SessionStop(QZR_NG_HANDLE session) { return AsSession(session)->Stop(); }
WIRELUX_EXPORT int32_t QZR_NG_SessionResume(QZR_NG_HANDLE session) { return AsSession(session)->Resume(); }
WIRELUX_EXPORT int32_t QZR_NG_SessionPause(QZR_NG_HANDLE session) { return AsSession(session)->Pause(); }
WIRELUX_EXPORT int32_t QZR_NG_SessionGetAvailableData(QZR_NG_HANDLE session, uint64_t channelKey, int32_t* count) {
  return AsSession(session)->Available(channelKey, *count);
}
WIRELUX_EXPORT int32_t QZR_NG_SessionGetData(QZR_NG_HANDLE session, uint64_t channelKey, float* buffer,
                                             uint32_t* count) {
  auto n = static_cast<int32_t>(std::min<uint32_t>(*count, INT32_MAX));
  const int32_t result = AsSession(session)->GetData(channelKey, buffer, n);
  if (result == 0) *count = static_cast<uint32_t>(n);
  return result;
}
