// Control of the session that runs on the recorder (start, pause, resume,
// stop), its queries, live adjustment of thresholds, feedback and
// stimulation amplitude, and recording into the recorder's own memory.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wearable/commands/SimpleCommand.h"

namespace QZR::Orvo::Commands {

// "SessionType" as one of the words 1 "STIM" .. 4 "RETS" (left out for any
// other value), "Recording", "MVC".
struct StartSessionContent {
  int32_t sessionType = 0;
  bool recording = false;
  uint16_t mvc = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// "Channel" as the threshold channel word (left out for a value without
// one), with "AutoThresh" in the setter's request and the getter's answer.
struct AutoThresholdContent {
  int32_t channel = 0;
  bool automatic = false;
  bool withFlag = true;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// "Type" as the ThresholdChannel word ("" for a value without one) and the
// setter's "Threshold".
struct ThresholdValueContent {
  int32_t channel = 0;
  uint16_t threshold = 0;
  bool withThreshold = true;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// The getter's "Threshold", a number carried as text.
struct ThresholdTextContent {
  float threshold = 0.0f;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct AudioTypeContent {
  int32_t audioType = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// "Type": exactly "Proportional" is 0, any other text 1.
struct AudioFeedbackAnswer {
  int32_t audioType = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct SessionTypeAnswer {
  int32_t sessionType = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct SessionStateAnswer {
  int32_t state = 6;  // "End" until an answer says otherwise
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

#pragma pack(push, 1)
// The record the caller receives in one copy.
struct SessionInformationRecord {
  uint8_t reserved[12];
  uint16_t duration;
  char patientId[128];
  uint8_t padding[2];
  int32_t sessionType;
};
#pragma pack(pop)
static_assert(sizeof(SessionInformationRecord) == 148);

struct SessionInformationAnswer {
  SessionInformationRecord record{};
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct SessionMemoryAnswer {
  uint32_t storageSize = 0;
  uint32_t freeSpace = 0;
  uint32_t sessions = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct CanStartAnswer {
  uint8_t canStart = 0;
  int32_t reason = 0;
  int32_t reserved = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct LiveAmplitudesAnswer {
  uint16_t amplitudes[4] = {};
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// "PatientID" cut to 129 characters, and the host's local "Date" and
// "Time" of the moment the text is built.
struct SessionRecordingContent {
  std::string patientId;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// The host's local date ("%Y-%m-%d") and time ("%H:%M:%S") from one reading
// of the clock.
void AddLocalDateTime(nlohmann::json& content);

namespace names {
inline constexpr char kStartSession[] = "StartSession";
inline constexpr char kPauseSession[] = "PauseSession";
inline constexpr char kResumeSession[] = "ResumeSession";
inline constexpr char kStopSession[] = "StopSession";
inline constexpr char kGetSessionType[] = "GetSessionType";
inline constexpr char kGetSessionStatus[] = "GetSessionStatus";
inline constexpr char kGetSessionInformation[] = "GetSessionInformation";
inline constexpr char kGetSessionMemoryStatus[] = "GetSessionMemoryStatus";
inline constexpr char kCanStartSession[] = "CanStartSession";
inline constexpr char kSetAutoThreshold[] = "SetAutoThreshold";
inline constexpr char kGetAutoThreshold[] = "GetAutoThreshold";
inline constexpr char kSetThresholdValue[] = "SetThresholdValue";
inline constexpr char kGetThresholdValue[] = "GetThresholdValue";
inline constexpr char kSetAudioFeedbackType[] = "SetAudioFeedbackType";
inline constexpr char kGetAudioFeedbackType[] = "GetAudioFeedbackType";
inline constexpr char kIncrementAmplitude[] = "IncrementAmplitude";
inline constexpr char kDecrementAmplitude[] = "DecrementAmplitude";
inline constexpr char kGetStimLiveAmplitudes[] = "GetStimLiveAmplitudes";
inline constexpr char kStartSessionRecording[] = "StartSessionRecording";
inline constexpr char kStopSessionRecording[] = "StopSessionRecording";
inline constexpr char kError[] = "Error";
inline constexpr char kAutoThresh[] = "AutoThresh";
inline constexpr char kSessionIndex[] = "SessionIndex";
inline constexpr char kChannel[] = "Channel";
}  // namespace names

using CommandStartSessionRequest = SimpleRequest<names::kStartSession, StartSessionContent>;
using CommandStartSessionResponse = SimpleResponse<names::kStartSession>;
using CommandPauseSessionRequest = SimpleRequest<names::kPauseSession>;
using CommandPauseSessionResponse = SimpleResponse<names::kPauseSession>;
using CommandResumeSessionRequest = SimpleRequest<names::kResumeSession>;
using CommandResumeSessionResponse = SimpleResponse<names::kResumeSession, NumberMember<uint16_t, names::kError>>;
using CommandStopSessionRequest = SimpleRequest<names::kStopSession>;
using CommandStopSessionResponse = SimpleResponse<names::kStopSession>;
using CommandGetSessionTypeRequest = SimpleRequest<names::kGetSessionType>;
using CommandGetSessionTypeResponse = SimpleResponse<names::kGetSessionType, SessionTypeAnswer>;
using CommandGetSessionStatusRequest = SimpleRequest<names::kGetSessionStatus>;
using CommandGetSessionStatusResponse = SimpleResponse<names::kGetSessionStatus, SessionStateAnswer>;
using CommandGetSessionInformationRequest =
    SimpleRequest<names::kGetSessionInformation, NumberMember<uint8_t, names::kSessionIndex>>;
using CommandGetSessionInformationResponse = SimpleResponse<names::kGetSessionInformation, SessionInformationAnswer>;
using CommandGetSessionMemoryStatusRequest = SimpleRequest<names::kGetSessionMemoryStatus>;
using CommandGetSessionMemoryStatusResponse = SimpleResponse<names::kGetSessionMemoryStatus, SessionMemoryAnswer>;
using CommandCanStartSessionRequest = SimpleRequest<names::kCanStartSession>;
using CommandCanStartSessionResponse = SimpleResponse<names::kCanStartSession, CanStartAnswer>;
using CommandSetAutoThresholdRequest = SimpleRequest<names::kSetAutoThreshold, AutoThresholdContent>;
using CommandSetAutoThresholdResponse = SimpleResponse<names::kSetAutoThreshold>;
using CommandGetAutoThresholdRequest = SimpleRequest<names::kGetAutoThreshold, AutoThresholdContent>;
using CommandGetAutoThresholdResponse = SimpleResponse<names::kGetAutoThreshold, FlagMember<names::kAutoThresh>>;
using CommandSetThresholdValueRequest = SimpleRequest<names::kSetThresholdValue, ThresholdValueContent>;
using CommandSetThresholdValueResponse = SimpleResponse<names::kSetThresholdValue>;
using CommandGetThresholdValueRequest = SimpleRequest<names::kGetThresholdValue, ThresholdValueContent>;
using CommandGetThresholdValueResponse = SimpleResponse<names::kGetThresholdValue, ThresholdTextContent>;
using CommandSetAudioFeedbackTypeRequest = SimpleRequest<names::kSetAudioFeedbackType, AudioTypeContent>;
using CommandSetAudioFeedbackTypeResponse = SimpleResponse<names::kSetAudioFeedbackType>;
using CommandGetAudioFeedbackTypeRequest = SimpleRequest<names::kGetAudioFeedbackType>;
using CommandGetAudioFeedbackTypeResponse = SimpleResponse<names::kGetAudioFeedbackType, AudioFeedbackAnswer>;
using CommandIncrementAmplitudeRequest =
    SimpleRequest<names::kIncrementAmplitude, NumberMember<uint8_t, names::kChannel>>;
using CommandIncrementAmplitudeResponse = SimpleResponse<names::kIncrementAmplitude>;
using CommandDecrementAmplitudeRequest =
    SimpleRequest<names::kDecrementAmplitude, NumberMember<uint8_t, names::kChannel>>;
using CommandDecrementAmplitudeResponse = SimpleResponse<names::kDecrementAmplitude>;
using CommandGetStimLiveAmplitudesRequest = SimpleRequest<names::kGetStimLiveAmplitudes>;
using CommandGetStimLiveAmplitudesResponse = SimpleResponse<names::kGetStimLiveAmplitudes, LiveAmplitudesAnswer>;
using CommandStartSessionRecordingRequest = SimpleRequest<names::kStartSessionRecording, SessionRecordingContent>;
using CommandStartSessionRecordingResponse = SimpleResponse<names::kStartSessionRecording>;
using CommandStopSessionRecordingRequest = SimpleRequest<names::kStopSessionRecording>;
using CommandStopSessionRecordingResponse = SimpleResponse<names::kStopSessionRecording>;

}  // namespace QZR::Orvo::Commands
