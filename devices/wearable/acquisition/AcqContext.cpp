#include "devices/wearable/acquisition/AcqContext.h"

#include "devices/wearable/api/LibrarySettings.h"
#include "devices/wearable/commands/SessionEvents.h"
#include "devices/wearable/commands/StreamingCommands.h"

namespace QZR::Orvo::ACQ {

namespace {

constexpr int32_t kSessionPaused = 4;
constexpr int32_t kSessionEnd = 6;
constexpr int32_t kPhaseRest = 2;
constexpr int32_t kPhaseStim = 3;
constexpr uint16_t kRate = 2048;
constexpr size_t kSecondsKept = 10;

bool IsChannel(int32_t channel) { return channel == 0 || channel == 1; }

}  // namespace

AcqContext::AcqContext() {
  for (int i = 0; i < kChannels; ++i) channels_[i].name.assign(1, static_cast<char>('A' + i));
}

uint64_t AcqContext::Start() {
  resync_ = true;
  if (!configured_) return kNotConfigured;
  if (running_) return 0;
  for (auto& channel : channels_) channel.ring.Init(size_t{channel.rate} * kSecondsKept, kLostValue);
  synced_ = false;
  running_ = true;
  return 0;
}

uint64_t AcqContext::Stop() {
  resync_ = true;
  running_ = false;
  for (auto& channel : channels_) channel.ring.Release();
  return 0;
}

uint64_t AcqContext::Configure(bool active) {
  resync_ = true;
  if (owner_ == nullptr || !callback_) return uint64_t{kNotConfigured} << 32;
  configured_ = active;
  if (!active) return 0;
  std::lock_guard guard(lock_);
  for (int32_t index = 0; index < kChannels; ++index) {
    auto& channel = channels_[index];
    channel.rate = kRate;
    channel.enabled = 0;
    channel.ring.Reset();
    Commands::ChannelStatusRecord record;
    record.channel = index;
    channel.SetStatus(record, Sensors::GetSensor(Sensors::kSensorUnknown));
  }
  return 0;
}

uint64_t AcqContext::OnStreamHeader(const Protocol::StreamHeader& header) {
  if (!running_) return kNotRunning;
  if (!synced_) {
    if (header.reserved != 0 || header.valid == 0) return kWaitingForSync;
    lastSequence_ = static_cast<uint16_t>(header.sequence - 1);
    synced_ = true;
  }
  std::lock_guard guard(lock_);
  const uint8_t present[kChannels] = {header.aPresent, header.bPresent};
  if (header.valid == 0) {
    for (int i = 0; i < kChannels; ++i)
      if (present[i] && channels_[i].IsActive()) channels_[i].Repeat(1);
    return kHeaderNotValid;
  }
  uint16_t expected = static_cast<uint16_t>(lastSequence_ + 1);
  if (expected > kSequenceModulo - 1) expected = 0;
  uint64_t outcome = 0;
  if (header.sequence != expected) {
    const uint32_t missing = header.sequence > expected ? header.sequence - expected
                                                        : header.sequence + kSequenceModulo - expected;
    if (!resync_) {
      for (int i = 0; i < kChannels; ++i)
        if (present[i] && channels_[i].IsActive()) channels_[i].Repeat(missing);
      outcome = (uint64_t{header.sequence} << 32) | (uint32_t{expected} << 16) | 2;
    }
    resync_ = false;
  }
  lastSequence_ = header.sequence;
  StoreSamples(header);
  return outcome;
}

// The raw factors are applied here by ID, then the sensor's own scaling,
// unless the library's flags ask for raw or unscaled values.
void AcqContext::StoreSamples(const Protocol::StreamHeader& header) {
  const uint32_t flags = Orvo::Flags();
  const uint8_t present[kChannels] = {header.aPresent, header.bPresent};
  const int16_t samples[kChannels] = {header.a, header.b};
  for (int i = 0; i < kChannels; ++i) {
    auto& channel = channels_[i];
    if (!present[i] || !channel.IsActive()) continue;
    float x = static_cast<float>(samples[i]);
    if ((flags & kFlagRawSamples) == 0) {
      if (channel.Record().sensorId == Sensors::kSensorEmg) x = Sensors::EmgMicrovolts(samples[i]);
      else if (channel.Record().sensorId == Sensors::kSensorPressure) x = Sensors::PressureVolts(samples[i]);
    }
    channel.Push(x, (flags & kFlagSkipScaling) != 0);
  }
}

uint64_t AcqContext::OnMessage(const Commands::CommandBase& message) {
  if (const auto* session = dynamic_cast<const Commands::EventSessionStatusChanged*>(&message)) {
    if (session->status == kSessionPaused || session->status == kSessionEnd) resync_ = true;
  } else if (const auto* ets = dynamic_cast<const Commands::EventETSPhaseStatusChangedResponse*>(&message)) {
    if (ets->previousPhase == kPhaseStim || ets->newPhase == kPhaseRest) resync_ = true;
  } else if (const auto* event = dynamic_cast<const Commands::EventChannelStatusChangedResponse*>(&message)) {
    Commands::ChannelStatusRecord record = event->record;
    record.status = 0;
    OnChannelStatus(record);
  } else if (const auto* answer = dynamic_cast<const Commands::CommandGetChannelStatusResponse*>(&message)) {
    OnChannelStatus(answer->record);
  }
  return 0;
}

void AcqContext::OnChannelStatus(const Commands::ChannelStatusRecord& record) {
  if (!IsChannel(record.channel)) return;
  const Sensors::Sensor& sensor = Sensors::GetSensor(record.sensorId);
  std::lock_guard guard(lock_);
  auto& channel = channels_[record.channel];
  channel.SetStatus(record, sensor);
  channel.rate = kRate;
  channel.enabled = sensor.enabledByDefault ? 1 : 0;
  if (!sensor.enabledByDefault) channel.ring.Reset();
}

bool AcqContext::Available(int32_t channel, uint32_t* count) {
  if (!running_ || !IsChannel(channel)) return false;
  std::lock_guard guard(lock_);
  if (!channels_[channel].IsActive()) return false;
  *count = static_cast<uint32_t>(channels_[channel].ring.AvailableCount());
  return true;
}

bool AcqContext::ReadChannel(int32_t channel, uint32_t* count, float* data) {
  if (!running_) return false;
  std::lock_guard guard(lock_);
  if (!IsChannel(channel)) return false;
  *count = static_cast<uint32_t>(channels_[channel].ring.Read(data, *count));
  return true;
}

uint64_t AcqContext::Flush() {
  if (!running_) return kFlushNotRunning;
  for (auto& channel : channels_) channel.ring.Reset();
  return 0;
}

void AcqContext::EnableChannel(int32_t channel, bool enable) {
  if (!IsChannel(channel)) return;
  auto& target = channels_[channel];
  target.rate = kRate;
  target.enabled = enable ? 1 : 0;
  if (!enable) target.ring.Reset();
}

}  // namespace QZR::Orvo::ACQ
