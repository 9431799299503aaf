// Parameters of the EMG-driven sessions (biofeedback, ETS, RETS) and the
// variables of a running session. Uploads carry the record's members, the
// host's local "Date" and "Time", the patient identifier and, when asked
// to, the EMG filter members; readbacks fill the record member by member.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/commands/RecordMembers.h"
#include "devices/wearable/commands/SimpleCommand.h"

namespace QZR::Orvo::Commands {

const RecordMembers& BiofeedbackMembers();
const RecordMembers& EtsMembers();
const RecordMembers& RetsMembers();
const RecordMembers& SessionVariableMembers();

// What an upload sends besides its record. The flag is kept but sent in no
// member; the filter members go only when sendFilter is not 0.
struct SessionUploadExtras {
  std::string patientId;
  uint8_t flag = 0;
  OrvoFilterSettings filter{};
};
void WriteSessionUploadExtras(const SessionUploadExtras& extras, nlohmann::json& content);

// A record read and written through its member table.
template <typename Record, const RecordMembers& (*Members)()>
struct MemberRecordContent {
  Record record{};
  nlohmann::json Write() const {
    nlohmann::json content = nlohmann::json::object();
    WriteMembers(&record, Members(), content);
    return content;
  }
  void Read(const nlohmann::json& json) { ReadMembers(json, &record, Members()); }
};

template <typename Record, const RecordMembers& (*Members)()>
struct SessionUploadContent : MemberRecordContent<Record, Members> {
  SessionUploadExtras extras;
  nlohmann::json Write() const {
    nlohmann::json content = MemberRecordContent<Record, Members>::Write();
    WriteSessionUploadExtras(extras, content);
    return content;
  }
};

using BiofeedbackUploadContent = SessionUploadContent<OrvoBiofeedbackSessionParameters, BiofeedbackMembers>;
using EtsUploadContent = SessionUploadContent<OrvoETSSessionParameters, EtsMembers>;
using RetsUploadContent = SessionUploadContent<OrvoRETSSessionParameters, RetsMembers>;
using BiofeedbackContent = MemberRecordContent<OrvoBiofeedbackSessionParameters, BiofeedbackMembers>;
using EtsContent = MemberRecordContent<OrvoETSSessionParameters, EtsMembers>;
using RetsContent = MemberRecordContent<OrvoRETSSessionParameters, RetsMembers>;
using SessionVariablesContent = MemberRecordContent<OrvoSessionVariables, SessionVariableMembers>;

namespace names {
inline constexpr char kUploadBiofeedback[] = "UploadBioFeedbackSessionParameters";
inline constexpr char kGetBiofeedback[] = "GetBioFeedbackSessionParameters";
inline constexpr char kUploadEts[] = "UploadETSSessionParameters";
inline constexpr char kGetEts[] = "GetETSSessionParameters";
inline constexpr char kUploadRets[] = "UploadRETSSessionParameters";
inline constexpr char kGetRets[] = "GetRETSSessionParameters";
inline constexpr char kGetSessionVariables[] = "GetSessionVariables";
}  // namespace names

using CommandUploadBiofeedbackSessionParametersRequest = SimpleRequest<names::kUploadBiofeedback, BiofeedbackUploadContent>;
using CommandUploadBiofeedbackSessionParametersResponse = SimpleResponse<names::kUploadBiofeedback>;
using CommandGetBiofeedbackSessionParametersRequest = SimpleRequest<names::kGetBiofeedback>;
using CommandGetBiofeedbackSessionParametersResponse = SimpleResponse<names::kGetBiofeedback, BiofeedbackContent>;
using CommandUploadETSSessionParametersRequest = SimpleRequest<names::kUploadEts, EtsUploadContent>;
using CommandUploadETSSessionParametersResponse = SimpleResponse<names::kUploadEts>;
using CommandGetETSSessionParametersRequest = SimpleRequest<names::kGetEts>;
using CommandGetETSSessionParametersResponse = SimpleResponse<names::kGetEts, EtsContent>;
using CommandUploadRETSSessionParametersRequest = SimpleRequest<names::kUploadRets, RetsUploadContent>;
using CommandUploadRETSSessionParametersResponse = SimpleResponse<names::kUploadRets>;
using CommandGetRETSSessionParametersRequest = SimpleRequest<names::kGetRets>;
// The RETS readback reads the members that the RETS upload writes.
using CommandGetRETSSessionParametersResponse = SimpleResponse<names::kGetRets, RetsContent>;
using CommandGetSessionVariablesRequest = SimpleRequest<names::kGetSessionVariables>;
using CommandGetSessionVariablesResponse = SimpleResponse<names::kGetSessionVariables, SessionVariablesContent>;

}  // namespace QZR::Orvo::Commands
