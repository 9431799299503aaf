#include "devices/wireless/ZentrProtocol.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "devices/wireless/ZentrScrambler.h"

namespace QZR {
namespace {

// Frames between two frames of a stream, by stream (the primary is in every
// frame and is not counted here).
constexpr unsigned kStreamPeriod[] = {1, 60, 20, 20, 4, 4};

int16_t TenBitSigned(uint32_t high2, uint32_t low8) {
  int value = static_cast<int>(((high2 & 3u) << 8) | (low8 & 0xFFu));
  if (value & 0x200) value -= 0x400;
  return static_cast<int16_t>(value);
}

template <typename T>
T Limit(T value, T low, T high) {
  return std::min(high, std::max(low, value));
}

}  // namespace

ZentrProtocol::ZentrProtocol(ZentrDeviceRecord& owner, const ZentrKeyTable& keys) : Protocol(owner), keys_(keys) {}

void ZentrProtocol::Reset() {
  Protocol::Reset();
  std::lock_guard guard(lock_);
  std::lock_guard sync(syncLock_);
  lastValidCelsius_ = -1;
  synchronised_ = false;
  lastSequence_.fill(0);
  previousFieldId_ = 12;
  pairPreviousId_ = 12;
  pairPreviousValue_ = 0;
  lastSeedHigh_ = 0;
  seedCount_ = 0;
  keyKnown_ = false;
  ResetSyncLocked();
}

void ZentrProtocol::Start(int32_t mode) { Protocol::Start(mode); }

void ZentrProtocol::AppendBytes(const uint8_t* data, size_t length) { Protocol::AppendBytes(data, length); }

void ZentrProtocol::ResetSync() {
  std::lock_guard guard(lock_);
  std::lock_guard sync(syncLock_);
  ResetSyncLocked();
}

bool ZentrProtocol::Synchronised() const {
  std::lock_guard sync(syncLock_);
  return synchronised_;
}

void ZentrProtocol::ResetSyncLocked() {
  lastSequence_.fill(0);
  synchronised_ = false;
  keyKnown_ = false;
  seedCount_ = 0;
  lastSeedHigh_ = 0;
  previousFieldId_ = 12;
  ClearQueue();
}

bool ZentrProtocol::ParseBuffer() {
  if (mode_ != kModeBinary) return false;
  while (length_ > 0) {
    const auto* found = static_cast<const uint8_t*>(std::memchr(buffer_, 0, length_));
    if (!found) {
      length_ = 0;
      return true;
    }
    size_t start = static_cast<size_t>(found - buffer_);
    if (start > 0) resynchronising_ = true;
    if (length_ - start < kFrameLength) {
      // The skipped bytes would be consumed with the frame anyway; dropping
      // them now keeps the buffer's room for the rest of the frame.
      std::memmove(buffer_, buffer_ + start, length_ - start);
      length_ -= start;
      return true;
    }
    std::memcpy(frame_.data(), buffer_ + start, kFrameLength);
    const size_t consumed = start + (ProcessFrame() ? kFrameLength : 1);
    std::memmove(buffer_, buffer_ + consumed, length_ - consumed);
    length_ -= consumed;
    resynchronising_ = false;
  }
  return true;
}

void ZentrProtocol::CheckFrame(Zentr_Frame& frame) const {
  uint8_t sum = 0;
  for (size_t i = 1; i < kFrameLength; ++i) sum = static_cast<uint8_t>(sum + frame_[i]);
  if (sum != 0) {
    frame.status = kFrameChecksumError;
    return;
  }
  frame.sequence = frame_[6];
  frame.primarySample = static_cast<int16_t>(frame_[1] | (frame_[2] << 8));
  frame.fieldValue = static_cast<uint16_t>(frame_[3] | (frame_[4] << 8));
  frame.fieldId = frame_[5];
  try {
    if (frame.fieldId == 0) throw std::invalid_argument("Invalid field");
    frame.status = kFrameValid;
  } catch (const std::exception&) {
    frame.status = kFrameInvalidField;
  }
}

bool ZentrProtocol::ProcessFrame() {
  std::lock_guard sync(syncLock_);
  FramePtr parsed = NewFrame();
  Zentr_Frame& frame = *parsed;
  CheckFrame(frame);
  if (frame.status != kFrameValid) {
    if (synchronised_ && !resynchronising_) Enqueue(std::move(parsed));
    return false;
  }
  const bool wasSynchronised = synchronised_;
  DecodeField(frame);
  if (!wasSynchronised && synchronised_) {
    expectedSequence_ = frame.sequence;
    WriteSerialNumber();
  }
  if (synchronised_ && frame.sequence != expectedSequence_) {
    switch (HandleSequenceGap(frame)) {
      case Gap::kTooLong:
        ResetSyncLocked();
        return true;
      case Gap::kRepeated:
        // A frame sent twice: the first copy has been used, this one goes.
        return true;
      case Gap::kCounted:
        break;
    }
  }
  expectedSequence_ = static_cast<uint8_t>(frame.sequence + 1);
  frame.primarySample = static_cast<int16_t>(frame.primarySample ^ static_cast<uint16_t>(scrambler_));
  Step(1);
  if (IsScrambledField(frame.fieldId)) {
    frame.fieldValue = static_cast<uint16_t>(frame.fieldValue ^ static_cast<uint16_t>(scrambler_));
    Step(1);
  }
  ClassifyFrame(frame);
  PairThreeAxis(frame);
  ScaleMeasurement(frame);
  if (synchronised_) {
    frame.primaryValue = static_cast<float>(Limit(frame.primarySample / 15.0 - 25.0, 0.0, 100.0));
    Enqueue(std::move(parsed));
  }
  return true;
}

void ZentrProtocol::DecodeField(Zentr_Frame& frame) {
  if (seedCount_ == 1) {
    if (frame.sequence != expectedSeedSequence_) seedCount_ = 0;
    expectedSeedSequence_ = static_cast<uint8_t>(frame.sequence + 1);
  }
  if (previousFieldId_ == 10 && frame.fieldId == 11) {
    // Seeds count only once the key is known: the scrambler steps with the
    // key, and a state stepped without it decodes nothing right until the
    // next seed pair.
    if (keyKnown_) ++seedCount_;
    scrambler_ = (static_cast<uint32_t>(lastSeedHigh_) << 16) | frame.fieldValue;
    Step(1);
    expectedSeedSequence_ = static_cast<uint8_t>(frame.sequence + 1);
    if (seedCount_ == 2) {
      frame.synchronisationComplete = true;
      synchronised_ = true;
    }
  }
  if (frame.fieldId == 9 && !keyKnown_) {
    key_ = keys_.KeyFor(frame.fieldValue);
    keyKnown_ = true;
  }
  if (frame.fieldId == 10) lastSeedHigh_ = frame.fieldValue;
  if (frame.fieldId >= 23 && frame.fieldId <= 26) identifier_[frame.fieldId - 23] = frame.fieldValue;
  previousFieldId_ = frame.fieldId;
}

ZentrProtocol::Gap ZentrProtocol::HandleSequenceGap(Zentr_Frame& frame) {
  const uint8_t s = frame.sequence;
  const unsigned d = static_cast<uint8_t>(s - lastSequence_[kPrimary]);
  if (d == 0) return Gap::kRepeated;
  if (d > kLongestGap) return Gap::kTooLong;
  frame.lostPrimary = d - 1;
  std::array<uint32_t, kStreams> lost{};
  for (int stream = kAuxiliary; stream < kStreams; ++stream) {
    const unsigned period = kStreamPeriod[stream];
    const unsigned n = static_cast<uint8_t>(s - lastSequence_[stream] - 1) / period;
    lastSequence_[stream] = static_cast<uint8_t>(lastSequence_[stream] + n * period);
    lost[stream] = n;
  }
  frame.lostAuxiliary = lost[kAuxiliary];
  frame.lostTemperature = lost[kTemperature];
  frame.lostConductance = lost[kConductance];
  frame.lostThreeAxis = std::max(lost[kAxisFirst], lost[kAxisSecond]);
  // The sensor stepped its scrambler for every scrambled word it sent; the
  // auxiliary field is not scrambled.
  Step(frame.lostPrimary + lost[kTemperature] + lost[kConductance] + lost[kAxisFirst] + lost[kAxisSecond]);
  return Gap::kCounted;
}

void ZentrProtocol::ClassifyFrame(Zentr_Frame& frame) {
  lastSequence_[kPrimary] = frame.sequence;
  frame.kind = kMeasureNone;
  switch (frame.fieldId) {
    case 16:
      frame.kind = kMeasureBattery;
      break;
    case 14:
      frame.kind = kMeasureTemperature;
      lastSequence_[kTemperature] = frame.sequence;
      break;
    case 13:
      frame.kind = kMeasureConductance;
      lastSequence_[kConductance] = frame.sequence;
      break;
    case 27:
      frame.kind = kMeasureAuxiliary;
      lastSequence_[kAuxiliary] = frame.sequence;
      break;
    default:
      break;
  }
}

void ZentrProtocol::PairThreeAxis(Zentr_Frame& frame) {
  // The first word's stream is recorded whether synchronised or not, as the
  // second's is: a stale entry would count a gap soon after synchronisation
  // as dozens of lost words, fill them in and step the descrambler astray.
  if (frame.fieldId == 17) lastSequence_[kAxisFirst] = frame.sequence;
  if (frame.fieldId == 18) {
    lastSequence_[kAxisSecond] = frame.sequence;
    if (pairPreviousId_ == 17) {
      const uint32_t v = (static_cast<uint32_t>(pairPreviousValue_) << 16) | frame.fieldValue;
      frame.kind = kMeasureThreeAxis;
      frame.rawAxes[0] = TenBitSigned(v, v >> 24);
      frame.rawAxes[1] = TenBitSigned(v >> 2, v >> 16);
      frame.rawAxes[2] = TenBitSigned(v >> 4, v >> 8);
    }
  }
  pairPreviousId_ = frame.fieldId;
  pairPreviousValue_ = frame.fieldValue;
}

void ZentrProtocol::ScaleMeasurement(Zentr_Frame& frame) {
  const uint16_t v = frame.fieldValue;
  switch (frame.kind) {
    case kMeasureAuxiliary:
      frame.auxiliary = v;
      break;
    case kMeasureBattery:
      frame.batteryVoltage = v / 1000.0f;
      frame.batteryPercent = Limit(frame.batteryVoltage * 165.00003f - 593.0001f, 1.0f, 100.0f);
      owner_.batteryVoltage = frame.batteryVoltage;
      owner_.batteryPercent = frame.batteryPercent;
      break;
    case kMeasureThreeAxis:
      for (int axis = 0; axis < 3; ++axis) frame.axes[axis] = frame.rawAxes[axis] * 0.015625f;
      break;
    case kMeasureConductance: {
      const auto raw = static_cast<int16_t>(v);
      if (raw == 0) break;
      const double r = (4950.0 - raw) / raw - 0.12126243114471436;
      const auto microsiemens = static_cast<float>(3.322259090055013e-6 / r * 1000000.0);
      frame.conductance = std::max(microsiemens, 0.0f);
      break;
    }
    case kMeasureTemperature:
      ScaleTemperature(frame);
      break;
    default:
      break;
  }
}

void ZentrProtocol::ScaleTemperature(Zentr_Frame& frame) {
  const float v = frame.fieldValue;
  float t = 1.4406956e-9f * v * v * v - 9.2508235e-6f * v * v + 0.041135423f * v - 42.001625f;
  if (t >= 0.0f && t <= 50.0f) {
    lastValidCelsius_ = t;
  } else {
    t = lastValidCelsius_ >= 0.0f ? lastValidCelsius_ : 30.0f;
  }
  if (temperatureUnit_ == kFahrenheit) {
    t = t * 1.8f + 32.0f;
  } else if (temperatureUnit_ == kKelvin) {
    t = static_cast<float>(t + 273.15);
  }
  frame.temperature = t;
}

void ZentrProtocol::WriteSerialNumber() {
  char* out = owner_.serialNumber;
  size_t n = 0;
  for (const uint16_t pair : identifier_) {
    for (const uint8_t c : {static_cast<uint8_t>(pair >> 8), static_cast<uint8_t>(pair)}) {
      if (c == 0) {
        out[n] = 0;
        return;
      }
      out[n++] = static_cast<char>(c);
    }
  }
  out[n] = 0;
}

void ZentrProtocol::Step(unsigned words) {
  for (unsigned i = 0; i < words; ++i) scrambler_ = StepScramblerWord(scrambler_, key_);
}

}  // namespace QZR
