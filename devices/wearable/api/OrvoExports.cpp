// The library's exported functions: lifecycle and settings, scan and device
// table, and the connection and device status family. Every device export
// looks its handle up, holds the device's Host for the call and returns the
// Host's status unchanged.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "devices/wearable/api/LibrarySettings.h"
#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/commands/DeviceSettingsCommands.h"
#include "devices/wearable/commands/DiagnosticCommands.h"
#include "devices/wearable/commands/FileCommands.h"
#include "devices/wearable/commands/SessionCommands.h"
#include "devices/wearable/commands/SessionParameterCommands.h"
#include "devices/wearable/commands/StimParameterCommands.h"
#include "devices/wearable/commands/StoredSessionCommands.h"
#include "devices/wearable/files/RecordedSessionList.h"
#include "devices/wearable/files/SessionExport.h"
#include "devices/wearable/link/DetachedThreads.h"
#include "devices/wearable/link/TransferWorkers.h"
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

void ToRecord(const QZR::Orvo::Commands::DeviceInformation& info, OrvoDeviceInfo* out) {
  CopyText(out->productNumber, info.productNumber);
  CopyText(out->serialNumber, info.serialNumber);
  out->productType = static_cast<uint8_t>(info.productType);
  out->hwChannels = info.hwChannels;
  CopyText(out->fwPartNumber, info.fwPartNumber);
  CopyText(out->fwMainVersion, info.fwMainVersion);
  CopyText(out->hwVersion, info.hwVersion);
  CopyText(out->protocolVersion, info.protocolVersion);
  CopyText(out->fwSubVersion, info.fwSubVersion);
}

// One command on the device: its request built from args, its answer's
// values handed to copyOut whenever it came.
template <typename Request, typename Response, typename... Args>
ORVO_STATUS Run(ORVO_DEVICE device, const std::function<void(const Response&)>& copyOut, const Args&... args) {
  return WithDevice(device, [&](Host& host) { return host.Command<Request, Response>(copyOut, args...); });
}

template <typename Request, typename Response, typename... Args>
ORVO_STATUS RunThenPause(ORVO_DEVICE device, const std::function<void(const Response&)>& copyOut,
                         const Args&... args) {
  return WithDevice(device, [&](Host& host) { return host.CommandThenPause<Request, Response>(copyOut, args...); });
}

// A getter whose answer holds one value member: written to out.
template <typename Request, typename Response, typename Out>
ORVO_STATUS Get(ORVO_DEVICE device, Out* out) {
  return Run<Request, Response>(device, std::function<void(const Response&)>([out](const Response& answer) {
                                  *out = static_cast<Out>(answer.content.value);
                                }));
}

// A command whose answer carries nothing for the caller.
template <typename Request, typename Response, typename... Args>
ORVO_STATUS Send(ORVO_DEVICE device, const Args&... args) {
  return Run<Request, Response>(device, std::function<void(const Response&)>(), args...);
}

}  // namespace

// ---- Lifecycle and settings -------------------------------------------------

ORVO_EXPORT ORVO_STATUS ORVO_Init() {
  Manager().Start();
  return 0;
}
ORVO_EXPORT bool ORVO_Init2() { return ORVO_Init() != 0; }

