// What the older encoders' simulated streams have in common: a serial
// number, a status word, the inputs with a sensor, and where the samples
// come from.
#pragma once

#include <cstdint>
#include <functional>

namespace sim {

// The raw sample of a channel (0 = A) at a tick of the stream's time base.
using LegacySource = std::function<int32_t(int channel, uint32_t tick)>;

// A slow ramp per channel, within the channels' 13-bit range.
int32_t LegacyRampSample(int channel, uint32_t tick);

struct LegacySettings {
  int32_t serialNumber = 1234;
  int32_t statusWord = 3000;
  uint8_t sensorStatus = 0xFF;  // bit n: a sensor on input n
};

}  // namespace sim
