// The end-to-end harness of the engine tests: an engine with channels on
// every input, run step by step, and the check of the delivered values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRSensor.h"
#include "devices/live/tests/TestSupport.h"
#include "devices/simulators/AurelonStream.h"

namespace live_test {

// A value unique per frame on channel A, so delivered samples can be placed.
inline int16_t Source(int channel, uint32_t sequence) {
  if (channel == 0) return static_cast<int16_t>(sequence % 30000);
  return static_cast<int16_t>((static_cast<int>(sequence) * (channel + 3)) % 4000 - 2000);
}

// The error code an engine's Open raises for the name; 0 when it opens.
inline uint32_t OpenErrorCode(const char16_t* name) {
  CQZREncoder encoder;
  try {
    encoder.Open(name);
  } catch (const CQZRAPI_Exception& error) {
    return error.m_eErrorCode;
  }
  return 0;
}

struct ModelCase {
  sim::AurelonModel model;
  int32_t protocol;
  int32_t modelType;
  int32_t channels;
  double byteRate;
};

// The channel's value of a raw count, from the sensor and unit tables alone.
inline double Expected(double raw, double encoderGain, int32_t sensorType) {
  const auto& sensor = CQZRSensor::SensorDescriptor(CQZRSensor::GetSensorTypeDescriptorIndex(sensorType));
  const auto& unit = CQZRSensor::UnitDescriptor(CQZRSensor::GetUnitTypeDescriptorIndex(sensor.baseUnit));
  return raw / (encoderGain * sensor.gain * unit.scale) - sensor.offset / unit.scale - unit.offset;
}

class EngineRun {
 public:
  explicit EngineRun(const ModelCase& c) : model(c) {}

  // Processes in 10 ms steps until the predicate holds: steps of the stepped
  // clock, or real sleeps without one.
  template <typename Predicate>
  bool Until(SteppedClockScope* time, Predicate done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      if (time)
        time->clock.Advance(std::chrono::milliseconds(10));
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      owned->Process();
      Drain();
      if (done()) return true;
    }
    return false;
  }

  void AttachChannels() {
    for (int32_t input = 0; input < owned->GetPhysicalChannelCount(); ++input) {
      auto channel = std::make_unique<CQZRChannel>();
      channel->SetHandle(input);
      ASSERT_EQ(owned->AddChannel(channel.get(), input), 0u);
      channel->ResetForStart();
      types.push_back(channel->Sensor().GetSensorType());
      channels.push_back(std::move(channel));
    }
    live.running = true;
    owned->StartChannels(false);
  }

  void Drain() {
    for (size_t i = 0; i < channels.size(); ++i) {
      float buffer[4096];
      int32_t count = 4096;
      channels[i]->ReadData(buffer, count);
      received[i].insert(received[i].end(), buffer, buffer + count);
    }
  }

  ModelCase model;
  RecordingLive live;
  std::unique_ptr<CQZREncoder> owned = std::make_unique<CQZREncoder>();
  std::vector<std::unique_ptr<CQZRChannel>> channels;
  std::map<size_t, std::vector<float>> received;
  std::vector<int32_t> types;  // as set up from the status block (offline resets them)
};

// Checks every channel's samples against the generator's values converted by
// the sensor and unit tables; the last sequence defaults to the last frame
// channel A received.
inline void CheckValues(EngineRun& run, int64_t lastSequenceOrMinus1 = -1) {
  const double gain = run.owned->GetCountsToVoltsGain();
  // Place the first delivered sample of A by its unique value.
  const std::vector<float>& a = run.received[0];
  ASSERT_FALSE(a.empty());
  const int32_t typeA = run.types[0];
  uint32_t first = 0;
  bool placed = false;
  for (uint32_t s = 0; s < 0x100000 && !placed; ++s) {
    if (std::abs(Expected(Source(0, s), gain, typeA) - a[0]) <= 1e-6 * std::abs(a[0]) + 1e-9) {
      first = s;
      placed = true;
    }
  }
  ASSERT_TRUE(placed);
  const uint32_t lastSequence =
      lastSequenceOrMinus1 >= 0 ? static_cast<uint32_t>(lastSequenceOrMinus1) : first + static_cast<uint32_t>(a.size()) - 1;
  for (size_t c = 0; c < run.channels.size(); ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    const int32_t type = run.types[c];
    const bool slow = run.model.model != sim::AurelonModel::Flex && c >= 2;
    std::vector<uint32_t> sequences;
    for (uint32_t s = first; s <= lastSequence; ++s)
      if (!slow || sim::AurelonStream::MultiplexedChannel(s) == static_cast<int>(c)) sequences.push_back(s);
    const std::vector<float>& got = run.received[c];
    ASSERT_EQ(got.size(), sequences.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const double expected = Expected(Source(static_cast<int>(c), sequences[i]), gain, type);
      ASSERT_NEAR(got[i], expected, std::abs(expected) * 1e-6 + 1e-9) << "sample " << i;
    }
  }
}


}  // namespace live_test