ORVO_EXPORT ORVO_STATUS ORVO_End() {
  // Ending waits for the library's threads: a transfer still retrying
  // stops at its next batch.
  QZR::Orvo::UpdateFlags().cancel = true;
  QZR::Orvo::UploadFlags().cancel = true;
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
    ToRecord(host.DeviceInfo(), out);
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

// ---- Device information and settings -----------------------------------------

namespace C = QZR::Orvo::Commands;

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetInfo(ORVO_DEVICE device, OrvoDeviceInfo* out, uint32_t askDevice) {
  if ((askDevice & 0xFF) == 0) return ORVO_GetDeviceInfo(device, out);
  return WithDevice(device, [out](Host& host) -> ORVO_STATUS {
    if (!host.Opened()) return kNotConnected;
    C::DeviceInformation fresh;
    const ORVO_STATUS status = host.Engine().Run<C::CommandGetDeviceInfoRequest, C::CommandGetDeviceInfoResponse>(
        [&fresh](const C::CommandGetDeviceInfoResponse& answer) { fresh = answer.info; });
    if (status == 0) ToRecord(fresh, out);
    return status;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetDateTime(ORVO_DEVICE device, const OrvoDateTime* time) {
  C::DateTimeContent content;
  std::memcpy(content.fields, time, sizeof content.fields);
  return Send<C::CommandSetDeviceDateTimeRequest, C::CommandSetDeviceDateTimeResponse>(device, content);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetDateTime(ORVO_DEVICE device, OrvoDateTime* time) {
  OrvoDateTime local{};
  const ORVO_STATUS status = Run<C::CommandGetDeviceDateTimeRequest, C::CommandGetDeviceDateTimeResponse>(
      device, std::function<void(const C::CommandGetDeviceDateTimeResponse&)>(
                  [&local](const C::CommandGetDeviceDateTimeResponse& answer) {
                    std::memcpy(&local, answer.content.fields, sizeof local);
                  }));
  if (status == 0) *time = local;
  return status;
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetContrast(ORVO_DEVICE device, uint32_t contrast) {
  return Send<C::CommandSetDeviceScreenContrastRequest, C::CommandSetDeviceScreenContrastResponse>(
      device, C::NumberMember<uint8_t, C::names::kContrast>{static_cast<uint8_t>(contrast)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetContrast(ORVO_DEVICE device, uint8_t* contrast) {
  return Get<C::CommandGetDeviceScreenContrastRequest, C::CommandGetDeviceScreenContrastResponse>(device, contrast);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetBrightness(ORVO_DEVICE device, uint32_t brightness) {
  return Send<C::CommandSetDeviceScreenBrightnessRequest, C::CommandSetDeviceScreenBrightnessResponse>(
      device, C::NumberMember<uint8_t, C::names::kBrightness>{static_cast<uint8_t>(brightness)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetBrightness(ORVO_DEVICE device, uint8_t* brightness) {
  return Get<C::CommandGetDeviceScreenBrightnessRequest, C::CommandGetDeviceScreenBrightnessResponse>(device,
                                                                                                      brightness);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetRecordingFlag(ORVO_DEVICE device, uint32_t setting) {
  return Send<C::CommandSetDeviceRecordingSettingRequest, C::CommandSetDeviceRecordingSettingResponse>(
      device, C::NumberMember<uint8_t, C::names::kSetting>{static_cast<uint8_t>(setting)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetRecordingFlag(ORVO_DEVICE device, uint8_t* setting) {
  return Get<C::CommandGetDeviceRecordingSettingRequest, C::CommandGetDeviceRecordingSettingResponse>(device,
                                                                                                      setting);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetSoundVolume(ORVO_DEVICE device, int32_t soundType, uint32_t volume) {
  return Send<C::CommandSetDeviceSoundVolumeRequest, C::CommandSetDeviceSoundVolumeResponse>(
      device, C::SoundVolumeContent{soundType, static_cast<uint8_t>(volume), true});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetSoundVolume(ORVO_DEVICE device, OrvoSoundVolume* volume) {
  return Run<C::CommandGetDeviceSoundVolumeRequest, C::CommandGetDeviceSoundVolumeResponse>(
      device,
      std::function<void(const C::CommandGetDeviceSoundVolumeResponse&)>(
          [volume](const C::CommandGetDeviceSoundVolumeResponse& answer) {
            *volume = OrvoSoundVolume{answer.content.type, answer.content.volume, {}};
          }),
      C::SoundVolumeContent{volume->soundType, 0, false});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetLanguage(ORVO_DEVICE device, int32_t* language) {
  return Run<C::CommandGetDeviceLanguageRequest, C::CommandGetDeviceLanguageResponse>(
      device, std::function<void(const C::CommandGetDeviceLanguageResponse&)>(
                  [language](const C::CommandGetDeviceLanguageResponse& answer) {
                    *language = answer.content.language;
                  }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetLanguage(ORVO_DEVICE device, int32_t language) {
  return Send<C::CommandRestrictedSetDeviceLanguageRequest, C::CommandRestrictedSetDeviceLanguageResponse>(
      device, C::LanguageContent{language});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetTemperature(ORVO_DEVICE device, uint16_t* temperature) {
  return Get<C::CommandGetTemperatureRequest, C::CommandGetTemperatureResponse>(device, temperature);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetBatteryStatus(ORVO_DEVICE device, OrvoBatteryStatus* battery) {
  return Run<C::CommandGetBatteryStatusRequest, C::CommandGetBatteryStatusResponse>(
      device, std::function<void(const C::CommandGetBatteryStatusResponse&)>(
                  [battery](const C::CommandGetBatteryStatusResponse& answer) {
                    *battery = OrvoBatteryStatus{answer.content.stateOfCharge, 0, answer.content.voltage,
                                                 answer.content.charging, 0};
                  }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetVariable(ORVO_DEVICE device, const char* name, int32_t value) {
  return Send<C::CommandSetVariableRequest, C::CommandSetVariableResponse>(
      device, C::VariableContent{name ? name : "", value});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceRestoreDefaultPrograms(ORVO_DEVICE device) {
  return Send<C::CommandRestoreDefaultProgramsRequest, C::CommandRestoreDefaultProgramsResponse>(device);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceDismissMessage(ORVO_DEVICE device) {
  return WithDevice(device, [](Host& host) -> ORVO_STATUS {
    host.Command<C::CommandDismissMessageRequest, C::CommandDismissMessageResponse>({});
    return 0;
  });
}

// ---- Session control and live adjustment ---------------------------------------

ORVO_EXPORT ORVO_STATUS ORVO_DeviceStartSession(ORVO_DEVICE device, const OrvoStartSessionSettings* settings) {
  return Send<C::CommandStartSessionRequest, C::CommandStartSessionResponse>(
      device, C::StartSessionContent{settings->sessionType, settings->recording != 0, settings->mvc});
}

ORVO_EXPORT ORVO_STATUS ORVO_DevicePauseSession(ORVO_DEVICE device) {
  return RunThenPause<C::CommandPauseSessionRequest, C::CommandPauseSessionResponse>(device, {});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceResumeSession(ORVO_DEVICE device, uint16_t* error) {
  return RunThenPause<C::CommandResumeSessionRequest, C::CommandResumeSessionResponse>(
      device, std::function<void(const C::CommandResumeSessionResponse&)>(
                  [error](const C::CommandResumeSessionResponse& answer) { *error = answer.content.value; }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceStopSession(ORVO_DEVICE device) {
  return RunThenPause<C::CommandStopSessionRequest, C::CommandStopSessionResponse>(device, {});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetSessionType(ORVO_DEVICE device, int32_t* type) {
  return Run<C::CommandGetSessionTypeRequest, C::CommandGetSessionTypeResponse>(
      device, std::function<void(const C::CommandGetSessionTypeResponse&)>(
                  [type](const C::CommandGetSessionTypeResponse& answer) { *type = answer.content.sessionType; }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetSessionStatus(ORVO_DEVICE device, int32_t* state) {
  return Run<C::CommandGetSessionStatusRequest, C::CommandGetSessionStatusResponse>(
      device, std::function<void(const C::CommandGetSessionStatusResponse&)>(
                  [state](const C::CommandGetSessionStatusResponse& answer) { *state = answer.content.state; }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetSessionInformation(ORVO_DEVICE device, uint32_t index,
                                                         OrvoSessionInformation* info) {
  static_assert(sizeof(OrvoSessionInformation) == sizeof(C::SessionInformationRecord));
  return Run<C::CommandGetSessionInformationRequest, C::CommandGetSessionInformationResponse>(
      device,
      std::function<void(const C::CommandGetSessionInformationResponse&)>(
          [info](const C::CommandGetSessionInformationResponse& answer) {
            std::memcpy(info, &answer.content.record, sizeof *info);
          }),
      C::NumberMember<uint8_t, C::names::kSessionIndex>{static_cast<uint8_t>(index)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetSessionMemoryStatus(ORVO_DEVICE device, OrvoSessionMemoryStatus* status) {
  return Run<C::CommandGetSessionMemoryStatusRequest, C::CommandGetSessionMemoryStatusResponse>(
      device, std::function<void(const C::CommandGetSessionMemoryStatusResponse&)>(
                  [status](const C::CommandGetSessionMemoryStatusResponse& answer) {
                    *status = {answer.content.storageSize, answer.content.freeSpace, answer.content.sessions};
                  }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceCanStartSession(ORVO_DEVICE device, OrvoCanStartSession* status) {
  return Run<C::CommandCanStartSessionRequest, C::CommandCanStartSessionResponse>(
      device, std::function<void(const C::CommandCanStartSessionResponse&)>(
                  [status](const C::CommandCanStartSessionResponse& answer) {
                    *status = OrvoCanStartSession{answer.content.canStart, {}, answer.content.reason, 0};
                  }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetAutoThreshold(ORVO_DEVICE device, int32_t channel, uint32_t automatic) {
  return Send<C::CommandSetAutoThresholdRequest, C::CommandSetAutoThresholdResponse>(
      device, C::AutoThresholdContent{channel, (automatic & 0xFF) != 0, true});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetAutoThreshold(ORVO_DEVICE device, int32_t channel, bool* automatic) {
  return Run<C::CommandGetAutoThresholdRequest, C::CommandGetAutoThresholdResponse>(
      device,
      std::function<void(const C::CommandGetAutoThresholdResponse&)>(
          [automatic](const C::CommandGetAutoThresholdResponse& answer) { *automatic = answer.content.value; }),
      C::AutoThresholdContent{channel, false, false});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetThresholdValue(ORVO_DEVICE device, int32_t channel, uint32_t threshold) {
  return Send<C::CommandSetThresholdValueRequest, C::CommandSetThresholdValueResponse>(
      device, C::ThresholdValueContent{channel, static_cast<uint16_t>(threshold), true});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetThresholdValue(ORVO_DEVICE device, int32_t channel, float* threshold) {
  return Run<C::CommandGetThresholdValueRequest, C::CommandGetThresholdValueResponse>(
      device,
      std::function<void(const C::CommandGetThresholdValueResponse&)>(
          [threshold](const C::CommandGetThresholdValueResponse& answer) { *threshold = answer.content.threshold; }),
      C::ThresholdValueContent{channel, 0, false});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetAudioFeedBackType(ORVO_DEVICE device, const int32_t* type) {
  return Send<C::CommandSetAudioFeedbackTypeRequest, C::CommandSetAudioFeedbackTypeResponse>(
      device, C::AudioTypeContent{*type});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetAudioFeedBackType(ORVO_DEVICE device, int32_t* type) {
  return Run<C::CommandGetAudioFeedbackTypeRequest, C::CommandGetAudioFeedbackTypeResponse>(
      device, std::function<void(const C::CommandGetAudioFeedbackTypeResponse&)>(
                  [type](const C::CommandGetAudioFeedbackTypeResponse& answer) { *type = answer.content.audioType; }));
}

ORVO_EXPORT ORVO_STATUS ORVO_IncrementAmplitude(ORVO_DEVICE device, uint32_t channel) {
  return Send<C::CommandIncrementAmplitudeRequest, C::CommandIncrementAmplitudeResponse>(
      device, C::NumberMember<uint8_t, C::names::kChannel>{static_cast<uint8_t>(channel)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DecrementAmplitude(ORVO_DEVICE device, uint32_t channel) {
  return Send<C::CommandDecrementAmplitudeRequest, C::CommandDecrementAmplitudeResponse>(
      device, C::NumberMember<uint8_t, C::names::kChannel>{static_cast<uint8_t>(channel)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetStimLiveAmplitudes(ORVO_DEVICE device, uint16_t amplitudes[4]) {
  return Run<C::CommandGetStimLiveAmplitudesRequest, C::CommandGetStimLiveAmplitudesResponse>(
      device, std::function<void(const C::CommandGetStimLiveAmplitudesResponse&)>(
                  [amplitudes](const C::CommandGetStimLiveAmplitudesResponse& answer) {
                    std::memcpy(amplitudes, answer.content.amplitudes, sizeof answer.content.amplitudes);
                  }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceStartSessionRecording(ORVO_DEVICE device, const char* patientId) {
  // The handle is resolved before the caller's text is read.
  return WithDevice(device, [patientId](Host& host) {
    return host.Command<C::CommandStartSessionRecordingRequest, C::CommandStartSessionRecordingResponse>(
        {}, C::SessionRecordingContent{patientId ? patientId : ""});
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceStopSessionRecording(ORVO_DEVICE device) {
  return Send<C::CommandStopSessionRecordingRequest, C::CommandStopSessionRecordingResponse>(device);
}

// ---- Stored sessions ---------------------------------------------------------------

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetStoredSessionCount(ORVO_DEVICE device, uint16_t* count) {
  return Get<C::CommandGetStoredSessionCountRequest, C::CommandGetStoredSessionCountResponse>(device, count);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetStoredSessionInfo(ORVO_DEVICE device, int32_t index, OrvoStoredSessionInfo* info) {
  return Run<C::CommandGetStoredSessionInfoRequest, C::CommandGetStoredSessionInfoResponse>(
      device,
      std::function<void(const C::CommandGetStoredSessionInfoResponse&)>(
          [info](const C::CommandGetStoredSessionInfoResponse& answer) { *info = answer.content.record; }),
      C::IndexContent{static_cast<uint16_t>(index)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceDeleteStoredSession(ORVO_DEVICE device, int32_t index) {
  return Send<C::CommandDeleteStoredSessionRequest, C::CommandDeleteStoredSessionResponse>(
      device, C::IndexContent{static_cast<uint16_t>(index)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceDeleteAllStoredSessions(ORVO_DEVICE device) {
  return Send<C::CommandDeleteAllStoredSessionsRequest, C::CommandDeleteAllStoredSessionsResponse>(device);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceDownloadSetCallback(ORVO_DEVICE device, OrvoDownloadCallback callback, void* user) {
  return WithDevice(device, [=](Host& host) -> ORVO_STATUS {
    host.Download().SetCallback(callback, user);
    return 0;
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceDownloadStoredSession(ORVO_DEVICE device, int32_t index, int32_t format,
                                                         const char16_t* file) {
  return WithLink(device, [=](Host& host) { return host.Download().Start(file, index, format); });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceDownloadStoredSessionError(ORVO_DEVICE device, uint32_t batch) {
  return Send<C::CommandDownloadStoredSessionErrorRequest, C::CommandDownloadStoredSessionErrorResponse>(
      device, C::BatchContent{batch});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceDownloadStoredSessionEnd(ORVO_DEVICE device) {
  return WithDevice(device, [](Host& host) { return host.Download().End(); });
}

// ---- Stimulation parameters and programs -------------------------------------------

namespace {

// What a call with a null record, name or text answers: nothing is sent.
constexpr ORVO_STATUS kInvalidArgument = 3;

// A readback whose answer's record goes over the caller's whenever the
// recorder answered, zeros included.
template <typename Request, typename Response, typename Record, typename... Args>
ORVO_STATUS ReadBack(Host& host, Record* out, const Args&... args) {
  return host.Command<Request, Response>(
      std::function<void(const Response&)>([out](const Response& answer) { *out = answer.content.record; }), args...);
}

}  // namespace

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUploadStimSessionParameters(ORVO_DEVICE device,
                                                               const OrvoStimSessionParameters* parameters) {
  if (!parameters) return kInvalidArgument;
  return RunThenPause<C::CommandUploadStimSessionParametersRequest, C::CommandUploadStimSessionParametersResponse>(
      device, {}, C::StimParametersContent{*parameters});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetStimSessionParameters(ORVO_DEVICE device, OrvoStimSessionParameters* parameters) {
  if (!parameters) return kInvalidArgument;
  return WithDevice(device, [parameters](Host& host) {
    return ReadBack<C::CommandGetStimSessionParametersRequest, C::CommandGetStimSessionParametersResponse>(host,
                                                                                                          parameters);
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUploadCustomStimProgram(ORVO_DEVICE device, const OrvoStimProgram* program) {
  if (!program) return kInvalidArgument;
  return RunThenPause<C::CommandUploadCustomStimProgramRequest, C::CommandUploadCustomStimProgramResponse>(
      device, {}, C::StimProgramContent{*program});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetStimProgramParameters(ORVO_DEVICE device, uint32_t position,
                                                           OrvoStimProgram* program) {
  if (!program) return kInvalidArgument;
  return WithDevice(device, [position, program](Host& host) {
    // The position is the caller's to see even when the link is closed.
    program->programPos = static_cast<uint8_t>(position);
    return ReadBack<C::CommandGetStimProgramParametersRequest, C::CommandGetStimProgramParametersResponse>(
        host, program, C::NumberMember<uint8_t, C::names::kProgramPos>{static_cast<uint8_t>(position)});
  });
}

// ---- Biofeedback, ETS and RETS parameters and session variables ---------------------

namespace {

// An upload of a session's parameters with the patient identifier, the
// flag and the filter settings (none for the plain exports).
template <typename Request, typename Response, typename Record>
ORVO_STATUS UploadSession(ORVO_DEVICE device, const Record* record, const char* patientId, uint32_t flag,
                          const OrvoFilterSettings& filter) {
  if (!record || !patientId) return kInvalidArgument;
  decltype(Request::content) content;
  content.record = *record;
  content.extras = C::SessionUploadExtras{patientId, static_cast<uint8_t>(flag), filter};
  return RunThenPause<Request, Response>(device, {}, content);
}

template <typename Request, typename Response, typename Record>
ORVO_STATUS ReadSessionRecord(ORVO_DEVICE device, Record* out) {
  if (!out) return kInvalidArgument;
  return WithDevice(device, [out](Host& host) { return ReadBack<Request, Response>(host, out); });
}

}  // namespace

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUploadBioFeedBackSessionParameters(
    ORVO_DEVICE device, const OrvoBiofeedbackSessionParameters* parameters, const char* patientId, uint32_t flag) {
  return UploadSession<C::CommandUploadBiofeedbackSessionParametersRequest,
                       C::CommandUploadBiofeedbackSessionParametersResponse>(device, parameters, patientId, flag, {});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUploadBioFeedBackSessionParametersEx(
    ORVO_DEVICE device, const OrvoBiofeedbackSessionParameters* parameters, const char* patientId, uint32_t flag,
    OrvoFilterSettings filter) {
  return UploadSession<C::CommandUploadBiofeedbackSessionParametersRequest,
                       C::CommandUploadBiofeedbackSessionParametersResponse>(device, parameters, patientId, flag,
                                                                            filter);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUploadETSSessionParameters(ORVO_DEVICE device,
                                                              const OrvoETSSessionParameters* parameters,
                                                              const char* patientId, uint32_t flag) {
  return UploadSession<C::CommandUploadETSSessionParametersRequest, C::CommandUploadETSSessionParametersResponse>(
      device, parameters, patientId, flag, {});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUploadETSSessionParametersEx(ORVO_DEVICE device,
                                                                const OrvoETSSessionParameters* parameters,
                                                                const char* patientId, uint32_t flag,
                                                                OrvoFilterSettings filter) {
  return UploadSession<C::CommandUploadETSSessionParametersRequest, C::CommandUploadETSSessionParametersResponse>(
      device, parameters, patientId, flag, filter);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUploadRETSSessionParameters(ORVO_DEVICE device,
                                                               const OrvoRETSSessionParameters* parameters,
                                                               const char* patientId, uint32_t flag) {
  return UploadSession<C::CommandUploadRETSSessionParametersRequest, C::CommandUploadRETSSessionParametersResponse>(
      device, parameters, patientId, flag, {});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUploadRETSSessionParametersEx(ORVO_DEVICE device,
                                                                 const OrvoRETSSessionParameters* parameters,
                                                                 const char* patientId, uint32_t flag,
                                                                 OrvoFilterSettings filter) {
  return UploadSession<C::CommandUploadRETSSessionParametersRequest, C::CommandUploadRETSSessionParametersResponse>(
      device, parameters, patientId, flag, filter);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetBioFeedBackSessionParameters(ORVO_DEVICE device,
                                                                   OrvoBiofeedbackSessionParameters* parameters) {
  return ReadSessionRecord<C::CommandGetBiofeedbackSessionParametersRequest,
                           C::CommandGetBiofeedbackSessionParametersResponse>(device, parameters);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetETSSessionParameters(ORVO_DEVICE device, OrvoETSSessionParameters* parameters) {
  return ReadSessionRecord<C::CommandGetETSSessionParametersRequest, C::CommandGetETSSessionParametersResponse>(
      device, parameters);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetRETSSessionParameters(ORVO_DEVICE device, OrvoRETSSessionParameters* parameters) {
  return ReadSessionRecord<C::CommandGetRETSSessionParametersRequest, C::CommandGetRETSSessionParametersResponse>(
      device, parameters);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetSessionVariables(ORVO_DEVICE device, OrvoSessionVariables* variables) {
  return ReadSessionRecord<C::CommandGetSessionVariablesRequest, C::CommandGetSessionVariablesResponse>(device,
                                                                                                       variables);
}

// ---- Diagnostics, maintenance and service -------------------------------------------

namespace {

// A getter whose record reaches the caller only on success.
template <typename Request, typename Response, typename Out, typename Copy>
ORVO_STATUS GetOnSuccess(ORVO_DEVICE device, Out* out, Copy copy) {
  if (!out) return kInvalidArgument;
  Out local{};
  const ORVO_STATUS status = Run<Request, Response>(
      device, std::function<void(const Response&)>([&](const Response& answer) { copy(answer, local); }));
  if (status == 0) *out = local;
  return status;
}

}  // namespace

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetErrorLog(ORVO_DEVICE device, OrvoErrorLog* log) {
  return GetOnSuccess<C::CommandGetErrorLogRequest, C::CommandGetErrorLogResponse>(
      device, log, [](const C::CommandGetErrorLogResponse& answer, OrvoErrorLog& out) {
        std::memcpy(out.entries, answer.content.entries, sizeof out.entries);
      });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetErrorStatus(ORVO_DEVICE device, OrvoErrorStatus* status) {
  if (!status) return kInvalidArgument;
  return Run<C::CommandGetErrorStatusRequest, C::CommandGetErrorStatusResponse>(
      device, std::function<void(const C::CommandGetErrorStatusResponse&)>(
                  [status](const C::CommandGetErrorStatusResponse& answer) {
                    *status = OrvoErrorStatus{answer.content.reason, answer.content.severity};
                  }));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetLastSelftestDate(ORVO_DEVICE device, OrvoDateTime* date) {
  return GetOnSuccess<C::CommandGetLastSelfTestDateRequest, C::CommandGetLastSelfTestDateResponse>(
      device, date, [](const C::CommandGetLastSelfTestDateResponse& answer, OrvoDateTime& out) {
        std::memcpy(&out, answer.content.dateTime.fields, sizeof out);
      });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceLaunchSelfTest(ORVO_DEVICE device) {
  return Send<C::CommandLaunchSelfTestRequest, C::CommandLaunchSelfTestResponse>(device);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceRebootIntoBootLoader(ORVO_DEVICE device) {
  return Send<C::CommandRebootIntoBootloaderRequest, C::CommandRebootIntoBootloaderResponse>(device);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceShutdown(ORVO_DEVICE device, uint32_t reboot) {
  return Send<C::CommandShutdownDeviceRequest, C::CommandShutdownDeviceResponse>(
      device, C::FlagMember<C::names::kReboot>{(reboot & 0xFF) != 0});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceUnlockRestrictedCommands(ORVO_DEVICE device, const char* accessCode) {
  return WithDevice(device, [accessCode](Host& host) -> ORVO_STATUS {
    if (!accessCode) return kInvalidArgument;
    return host.Command<C::CommandUnlockRestrictedCommandsRequest, C::CommandUnlockRestrictedCommandsResponse>(
        {}, C::AuthKeyContent{accessCode});
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceRestrictedSetDeviceInfo(ORVO_DEVICE device, const OrvoDeviceInfo* info) {
  if (!info) return kInvalidArgument;
  return Send<C::CommandRestrictedSetDeviceInfoRequest, C::CommandRestrictedSetDeviceInfoResponse>(
      device, C::ServiceDeviceInfoContent::From(*info));
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceRestrictedGetMultiCharacter(ORVO_DEVICE device, uint8_t* enabled) {
  if (!enabled) return kInvalidArgument;
  return Get<C::CommandRestrictedGetMultiCharacterRequest, C::CommandRestrictedGetMultiCharacterResponse>(device,
                                                                                                          enabled);
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceRestrictedSetMultiCharacter(ORVO_DEVICE device, uint32_t enable) {
  return Send<C::CommandRestrictedSetMultiCharacterRequest, C::CommandRestrictedSetMultiCharacterResponse>(
      device, C::FlagMember<C::names::kEnable>{(enable & 0xFF) != 0});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceTestJIG(ORVO_DEVICE device, OrvoTestJig* jig) {
  if (!jig) return kInvalidArgument;
  return Run<C::CommandTestJIGRequest, C::CommandTestJIGResponse>(
      device,
      std::function<void(const C::CommandTestJIGResponse&)>(
          [jig](const C::CommandTestJIGResponse& answer) { *jig = answer.content.record; }),
      C::TestJigContent{*jig});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceSetDaisyChainOutput(ORVO_DEVICE device, uint32_t value) {
  return Send<C::CommandSetDaisyOutputRequest, C::CommandSetDaisyOutputResponse>(
      device, C::NumberMember<uint8_t, C::names::kValue>{static_cast<uint8_t>(value)});
}

ORVO_EXPORT ORVO_STATUS ORVO_DeviceGetDaisyChainInputs(ORVO_DEVICE device, uint8_t* value) {
  if (!value) return kInvalidArgument;
  return Get<C::CommandGetDaisyInputsRequest, C::CommandGetDaisyInputsResponse>(device, value);
}

// ---- Firmware update and file upload ------------------------------------------------

namespace {

constexpr ORVO_STATUS kNoCallback = OrvoStatus(ORVO_CLASS_NO_CALLBACK, 0);
constexpr ORVO_STATUS kCannotOpen = OrvoStatus(9, 0);

// Work on a device whose link is open: 0x68 << 32 for an unknown handle,
// 0x76 << 32 for a closed link.
template <typename Work>
ORVO_STATUS OnOpenLink(ORVO_DEVICE device, Work work) {
  return WithDevice(device, [&work](Host& host) -> ORVO_STATUS {
    return host.LinkOpen() ? work(host) : kNotConnected;
  });
}

// Clears an upload's flags unless the start succeeded and its worker took
// them over.
class UploadStartGuard {
 public:
  ~UploadStartGuard() {
    if (!kept_) {
      QZR::Orvo::UploadFlags().cancel = false;
      QZR::Orvo::UploadFlags().running = false;
    }
  }
  void Keep() { kept_ = true; }

 private:
  bool kept_ = false;
};

// An upload's start after its source has been measured: announces the file
// and hands the batches to a worker of their own.
ORVO_STATUS StartUpload(ORVO_DEVICE device, uint8_t fileId, const char* fileName, const char* path, uint32_t size,
                        uint32_t checksum, QZR::Orvo::UploadSource source, OrvoUploadCallback callback, void* user,
                        UploadStartGuard& guard) {
  const uint64_t batches = QZR::Orvo::UploadBatchCount(size);
  if (batches > QZR::Orvo::kMaxUploadBatches) return kInvalidArgument;
  const QZR::Orvo::UploadPlan plan{size, static_cast<uint16_t>(batches), checksum};
  const ORVO_STATUS status = ORVO_UploadFileStart(device, fileId, fileName, path, size, plan.batchCount, checksum);
  if (status != 0) return status;
  guard.Keep();
  QZR::Orvo::StartDetached([=, source = std::move(source)] {
    QZR::Orvo::RunFileUpload(
        [device, fileId](uint16_t batch, const uint8_t* data, uint16_t length, uint8_t* result) {
          return ORVO_UploadFileWriteBatch(device, fileId, batch, data, length, result);
        },
        source, plan, callback, user);
  });
  return 0;
}

// Takes the process's one upload: 122 while another runs.
bool TakeUpload() {
  bool idle = false;
  if (!QZR::Orvo::UploadFlags().running.compare_exchange_strong(idle, true)) return false;
  QZR::Orvo::UploadFlags().cancel = false;
  return true;
}

}  // namespace

ORVO_EXPORT ORVO_STATUS ORVO_WriteUpdateBatch(ORVO_DEVICE device, uint32_t offset, const uint8_t* data,
                                              uint32_t length, OrvoUpdateAck* ack, uint32_t timeoutMs) {
  if (!data && length > 0) return kInvalidArgument;
  return OnOpenLink(device, [&](Host& host) {
    return host.Engine().Batches().SendUpdateBatch(offset, data, length, ack, timeoutMs);
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_Update(ORVO_DEVICE device, const uint8_t* image, uint32_t length,
                                    OrvoUpdateCallback callback, void* user) {
  auto& flags = QZR::Orvo::UpdateFlags();
  if (flags.running) return ORVO_UPDATE_RUNNING;
  if (!callback) return kNoCallback;
  if (!image && length > 0) return kInvalidArgument;
  bool idle = false;
  if (!flags.running.compare_exchange_strong(idle, true)) return ORVO_UPDATE_RUNNING;
  flags.cancel = false;
  QZR::Orvo::StartDetached([=] {
    QZR::Orvo::RunFirmwareUpdate(
        [device](uint32_t offset, const uint8_t* data, uint32_t n, OrvoUpdateAck* ack, uint32_t timeoutMs) {
          return ORVO_WriteUpdateBatch(device, offset, data, n, ack, timeoutMs);
        },
        image, length, callback, user);
  });
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_UpdateCancel(ORVO_DEVICE) {
  QZR::Orvo::UpdateFlags().cancel = true;
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_UploadFileStart(ORVO_DEVICE device, uint8_t fileId, const char* fileName,
                                             const char* path, uint32_t fileSize, uint16_t batchCount,
                                             uint32_t checksum) {
  if (!fileName || !path) return kInvalidArgument;
  return OnOpenLink(device, [&](Host& host) {
    return host.Command<C::CommandUploadFileStartRequest, C::CommandUploadFileStartResponse>(
        {}, C::UploadFileStartContent{C::PaddedName(path), checksum, C::PaddedName(fileName), fileId, fileSize,
                                      batchCount});
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_UploadFileWriteBatch(ORVO_DEVICE device, uint8_t fileId, uint16_t batchNumber,
                                                  const uint8_t* data, uint32_t length, uint8_t* result) {
  if ((!data && length > 0) || !result) return kInvalidArgument;
  return OnOpenLink(device, [&](Host& host) {
    return host.Engine().Batches().SendUploadBatch(fileId, batchNumber, data, static_cast<uint16_t>(length), result);
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_UploadFilePtr(ORVO_DEVICE device, uint8_t fileId, const uint8_t* data, uint32_t size,
                                           const char* fileName, const char* path, OrvoUploadCallback callback,
                                           void* user) {
  if (!TakeUpload()) return ORVO_UPLOAD_RUNNING;
  UploadStartGuard guard;
  if (!Manager().FindDevice(device)) return kUnknownDevice;
  if (!callback) return kNoCallback;
  if (!fileName || !path) return kInvalidArgument;
  // A null buffer is not read: the worker reports it.
  QZR::Orvo::UploadSource source;
  if (data)
    source = [data, size](size_t offset, uint8_t* out, size_t n) {
      if (offset + n > size) return false;
      std::memcpy(out, data + offset, n);
      return true;
    };
  const uint32_t checksum = data ? QZR::Orvo::ByteSum(data, size) : 0;
  return StartUpload(device, fileId, fileName, path, size, checksum, std::move(source), callback, user, guard);
}

ORVO_EXPORT ORVO_STATUS ORVO_UploadFile(ORVO_DEVICE device, uint8_t fileId, const char* localPath,
                                        const char* fileName, const char* path, OrvoUploadCallback callback,
                                        void* user) {
  if (!TakeUpload()) return ORVO_UPLOAD_RUNNING;
  UploadStartGuard guard;
  if (!Manager().FindDevice(device)) return kUnknownDevice;
  if (!callback) return kNoCallback;
  if (!localPath || !fileName || !path) return kInvalidArgument;
  std::FILE* measured = std::fopen(localPath, "rb");
  if (!measured) return kCannotOpen;
  uint32_t size = 0;
  uint32_t checksum = 0;
  uint8_t chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, measured)) > 0;) {
    checksum = QZR::Orvo::ByteSum(chunk, n, checksum);
    size += static_cast<uint32_t>(n);
  }
  std::fclose(measured);
  // The worker reads the file afresh, only the bytes the start counted.
  const std::string file = localPath;
  QZR::Orvo::UploadSource source = [file, handle = std::shared_ptr<std::FILE>()](size_t offset, uint8_t* out,
                                                                                size_t n) mutable {
    if (!handle) handle.reset(std::fopen(file.c_str(), "rb"), [](std::FILE* f) {
      if (f) std::fclose(f);
    });
    return handle && std::fseek(handle.get(), static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(out, 1, n, handle.get()) == n;
  };
  return StartUpload(device, fileId, fileName, path, size, checksum, std::move(source), callback, user, guard);
}

ORVO_EXPORT ORVO_STATUS ORVO_UploadFileCancel(ORVO_DEVICE device, uint8_t fileId) {
  return WithDevice(device, [fileId](Host& host) -> ORVO_STATUS {
    QZR::Orvo::UploadFlags().cancel = true;
    if (!host.LinkOpen()) return kNotConnected;
    return host.Command<C::CommandUploadFileCancelRequest, C::CommandUploadFileCancelResponse>(
        {}, C::NumberMember<uint8_t, C::names::kFileId>{fileId});
  });
}

ORVO_EXPORT ORVO_STATUS ORVO_DeleteFile(ORVO_DEVICE device, const char* file) {
  if (!file) return kInvalidArgument;
  return Send<C::CommandDeleteFileRequest, C::CommandDeleteFileResponse>(device, C::DeleteFileContent{file});
}

ORVO_EXPORT ORVO_STATUS ORVO_StartFileEnum(ORVO_DEVICE device) {
  return Send<C::CommandStartFileEnumRequest, C::CommandStartFileEnumResponse>(device);
}

// ---- Wearable session files ------------------------------------------------------

namespace {

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// The process-wide list; callers list and read it from one thread.
QZR::Orvo::Files::RecordedSessionList& RecordedSessions() {
  static QZR::Orvo::Files::RecordedSessionList list;
  return list;
}

}  // namespace

ORVO_EXPORT ORVO_STATUS ORVO_BeginRecordedSessionsEnum(const char16_t* folder) {
  RecordedSessions().Begin(Text(folder));
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_GetRecordedSessionsCount(uint32_t* count) {
  *count = RecordedSessions().Count();
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_GetRecordedSessionInfo(uint32_t index, const OrvoSessionHeader** header,
                                                    const char16_t** name) {
  if (const auto* entry = RecordedSessions().Entry(index)) {
    *header = &entry->header;
    *name = entry->name;
  }
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_EndRecordedSessionsEnum() {
  RecordedSessions().End();
  return 0;
}

ORVO_EXPORT ORVO_STATUS ORVO_GetSessionFileInfo(const char16_t* file, OrvoSessionHeader* header) {
  return QZR::Orvo::Files::ReadSessionHeader(Text(file), header) ? 0 : QZR::Orvo::kDownloadRefused;
}

ORVO_EXPORT ORVO_STATUS ORVO_ExportRecordedSession(const char16_t* sessionFile, const char16_t* exportFile,
                                                   bool option, uint32_t* sampleCount, OrvoExportCallback callback,
                                                   void* user, int32_t typeA, int32_t typeB) {
  return QZR::Orvo::Files::ExportRecordedSession(
      {Text(sessionFile), Text(exportFile), option, sampleCount, callback, user, typeA, typeB});
}
