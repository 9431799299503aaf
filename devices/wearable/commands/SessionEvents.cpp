#include "devices/wearable/commands/SessionEvents.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "devices/wearable/commands/SimpleCommand.h"
#include "devices/wearable/commands/StreamingCommands.h"
#include "devices/wearable/protocol/Enumerations.h"
#include "devices/wearable/protocol/JsonRead.h"
#include "win32/ClassicLocale.h"

namespace QZR::Orvo::Commands {

using Protocol::Enumeration;
using Protocol::ToName;
using Protocol::ToValue;

namespace {

int32_t ReadWord(const nlohmann::json& content, const char* key, Enumeration table) {
  return ToValue(table, ReadString(content, key));
}

}  // namespace

float ReadDecimalText(const nlohmann::json& content, const char* key) {
  // The recorder's point is ".", whatever numeric locale the program runs in.
  const std::string& text = ReadString(content, key);
  char* end = nullptr;
  errno = 0;
  const float value = strtof_l(text.c_str(), &end, win32::ClassicLocale());
  if (end == text.c_str() || errno == ERANGE || !std::isfinite(value)) throw ReadFailure();
  return value;
}

int16_t EventThresholdChangedResponse::ReadContent(const nlohmann::json& content) {
  channel = ReadWord(content, "Channel", Enumeration::ChannelLetter);
  thresholdType = ReadWord(content, "Type", Enumeration::ThresholdChannel);
  threshold = ReadDecimalText(content, "Threshold");
  return 0;
}

nlohmann::json EventThresholdChangedResponse::WriteContent() const {
  nlohmann::json content = {{"Channel", ToName(Enumeration::ChannelLetter, channel)}, {"Threshold", threshold}};
  if (thresholdType >= 0 && thresholdType <= 4) content["Type"] = ToName(Enumeration::ThresholdChannel, thresholdType);
  return content;
}

int16_t EventSessionStatusChanged::ReadContent(const nlohmann::json& content) {
  status = ReadWord(content, "Status", Enumeration::SessionState);
  previousStatus = ReadWord(content, "PrevStatus", Enumeration::SessionState);
  cause = ReadWord(content, "Cause", Enumeration::StatusCause);
  return 0;
}

nlohmann::json EventSessionStatusChanged::WriteContent() const {
  return {{"Status", ToName(Enumeration::SessionState, status)},
          {"PrevStatus", ToName(Enumeration::SessionState, previousStatus)},
          {"Cause", ToName(Enumeration::StatusCause, cause)}};
}

int16_t EventCanStartSession::ReadContent(const nlohmann::json& content) {
  session = ReadNumber<int32_t>(content, "Session");
  reason = ReadNumber<int32_t>(content, "Reason");
  canStart = ReadNumber<uint8_t>(content, "CanStart");
  return 0;
}

nlohmann::json EventCanStartSession::WriteContent() const {
  return {{"Session", session}, {"Reason", reason}, {"CanStart", canStart}};
}

int16_t PhaseEvent::ReadContent(const nlohmann::json& content) {
  previousPhase = ReadWord(content, "PrevPhase", Enumeration::PhaseStatus);
  newPhase = ReadWord(content, "NewPhase", Enumeration::PhaseStatus);
  return 0;
}

nlohmann::json PhaseEvent::WriteContent() const {
  return {{"PrevPhase", ToName(Enumeration::PhaseStatus, previousPhase)},
          {"NewPhase", ToName(Enumeration::PhaseStatus, newPhase)}};
}

int16_t EventStimPhaseStatusChangedResponse::ReadContent(const nlohmann::json& content) {
  PhaseEvent::ReadContent(content);
  channel = ReadWord(content, "Channel", Enumeration::ChannelLetter);
  return 0;
}

nlohmann::json EventStimPhaseStatusChangedResponse::WriteContent() const {
  nlohmann::json content = PhaseEvent::WriteContent();
  content["Channel"] = ToName(Enumeration::ChannelLetter, channel);
  return content;
}

int16_t EventStimAmplitudeChangedResponse::ReadContent(const nlohmann::json& content) {
  channel = ReadOneLetterChannel(content, "Channel");
  maximumAmplitude = ReadNumber<uint32_t>(content, "StimAmpMax");
  return 0;
}

nlohmann::json EventStimAmplitudeChangedResponse::WriteContent() const {
  return {{"Channel", OneLetterChannel(channel)}, {"StimAmpMax", maximumAmplitude}};
}

int16_t ChannelEvent::ReadContent(const nlohmann::json& content) {
  channel = ReadOneLetterChannel(content, "Channel");
  return 0;
}

nlohmann::json ChannelEvent::WriteContent() const { return {{"Channel", OneLetterChannel(channel)}}; }

}  // namespace QZR::Orvo::Commands
