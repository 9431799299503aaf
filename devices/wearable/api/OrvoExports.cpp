// The library's exported functions: lifecycle and settings, scan and device
// table, and the connection and device status family. Every device export
// looks its handle up, holds the device's Host for the call and returns the
// Host's status unchanged.
#include <cstring>

#include "devices/wearable/api/LibrarySettings.h"
#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/manager/OrvoDeviceManager.h"

#define ORVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using QZR::Orvo::Host;
using QZR::Orvo::OrvoDeviceManager;

OrvoDeviceManager& Manager() { return OrvoDeviceManager::Instance(); }

constexpr ORVO_STATUS kUnknownDevice = OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0);
constexpr ORVO_STATUS kNotConnected = OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);

// Runs work on the device's Host, held for the call; 0x68 << 32 when the
// handle is not in the table.
template <typename Work>
ORVO_STATUS WithDevice(ORVO_DEVICE device, Work work) {
  const std::shared_ptr<Host> host = Manager().FindDevice(device);
  return host ? work(*host) : kUnknownDevice;
}

void CopyText(char (&field)[32], const std::string& text) {
  const size_t n = std::min(text.size(), sizeof field - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

}  // namespace

// ---- Lifecycle and settings -------------------------------------------------

ORVO_EXPORT ORVO_STATUS ORVO_Init() {
  Manager().Start();
  return 0;
}
ORVO_EXPORT bool ORVO_Init2() { return ORVO_Init() != 0; }

ORVO_EXPORT ORVO_STATUS ORVO_End() {
  Manager().Stop();
  return 0;
}
ORVO_EXPORT bool ORVO_End2() { return ORVO_End() != 0; }

ORVO_EXPORT ORVO_STATUS ORVO_SetFlags(uint32_t flags) {
  QZR::Orvo::SetFlags(flags);
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_GetFlags(uint32_t* flags) {
  if (flags) *flags = QZR::Orvo::Flags();
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_SetLogCallback(OrvoLogCallback callback) {
  QZR::Orvo::SetLogCallback(callback);
  return 0;
}

ORVO_EXPORT void ORVO_SetCallBack(OrvoMonitoringCallback callback, void* user) { Manager().SetCallback(callback, user); }

ORVO_EXPORT ORVO_STATUS ORVO_EnableServiceMode() {
  Manager().EnableServiceMode();
  return 0;
}
ORVO_EXPORT bool ORVO_IsInServiceMode() { return Manager().ServiceMode(); }

// ---- Scan and device table ---------------------------------------------------

ORVO_EXPORT ORVO_STATUS ORVO_SetScanFilter(const char* filter) {
  Manager().SetFilter(filter);
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_SetScanMode(int32_t mode) {
  Manager().SetScanMode(mode);
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_GetAvailableDevicesCount(int32_t* count) {
  const int32_t n = Manager().Count();
  if (count) *count = n;
  return 0;
}
ORVO_EXPORT bool ORVO_GetAvailableDevicesCount2(int32_t* count) { return ORVO_GetAvailableDevicesCount(count) != 0; }

ORVO_EXPORT ORVO_STATUS ORVO_ResumeScan() {
  Manager().Resume();
  return 0;
}
ORVO_EXPORT bool ORVO_ResumeScan2() { return ORVO_ResumeScan() != 0; }

ORVO_EXPORT ORVO_STATUS ORVO_PauseScan() {
  Manager().Pause();
  return 0;
}
ORVO_EXPORT bool ORVO_PauseScan2() { return ORVO_PauseScan() != 0; }

ORVO_EXPORT ORVO_STATUS ORVO_ResetScan() {
  Manager().Reset();
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_GetDeviceConnectionInfo(ORVO_DEVICE device, OrvoConnectionInfo* info) {
  return Manager().GetConnectionInfo(device, info);
}

ORVO_EXPORT ORVO_STATUS ORVO_GetDeviceInfo(ORVO_DEVICE device, OrvoDeviceInfo* out) {
  return WithDevice(device, [out](Host& host) -> ORVO_STATUS {
    if (!host.Opened()) return kNotConnected;
    const auto info = host.DeviceInfo();
    CopyText(out->productNumber, info.productNumber);
    CopyText(out->serialNumber, info.serialNumber);
    out->productType = static_cast<uint8_t>(info.productType);
    out->hwChannels = info.hwChannels;
    CopyText(out->fwPartNumber, info.fwPartNumber);
    CopyText(out->fwMainVersion, info.fwMainVersion);
    CopyText(out->hwVersion, info.hwVersion);
    CopyText(out->protocolVersion, info.protocolVersion);
    CopyText(out->fwSubVersion, info.fwSubVersion);
    return 0;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_GetDeviceInfo2(int32_t index, OrvoDeviceInfo* info) {
  return ORVO_GetDeviceInfo(static_cast<uint32_t>(index), info);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceOpen(ORVO_DEVICE device) {
  return WithDevice(device, [](Host& host) { return host.Open(); });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceClose(ORVO_DEVICE device) {
  return WithDevice(device, [](Host& host) { return host.Close(); });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceIsOnline(ORVO_DEVICE device, int32_t) {
  return WithDevice(device, [](Host& host) -> ORVO_STATUS { return host.LinkOpen() ? 1 : 0; });
}

// ---- Connection and device status -------------------------------------------

ORVO_EXPORT ORVO_STATUS ORVO_DeviceOpenConnection(ORVO_DEVICE device, int32_t operationMode, int32_t emgType,
                                                  int32_t notchFrequency) {
  return WithDevice(device, [&](Host& host) {
    return host.OpenConnection({operationMode, emgType, notchFrequency, true, false});
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceOpenConnectionEx(ORVO_DEVICE device, const OrvoConnectionConfig* config) {
  return WithDevice(device, [config](Host& host) {
    return host.OpenConnection({config->operationMode, config->emgType, config->notchFrequency, config->bandpass != 0,
                                config->harmonics != 0});
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceCloseConnection(ORVO_DEVICE device) {
  return WithDevice(device, [](Host& host) { return host.CloseConnection(); });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetStatus(ORVO_DEVICE device, int32_t* status) {
  return WithDevice(device, [status](Host& host) { return host.GetDeviceStatus(status); });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetConnectionConfig(ORVO_DEVICE device, OrvoConnectionConfig* out) {
  return WithDevice(device, [out](Host& host) {
    QZR::Orvo::Commands::ConnectionConfig config;
    bool answered = false;
    const ORVO_STATUS status = host.GetConnectionConfig(&config, &answered);
    if (answered) {
      *out = OrvoConnectionConfig{config.operationMode, config.emgType, config.notchFrequency,
                                  static_cast<uint8_t>(config.bandpass), static_cast<uint8_t>(config.harmonics), {}};
    }
    return status;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceEnableHeartBeat(ORVO_DEVICE device, bool on) {
  return WithDevice(device, [on](Host& host) -> ORVO_STATUS {
    host.EnableHeartbeatSupervision(on);
    return 0;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSendCustomCommand(ORVO_DEVICE device, const char* json) {
  return WithDevice(device, [json](Host& host) { return host.SendCustomCommand(json); });
}

ORVO_EXPORT ORVO_STATUS ORVO_BT_GetTransferRate(ORVO_DEVICE device, float* received, float* sent) {
  return WithDevice(device, [=](Host& host) -> ORVO_STATUS {
    host.GetTransferRate(received, sent);
    return 0;
  });
}

// ---- Live channels -----------------------------------------------------------

namespace {

using QZR::Orvo::Commands::ChannelStatusRecord;

OrvoChannelStatus ToRecord(const ChannelStatusRecord& record) {
  OrvoChannelStatus status{};
  status.channel = record.channel;
  status.sensorConnected = record.connected;
  status.sensorId = record.sensorId;
  status.status = record.status;
  return status;
}

// Work on a Host whose link is open; 0x76 << 32 otherwise.
template <typename Work>
ORVO_STATUS WithLink(ORVO_DEVICE device, Work work) {
  return WithDevice(device, [&work](Host& host) -> ORVO_STATUS {
    return host.LinkOpen() ? work(host) : kNotConnected;
  });
}

}  // namespace

ORVO_EXPORT ORVO_STATUS ORVO_DeviceStartStreaming(ORVO_DEVICE device) {
  return WithDevice(device, [](Host& host) { return host.StartStreaming(); });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceStopStreaming(ORVO_DEVICE device) {
  return WithDevice(device, [](Host& host) { return host.StopStreaming(); });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetBufferSpaceEvent(ORVO_DEVICE device, uint32_t active) {
  return WithDevice(device, [active](Host& host) { return host.SetBufferSpaceEvent(static_cast<uint8_t>(active)); });
}

ORVO_EXPORT ORVO_STATUS ORVO_GetChannelStatus(ORVO_DEVICE device, int32_t channel, OrvoChannelStatus* out) {
  return WithDevice(device, [channel, out](Host& host) -> ORVO_STATUS {
    ChannelStatusRecord record;
    const ORVO_STATUS status = host.GetChannelStatus(channel, &record);
    if (status == 0) *out = ToRecord(record);
    return status;
  });
}

ORVO_EXPORT bool ORVO_GetChannelStatus2(uint32_t device, uint32_t channel, OrvoChannelStatus2* out) {
  OrvoChannelStatus status{};
  if (ORVO_GetChannelStatus(device, static_cast<uint8_t>(channel), &status) != 0) return true;
  *out = OrvoChannelStatus2{};
  out->channel = static_cast<uint8_t>(status.channel);
  out->sensorConnected = status.sensorConnected != 0 ? 1 : 0;
  out->sensorId = status.sensorId;
  out->status = static_cast<uint8_t>(status.status);
  return false;
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetChannelStatus(ORVO_DEVICE device, uint32_t channel, OrvoChannelStatus* out,
                                                    bool refresh) {
  return WithDevice(device, [=](Host& host) -> ORVO_STATUS {
    ChannelStatusRecord record;
    if (!refresh) {
      const ORVO_STATUS status = host.GetChannelStatus(static_cast<int32_t>(channel), &record);
      if (status == 0) *out = ToRecord(record);
      return status;
    }
    bool answered = false;
    const ORVO_STATUS status = host.RefreshChannelStatus(static_cast<int32_t>(channel), &record, &answered);
    if (answered) *out = ToRecord(record);
    return status;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceEnableChannel(ORVO_DEVICE device, uint32_t channel, bool on) {
  return WithDevice(device, [=](Host& host) -> ORVO_STATUS {
    host.Acquisition().EnableChannel(static_cast<int32_t>(channel), on);
    return 0;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceAvailableSamples(ORVO_DEVICE device, uint8_t* mask, uint32_t counts[2]) {
  return WithLink(device, [=](Host& host) -> ORVO_STATUS {
    *mask = 0;
    for (int32_t channel = 0; channel < 2; ++channel)
      if (host.Acquisition().Available(channel, &counts[channel])) *mask |= static_cast<uint8_t>(1 << channel);
    return 0;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceChannelData(ORVO_DEVICE device, uint32_t channel, uint32_t* count, float* data) {
  return WithLink(device, [=](Host& host) -> ORVO_STATUS {
    if (channel > 1) return 1;
    // Nothing copied while the context does not run: the count says so, so
    // no caller takes its buffer's old contents for samples.
    if (!host.Acquisition().ReadChannel(static_cast<int32_t>(channel), count, data)) *count = 0;
    return 0;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceFlush(ORVO_DEVICE device) {
  return WithDevice(device, [](Host& host) -> ORVO_STATUS {
    host.Acquisition().Flush();
    return 0;
  });
}
