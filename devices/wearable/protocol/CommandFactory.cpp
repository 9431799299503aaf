#include "devices/wearable/protocol/CommandFactory.h"

#include "devices/wearable/commands/ChannelStatusCommands.h"
#include "devices/wearable/commands/ConnectionCommands.h"
#include "devices/wearable/commands/DeviceInfoCommands.h"
#include "devices/wearable/commands/DeviceSettingsCommands.h"
#include "devices/wearable/commands/DiagnosticCommands.h"
#include "devices/wearable/commands/FileCommands.h"
#include "devices/wearable/commands/SessionCommands.h"
#include "devices/wearable/commands/SessionEvents.h"
#include "devices/wearable/commands/SessionParameterCommands.h"
#include "devices/wearable/commands/StimParameterCommands.h"
#include "devices/wearable/commands/StoredSessionCommands.h"
#include "devices/wearable/commands/StreamingCommands.h"

namespace QZR::Orvo::Commands {

namespace {

template <typename T>
std::pair<std::string, CommandFactory::Maker> Entry() {
  return {T().Name(), [] { return std::make_shared<T>(); }};
}

}  // namespace

CommandFactory& CommandFactory::Instance() {
  static CommandFactory factory;
  return factory;
}

CommandFactory::CommandFactory()
    : table_{
          Entry<CommandOpenConnectionResponse>(),
          Entry<CommandCloseConnectionResponse>(),
          Entry<CommandGetDeviceStatusResponse>(),
          Entry<CommandGetConnectionConfigResponse>(),
          Entry<CommandSwitchToServicePortResponse>(),
          Entry<CommandGetChannelStatusResponse>(),
          Entry<CommandGetDeviceInfoResponse>(),
          Entry<EventDeviceStatusChangedResponse>(),
          Entry<EventAccessStatusChanged>(),
          Entry<EventEncoderStatusChanged>(),
          Entry<CommandStartStreamingResponse>(),
          Entry<CommandStopStreamingResponse>(),
          Entry<CommandSetBufferSpaceEventResponse>(),
          Entry<EventChannelStatusChangedResponse>(),
          Entry<EventBufferSpaceChangedResponse>(),
          Entry<EventThresholdChangedResponse>(),
          Entry<EventSessionStatusChanged>(),
          Entry<EventCanStartSession>(),
          Entry<EventBiofeedbackPhaseStatusChangedResponse>(),
          Entry<EventStimPhaseStatusChangedResponse>(),
          Entry<EventETSPhaseStatusChangedResponse>(),
          Entry<EventStimAmplitudeChangedResponse>(),
          Entry<EventPatientDetectStatusChangedResponse>(),
          Entry<EventCurrentDensityTrippedResponse>(),
          Entry<CommandSetDeviceDateTimeResponse>(),
          Entry<CommandGetDeviceDateTimeResponse>(),
          Entry<CommandSetDeviceScreenContrastResponse>(),
          Entry<CommandGetDeviceScreenContrastResponse>(),
          Entry<CommandSetDeviceScreenBrightnessResponse>(),
          Entry<CommandGetDeviceScreenBrightnessResponse>(),
          Entry<CommandSetDeviceRecordingSettingResponse>(),
          Entry<CommandGetDeviceRecordingSettingResponse>(),
          Entry<CommandSetDeviceSoundVolumeResponse>(),
          Entry<CommandGetDeviceSoundVolumeResponse>(),
          Entry<CommandGetDeviceLanguageResponse>(),
          Entry<CommandRestrictedSetDeviceLanguageResponse>(),
          Entry<CommandGetTemperatureResponse>(),
          Entry<CommandGetBatteryStatusResponse>(),
          Entry<CommandSetVariableResponse>(),
          Entry<CommandRestoreDefaultProgramsResponse>(),
          Entry<CommandDismissMessageResponse>(),
          Entry<EventBatteryLevelCriticalResponse>(),
          Entry<EventDevicePowerChangedResponse>(),
          Entry<EventBatteryPowerChangedResponse>(),
          Entry<CommandStartSessionResponse>(),
          Entry<CommandPauseSessionResponse>(),
          Entry<CommandResumeSessionResponse>(),
          Entry<CommandStopSessionResponse>(),
          Entry<CommandGetSessionTypeResponse>(),
          Entry<CommandGetSessionStatusResponse>(),
          Entry<CommandGetSessionInformationResponse>(),
          Entry<CommandGetSessionMemoryStatusResponse>(),
          Entry<CommandCanStartSessionResponse>(),
          Entry<CommandSetAutoThresholdResponse>(),
          Entry<CommandGetAutoThresholdResponse>(),
          Entry<CommandSetThresholdValueResponse>(),
          Entry<CommandGetThresholdValueResponse>(),
          Entry<CommandSetAudioFeedbackTypeResponse>(),
          Entry<CommandGetAudioFeedbackTypeResponse>(),
          Entry<CommandIncrementAmplitudeResponse>(),
          Entry<CommandDecrementAmplitudeResponse>(),
          Entry<CommandGetStimLiveAmplitudesResponse>(),
          Entry<CommandStartSessionRecordingResponse>(),
          Entry<CommandStopSessionRecordingResponse>(),
          Entry<CommandGetStoredSessionCountResponse>(),
          Entry<CommandGetStoredSessionInfoResponse>(),
          Entry<CommandDeleteStoredSessionResponse>(),
          Entry<CommandDeleteAllStoredSessionsResponse>(),
          Entry<CommandDownloadStoredSessionResponse>(),
          Entry<CommandDownloadStoredSessionErrorResponse>(),
          Entry<CommandDownloadStoredSessionEndResponse>(),
          Entry<CommandUploadStimSessionParametersResponse>(),
          Entry<CommandGetStimSessionParametersResponse>(),
          Entry<CommandUploadCustomStimProgramResponse>(),
          Entry<CommandGetStimProgramParametersResponse>(),
          Entry<CommandUploadBiofeedbackSessionParametersResponse>(),
          Entry<CommandGetBiofeedbackSessionParametersResponse>(),
          Entry<CommandUploadETSSessionParametersResponse>(),
          Entry<CommandGetETSSessionParametersResponse>(),
          Entry<CommandUploadRETSSessionParametersResponse>(),
          Entry<CommandGetRETSSessionParametersResponse>(),
          Entry<CommandGetSessionVariablesResponse>(),
          Entry<CommandGetErrorLogResponse>(),
          Entry<CommandGetErrorStatusResponse>(),
          Entry<CommandGetLastSelfTestDateResponse>(),
          Entry<CommandLaunchSelfTestResponse>(),
          Entry<CommandRebootIntoBootloaderResponse>(),
          Entry<CommandShutdownDeviceResponse>(),
          Entry<CommandUnlockRestrictedCommandsResponse>(),
          Entry<CommandRestrictedSetDeviceInfoResponse>(),
          Entry<CommandRestrictedGetMultiCharacterResponse>(),
          Entry<CommandRestrictedSetMultiCharacterResponse>(),
          Entry<CommandTestJIGResponse>(),
          Entry<CommandSetDaisyOutputResponse>(),
          Entry<CommandGetDaisyInputsResponse>(),
          Entry<EventSelfTestResultResponse>(),
          Entry<EventCriticalErrorDetectedResponse>(),
          Entry<EventErrorStatusChange>(),
          Entry<EventFatSystemNotifyResponse>(),
          Entry<CommandUploadFileStartResponse>(),
          Entry<CommandUploadFileCancelResponse>(),
          Entry<CommandDeleteFileResponse>(),
          Entry<CommandStartFileEnumResponse>(),
      } {}

std::shared_ptr<CommandBase> CommandFactory::Create(std::string text) const {
  try {
    const auto value = nlohmann::json::parse(text);
    if (!value.is_object()) return nullptr;
    const auto id = value.find("ID");
    if (id == value.end() || !id->is_string()) return nullptr;
    const auto entry = table_.find(id->get_ref<const std::string&>());
    if (entry == table_.end()) return nullptr;
    auto object = entry->second();
    object->FromText(text);
    return object;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace QZR::Orvo::Commands
