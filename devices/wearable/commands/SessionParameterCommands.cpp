#include "devices/wearable/commands/SessionParameterCommands.h"

#include <cstddef>

#include "devices/wearable/commands/SessionCommands.h"

namespace QZR::Orvo::Commands {

namespace {

using Protocol::Enumeration;

RecordMember U16(std::string key, size_t offset) { return {std::move(key), offset, MemberKind::U16}; }
RecordMember I32(std::string key, size_t offset) { return {std::move(key), offset, MemberKind::I32}; }

}  // namespace

const RecordMembers& BiofeedbackMembers() {
  using R = OrvoBiofeedbackSessionParameters;
  static const RecordMembers members = {
      U16("RepNum", offsetof(R, repNum)),
      {"Work", offsetof(R, work), MemberKind::Under1000},
      {"Rest", offsetof(R, rest), MemberKind::Under1000},
  };
  return members;
}

const RecordMembers& EtsMembers() {
  using R = OrvoETSSessionParameters;
  static const RecordMembers members = {
      U16("DurationA", offsetof(R, durationA)),
      U16("DurationB", offsetof(R, durationB)),
      {"ETSChannel", offsetof(R, etsChannel), MemberKind::EtsChannel},
      {"ChSequence", offsetof(R, chSequence), MemberKind::Sequence},
      I32("ETSType", offsetof(R, etsType)),
      U16("PulseRateA", offsetof(R, pulseRateA)),
      U16("PulseWidthA", offsetof(R, pulseWidthA)),
      U16("RampdownA", offsetof(R, rampDownA)),
      U16("RampupA", offsetof(R, rampUpA)),
      U16("StimDurationA", offsetof(R, stimDurationA)),
      U16("RestDurationA", offsetof(R, restDurationA)),
      U16("WorkDurationA", offsetof(R, workDurationA)),
      U16("NbRepsA", offsetof(R, nbRepsA)),
      U16("PulseRateB", offsetof(R, pulseRateB)),
      U16("PulseWidthB", offsetof(R, pulseWidthB)),
      U16("RampdownB", offsetof(R, rampDownB)),
      U16("RampupB", offsetof(R, rampUpB)),
      U16("StimDurationB", offsetof(R, stimDurationB)),
      U16("RestDurationB", offsetof(R, restDurationB)),
      U16("WorkDurationB", offsetof(R, workDurationB)),
      U16("NbRepsB", offsetof(R, nbRepsB)),
  };
  return members;
}

const RecordMembers& RetsMembers() {
  using R = OrvoRETSSessionParameters;
  static const RecordMembers members = {
      {"ChEMG", offsetof(R, chEMG), MemberKind::Named, Enumeration::ChannelLetter},
      {"ChSTIM", offsetof(R, chSTIM), MemberKind::Named, Enumeration::ChannelLetter},
      U16("Duration", offsetof(R, duration)),
      U16("RestDuration", offsetof(R, restDuration)),
      U16("StimDuration", offsetof(R, stimDuration)),
      U16("Rampup", offsetof(R, rampUp)),
      U16("Rampdown", offsetof(R, rampDown)),
      U16("PulseRate", offsetof(R, pulseRate)),
      U16("PulseWidth", offsetof(R, pulseWidth)),
  };
  return members;
}

const RecordMembers& SessionVariableMembers() {
  using R = OrvoSessionVariables;
  static const RecordMembers members = [] {
    RecordMembers list;
    const char letters[] = {'A', 'B', 'C', 'D'};
    for (size_t i = 0; i < 4; ++i)
      list.push_back({std::string("PhaseStatus") + letters[i], offsetof(R, phaseStatus) + 4 * i, MemberKind::Named,
                      Enumeration::PhaseStatus});
    list.push_back(I32("SessionTimeAB", offsetof(R, sessionTimeAB)));
    list.push_back(I32("SessionTimeCD", offsetof(R, sessionTimeCD)));
    for (size_t i = 0; i < 4; ++i) list.push_back(I32(std::string("PhaseTime") + letters[i], offsetof(R, phaseTime) + 4 * i));
    for (size_t i = 0; i < 2; ++i) list.push_back(U16(std::string("Threshold") + letters[i], offsetof(R, threshold) + 2 * i));
    for (size_t i = 0; i < 4; ++i)
      list.push_back(U16(std::string("StimAmpMax") + letters[i], offsetof(R, stimAmpMax) + 2 * i));
    for (size_t i = 0; i < 4; ++i)
      list.push_back(U16(std::string("StimAmpLive") + letters[i], offsetof(R, stimAmpLive) + 2 * i));
    for (size_t i = 0; i < 4; ++i)
      list.push_back({std::string("PatientDetect") + letters[i], offsetof(R, patientDetect) + i, MemberKind::Flag8});
    for (const auto& [channel, base] : {std::pair{'A', offsetof(R, totalTrialsA)}, std::pair{'B', offsetof(R, totalTrialsB)}}) {
      list.push_back(I32(std::string("TotalTrials") + channel, base));
      list.push_back(I32(std::string("CurrentTrial") + channel, base + 4));
      list.push_back(I32(std::string("SuccessfulTrials") + channel, base + 8));
    }
    return list;
  }();
  return members;
}

void WriteSessionUploadExtras(const SessionUploadExtras& extras, nlohmann::json& content) {
  AddLocalDateTime(content);
  content["PatientID"] = extras.patientId;
  const OrvoFilterSettings& filter = extras.filter;
  if (filter.sendFilter == 0) return;
  content["Bandpass"] = filter.bandpass != 0;
  content["Harmonics"] = filter.harmonics != 0;
  // Copied out of the packed record: the JSON value must not bind a
  // reference to a misaligned member.
  const int32_t notch = filter.notchFrequency;
  if (notch == 0 || notch == 50 || notch == 60) content["NotchFreq"] = notch;
}

}  // namespace QZR::Orvo::Commands
