// What the recorder reports unasked while a session runs: its state, the
// phases of its parts, thresholds, stimulation amplitude, patient detection
// and current trips, and whether a session can start. A member that cannot
// be read ends the reading; the ones read keep their values and the event
// is still delivered.
#pragma once

#include <cstdint>

#include "devices/wearable/protocol/CommandBase.h"

namespace QZR::Orvo::Commands {

inline constexpr int32_t kPhaseOff = 7;

class SessionEvent : public CommandResponse {
 public:
  bool IsEvent() const override { return true; }
};

class EventThresholdChangedResponse : public SessionEvent {
 public:
  std::string Name() const override { return "ThresholdChanged"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  int32_t channel = 0;
  int32_t thresholdType = 0;
  float threshold = 0.0f;
};

class EventSessionStatusChanged : public SessionEvent {
 public:
  std::string Name() const override { return "SessionStatusChanged"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  int32_t status = 0;
  int32_t previousStatus = 0;
  int32_t cause = 0;
};

class EventCanStartSession : public SessionEvent {
 public:
  std::string Name() const override { return "EventCanStartSession"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  uint8_t canStart = 0;
  int32_t reason = 0;
  int32_t session = 0;
};

// The phase change of the biofeedback and ETS parts.
class PhaseEvent : public SessionEvent {
 public:
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  int32_t previousPhase = kPhaseOff;
  int32_t newPhase = kPhaseOff;
};

class EventBiofeedbackPhaseStatusChangedResponse : public PhaseEvent {
 public:
  std::string Name() const override { return "BiofeedbackPhaseStatusChanged"; }
};

class EventETSPhaseStatusChangedResponse : public PhaseEvent {
 public:
  std::string Name() const override { return "ETSPhaseStatusChanged"; }
};

class EventStimPhaseStatusChangedResponse : public PhaseEvent {
 public:
  std::string Name() const override { return "StimPhaseStatusChanged"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  int32_t channel = 0;
};

class EventStimAmplitudeChangedResponse : public SessionEvent {
 public:
  std::string Name() const override { return "StimAmplitudeChanged"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  int32_t channel = 0;
  uint32_t maximumAmplitude = 0;
};

// An event naming one stimulation channel by its letter.
class ChannelEvent : public SessionEvent {
 public:
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  int32_t channel = 0;
};

class EventPatientDetectStatusChangedResponse : public ChannelEvent {
 public:
  std::string Name() const override { return "PatientDetectStatusChanged"; }
};

class EventCurrentDensityTrippedResponse : public ChannelEvent {
 public:
  std::string Name() const override { return "CurrentDensityTripped"; }
};

}  // namespace QZR::Orvo::Commands
