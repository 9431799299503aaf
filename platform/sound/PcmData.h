// Decoded sound: interleaved float frames at the sound's own rate.
#pragma once

#include <cstdint>
#include <vector>

namespace sound {

struct PcmData {
  std::vector<float> samples;
  int channels = 1;
  int rate = 44100;

  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

}  // namespace sound
