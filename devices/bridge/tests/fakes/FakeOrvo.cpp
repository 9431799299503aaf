// The fake wearable link library (built as "Orvo").
#include "devices/bridge/tests/fakes/FakeOrvo.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

FakeOrvoState& State() {
  static FakeOrvoState state;
  return state;
}

ORVO_STATUS Log(const char* name) {
  State().calls.emplace_back(name);
  return 0;
}

FakeOrvoRecorder* Recorder(ORVO_DEVICE device) {
  auto& recorders = State().recorders;
  return device < recorders.size() ? &recorders[device] : nullptr;
}

constexpr ORVO_STATUS kUnknown = OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0);

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT FakeOrvoState* FakeOrvo_State() { return &State(); }

EXPORT ORVO_STATUS ORVO_Init() { return Log("ORVO_Init"); }
EXPORT ORVO_STATUS ORVO_End() { return Log("ORVO_End"); }
EXPORT void ORVO_SetCallBack(OrvoMonitoringCallback, void*) { Log("ORVO_SetCallBack"); }
EXPORT ORVO_STATUS ORVO_ResumeScan() { return Log("ORVO_ResumeScan"); }
EXPORT ORVO_STATUS ORVO_PauseScan() { return Log("ORVO_PauseScan"); }

EXPORT ORVO_STATUS ORVO_GetAvailableDevicesCount(int32_t* count) {
  *count = static_cast<int32_t>(State().recorders.size());
  return Log("ORVO_GetAvailableDevicesCount");
}

EXPORT ORVO_STATUS ORVO_GetDeviceInfo(ORVO_DEVICE device, OrvoDeviceInfo* info) {
  Log("ORVO_GetDeviceInfo");
  const FakeOrvoRecorder* recorder = Recorder(device);
  if (!recorder) return kUnknown;
  *info = OrvoDeviceInfo{};
  std::strncpy(info->serialNumber, recorder->serial.c_str(), sizeof info->serialNumber - 1);
  info->productType = recorder->online ? 1 : 0;
  return 0;
}

EXPORT ORVO_STATUS ORVO_GetDeviceConnectionInfo(ORVO_DEVICE device, OrvoConnectionInfo* info) {
  Log("ORVO_GetDeviceConnectionInfo");
  const FakeOrvoRecorder* recorder = Recorder(device);
  if (!recorder) return ORVO_CLASS_UNKNOWN_DEVICE;
  const std::string name = "BT:Tessaly_" + recorder->serial;
  std::strncpy(info->name, name.c_str(), sizeof info->name - 1);
  info->name[sizeof info->name - 1] = 0;
  info->kind = 0;
  return 0;
}

EXPORT ORVO_STATUS ORVO_DeviceOpen(ORVO_DEVICE device) { return Recorder(device) ? Log("ORVO_DeviceOpen") : kUnknown; }
EXPORT ORVO_STATUS ORVO_DeviceClose(ORVO_DEVICE) { return Log("ORVO_DeviceClose"); }
EXPORT ORVO_STATUS ORVO_DeviceOpenConnection(ORVO_DEVICE, int32_t, int32_t, int32_t) {
  return Log("ORVO_DeviceOpenConnection");
}
EXPORT ORVO_STATUS ORVO_DeviceOpenConnectionEx(ORVO_DEVICE, const OrvoConnectionConfig* config) {
  State().lastConfig = *config;
  return Log("ORVO_DeviceOpenConnectionEx");
}
EXPORT ORVO_STATUS ORVO_DeviceCloseConnection(ORVO_DEVICE) { return Log("ORVO_DeviceCloseConnection"); }
EXPORT ORVO_STATUS ORVO_DeviceStartStreaming(ORVO_DEVICE) { return Log("ORVO_DeviceStartStreaming"); }
EXPORT ORVO_STATUS ORVO_DeviceStopStreaming(ORVO_DEVICE) { return Log("ORVO_DeviceStopStreaming"); }
EXPORT ORVO_STATUS ORVO_DeviceFlush(ORVO_DEVICE) { return Log("ORVO_DeviceFlush"); }
EXPORT ORVO_STATUS ORVO_DeviceEnableChannel(ORVO_DEVICE, uint32_t, bool) { return Log("ORVO_DeviceEnableChannel"); }
EXPORT ORVO_STATUS ORVO_DeviceEnableHeartBeat(ORVO_DEVICE, bool) { return Log("ORVO_DeviceEnableHeartBeat"); }
EXPORT ORVO_STATUS ORVO_DevicePauseSession(ORVO_DEVICE) { return Log("ORVO_DevicePauseSession"); }

