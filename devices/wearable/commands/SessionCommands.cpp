#include "devices/wearable/commands/SessionCommands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>

#include "devices/wearable/protocol/Enumerations.h"
#include "win32/Time.h"

namespace QZR::Orvo::Commands {

using Protocol::Enumeration;
using Protocol::ToName;
using Protocol::ToValue;

namespace {

constexpr const char* kSessionTypes[] = {"STIM", "Biofeedback", "ETS", "RETS"};  // 1 .. 4
constexpr size_t kPatientIdSent = 129;
constexpr size_t kPatientIdKept = 32;

}  // namespace

nlohmann::json StartSessionContent::Write() const {
  nlohmann::json content = {{"Recording", recording}, {"MVC", mvc}};
  if (sessionType >= 1 && sessionType <= 4) content["SessionType"] = kSessionTypes[sessionType - 1];
  return content;
}

void StartSessionContent::Read(const nlohmann::json& json) {
  const std::string& word = ReadString(json, "SessionType");
  const auto* found = std::find(std::begin(kSessionTypes), std::end(kSessionTypes), word);
  if (found == std::end(kSessionTypes)) throw ReadFailure();
  sessionType = static_cast<int32_t>(found - std::begin(kSessionTypes)) + 1;
  recording = ReadBool(json, "Recording");
  mvc = ReadNumber<uint16_t>(json, "MVC");
}

nlohmann::json AutoThresholdContent::Write() const {
  nlohmann::json content = nlohmann::json::object();
  if (channel >= 0 && channel <= 4) content["Channel"] = ToName(Enumeration::ThresholdChannel, channel);
  if (withFlag) content["AutoThresh"] = automatic;
  return content;
}

void AutoThresholdContent::Read(const nlohmann::json& json) {
  channel = ToValue(Enumeration::ThresholdChannel, ReadString(json, "Channel"));
  if (withFlag) automatic = ReadBool(json, "AutoThresh");
}

nlohmann::json ThresholdValueContent::Write() const {
  nlohmann::json content = {{"Type", ToName(Enumeration::ThresholdChannel, channel)}};
  if (withThreshold) content["Threshold"] = threshold;
  return content;
}

void ThresholdValueContent::Read(const nlohmann::json& json) {
  channel = ToValue(Enumeration::ThresholdChannel, ReadString(json, "Type"));
  if (withThreshold) threshold = ReadNumber<uint16_t>(json, "Threshold");
}

// "%f" as the recorder writes it, with its point whatever the locale.
nlohmann::json ThresholdTextContent::Write() const {
  char digits[64];
  const auto written = std::to_chars(digits, digits + sizeof digits, threshold, std::chars_format::fixed, 6);
  return {{"Threshold", std::string(digits, written.ptr)}};
}

void ThresholdTextContent::Read(const nlohmann::json& json) { threshold = ReadDecimalText(json, "Threshold"); }

nlohmann::json AudioTypeContent::Write() const { return {{"AudioType", ToName(Enumeration::AudioType, audioType)}}; }

void AudioTypeContent::Read(const nlohmann::json& json) {
  audioType = ToValue(Enumeration::AudioType, ReadString(json, "AudioType"));
}

nlohmann::json AudioFeedbackAnswer::Write() const { return {{"Type", ToName(Enumeration::AudioType, audioType)}}; }

void AudioFeedbackAnswer::Read(const nlohmann::json& json) {
  audioType = ReadString(json, "Type") == "Proportional" ? 0 : 1;
}

nlohmann::json SessionTypeAnswer::Write() const {
  return {{"SessionType", sessionType >= 1 && sessionType <= 4 ? kSessionTypes[sessionType - 1] : ""}};
}

void SessionTypeAnswer::Read(const nlohmann::json& json) {
  const std::string& word = ReadString(json, "SessionType");
  const auto* found = std::find(std::begin(kSessionTypes), std::end(kSessionTypes), word);
  if (found == std::end(kSessionTypes)) throw ReadFailure();
  sessionType = static_cast<int32_t>(found - std::begin(kSessionTypes)) + 1;
}

nlohmann::json SessionStateAnswer::Write() const {
  return {{"SessionState", ToName(Enumeration::SessionState, state)}};
}

void SessionStateAnswer::Read(const nlohmann::json& json) {
  state = ToValue(Enumeration::SessionState, ReadString(json, "SessionState"));
}

nlohmann::json SessionInformationAnswer::Write() const {
  return {{"Duration", record.duration},
          {"PatientID", std::string(record.patientId, strnlen(record.patientId, sizeof record.patientId))},
          {"SessionType", ToName(Enumeration::SessionType, record.sessionType)}};
}

void SessionInformationAnswer::Read(const nlohmann::json& json) {
  record.duration = ReadNumber<uint16_t>(json, "Duration");
  const std::string& patient = ReadString(json, "PatientID");
  const size_t n = std::min(patient.size(), kPatientIdKept);
  std::memset(record.patientId, 0, sizeof record.patientId);
  std::memcpy(record.patientId, patient.data(), n);
  record.sessionType = ToValue(Enumeration::SessionType, ReadString(json, "SessionType"));
}

nlohmann::json SessionMemoryAnswer::Write() const {
  return {{"StorageSize", storageSize}, {"FreeSpace", freeSpace}, {"NbSessions", sessions}};
}

void SessionMemoryAnswer::Read(const nlohmann::json& json) {
  storageSize = ReadNumber<uint32_t>(json, "StorageSize");
  freeSpace = ReadNumber<uint32_t>(json, "FreeSpace");
  sessions = ReadNumber<uint32_t>(json, "NbSessions");
}

nlohmann::json CanStartAnswer::Write() const { return {{"CanStart", canStart}, {"Reason", reason}}; }

void CanStartAnswer::Read(const nlohmann::json& json) {
  canStart = ReadNumber<uint8_t>(json, "CanStart");
  reason = ReadNumber<int32_t>(json, "Reason");
  reserved = 0;
}

nlohmann::json LiveAmplitudesAnswer::Write() const {
  return {{"A", amplitudes[0]}, {"B", amplitudes[1]}, {"C", amplitudes[2]}, {"D", amplitudes[3]}};
}

void LiveAmplitudesAnswer::Read(const nlohmann::json& json) {
  const char* keys[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) amplitudes[i] = ReadNumber<uint16_t>(json, keys[i]);
}

void AddLocalDateTime(nlohmann::json& content) {
  // The host's clock, so that a session's texts agree with the rest of the
  // suite's idea of now.
  const std::time_t now = std::chrono::system_clock::to_time_t(win32::CurrentClock().Wall());
  std::tm local{};
  localtime_r(&now, &local);
  char date[80];
  char time[80];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  content["Date"] = date;
  content["Time"] = time;
}

nlohmann::json SessionRecordingContent::Write() const {
  nlohmann::json content = {{"PatientID", patientId.substr(0, kPatientIdSent)}};
  AddLocalDateTime(content);
  return content;
}

void SessionRecordingContent::Read(const nlohmann::json& json) { patientId = ReadString(json, "PatientID"); }

}  // namespace QZR::Orvo::Commands
