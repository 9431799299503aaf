#include "devices/live/com/CQZRLiveText.h"

#include "com/DispatchBind.h"

namespace {

const com::DispatchMember<CQZRLiveText> kLiveTextMembers[] = {
    // IQZRLiveText
    com::MethodResult<&CQZRLiveText::GetPhysicalChannelText>(u"GetPhysicalChannelText", 1),
    com::MethodResult<&CQZRLiveText::GetRecordingModeText>(u"GetRecordingModeText", 2),
    com::MethodResult<&CQZRLiveText::GetSensorTypeText>(u"GetSensorTypeText", 3),
    com::MethodResult<&CQZRLiveText::GetEncoderModelTypeText>(u"GetEncoderModelTypeText", 4),
    com::MethodResult<&CQZRLiveText::GetSensorStateText>(u"GetSensorStateText", 5),
    com::MethodResult<&CQZRLiveText::GetSynchronizationStateText>(u"GetSynchronizationStateText", 6),
    com::MethodResult<&CQZRLiveText::GetImpedanceCheckResultText>(u"GetImpedanceCheckResultText", 7),
    com::MethodResult<&CQZRLiveText::GetEncoderStateText>(u"GetEncoderStateText", 8),
    com::MethodResult<&CQZRLiveText::GetConnectionTypeText>(u"GetConnectionTypeText", 9),
    com::MethodResult<&CQZRLiveText::GetProtocolTypeText>(u"GetProtocolTypeText", 10),
    com::MethodResult<&CQZRLiveText::GetUnitTypeText>(u"GetUnitTypeText", 11),
    com::MethodResult<&CQZRLiveText::GetPlaybackModeText>(u"GetPlaybackModeText", 12),
    com::MethodResult<&CQZRLiveText::GetEventTypeText>(u"GetEventTypeText", 13),
    com::MethodResult<&CQZRLiveText::GetEventHorizonText>(u"GetEventHorizonText", 14),
    com::MethodResult<&CQZRLiveText::GetConnectionCommandText>(u"GetConnectionCommandText", 15),
    com::MethodResult<&CQZRLiveText::GetNotificationActiveBitText>(u"GetNotificationActiveBitText", 16),
    com::MethodResult<&CQZRLiveText::GetNotificationMessageText>(u"GetNotificationMessageText", 17),
    com::MethodResult<&CQZRLiveText::GetImpCheckCalculationTypeText>(u"GetImpCheckCalculationTypeText", 18),
};

}  // namespace

std::span<const com::DispatchMember<CQZRLiveText>> CQZRLiveText::DispatchMembers(std::type_identity<IQZRLiveText>) {
  return kLiveTextMembers;
}