EXPORT ORVO_STATUS ORVO_DeviceGetChannelStatus(ORVO_DEVICE device, uint32_t channel, OrvoChannelStatus* status, bool) {
  Log("ORVO_DeviceGetChannelStatus");
  const FakeOrvoRecorder* recorder = Recorder(device);
  if (!recorder || channel > 1) return kUnknown;
  status->sensorConnected = recorder->sensorConnected[channel] ? 1 : 0;
  status->sensorId = recorder->sensorIds[channel];
  return 0;
}

EXPORT ORVO_STATUS ORVO_DeviceGetBatteryStatus(ORVO_DEVICE device, OrvoBatteryStatus* battery) {
  Log("ORVO_DeviceGetBatteryStatus");
  const FakeOrvoRecorder* recorder = Recorder(device);
  if (!recorder) return kUnknown;
  battery->stateOfCharge = static_cast<uint8_t>(recorder->battery);
  return recorder->batteryStatus;
}

EXPORT ORVO_STATUS ORVO_DeviceAvailableSamples(ORVO_DEVICE device, uint8_t* state, uint32_t counts[2]) {
  Log("ORVO_DeviceAvailableSamples");
  const FakeOrvoRecorder* recorder = Recorder(device);
  if (!recorder) return kUnknown;
  *state = 0;
  for (int i = 0; i < 2; ++i) counts[i] = static_cast<uint32_t>(recorder->samples[i].size());
  return 0;
}

EXPORT ORVO_STATUS ORVO_DeviceChannelData(ORVO_DEVICE device, uint32_t channel, uint32_t* count, float* buffer) {
  Log("ORVO_DeviceChannelData");
  FakeOrvoRecorder* recorder = Recorder(device);
  if (!recorder) return kUnknown;
  if (channel > 1) return 1;
  auto& queue = recorder->samples[channel];
  const auto n = std::min<size_t>(*count, queue.size());
  std::copy_n(queue.begin(), n, buffer);
  queue.erase(queue.begin(), queue.begin() + static_cast<ptrdiff_t>(n));
  *count = static_cast<uint32_t>(n);
  return 0;
}

EXPORT ORVO_STATUS ORVO_DeviceGetStoredSessionCount(ORVO_DEVICE, uint16_t* count) {
  *count = 0;
  return Log("ORVO_DeviceGetStoredSessionCount");
}
EXPORT ORVO_STATUS ORVO_DeviceGetStoredSessionInfo(ORVO_DEVICE, int32_t, OrvoStoredSessionInfo* info) {
  *info = OrvoStoredSessionInfo{};
  return Log("ORVO_DeviceGetStoredSessionInfo");
}
EXPORT ORVO_STATUS ORVO_DeviceDownloadStoredSession(ORVO_DEVICE, int32_t, int32_t, const char16_t*) {
  return Log("ORVO_DeviceDownloadStoredSession");
}
EXPORT ORVO_STATUS ORVO_DeviceDownloadStoredSessionEnd(ORVO_DEVICE) { return Log("ORVO_DeviceDownloadStoredSessionEnd"); }
EXPORT ORVO_STATUS ORVO_DeviceDownloadSetCallback(ORVO_DEVICE, OrvoDownloadCallback, void*) {
  return Log("ORVO_DeviceDownloadSetCallback");
}
EXPORT ORVO_STATUS ORVO_GetSessionFileInfo(const char16_t*, OrvoSessionHeader* header) {
  *header = State().fileHeader;
  return Log("ORVO_GetSessionFileInfo");
}
EXPORT ORVO_STATUS ORVO_ExportRecordedSession(const char16_t*, const char16_t*, bool, uint32_t* exported,
                                              OrvoExportCallback, void*, int32_t, int32_t) {
  *exported = 0;
  return Log("ORVO_ExportRecordedSession");
}
