// Zentr sensors read through the live control arrive at their device rates
// (the pulse at 300 per second, skin conductance and temperature at 15, each
// accelerometer axis at 75), while the main program reads blocks of 16 at
// 256 per second. A cycle of 16 blocks converts them: the pulse drops 3 or
// 2 of every 19 or 18 samples, the slow channels repeat each sample (and the
// last one once more at the end of the cycle), and the axes stretch 4 or 5
// samples each into the five triples of a block.
#pragma once

#include <cstdint>
#include <functional>

namespace bridge {

class CZentrRatePattern {
 public:
  // Samples waiting on a live channel handle.
  using RawCount = std::function<int32_t(int32_t handle)>;
  // Reads up to `count` samples of a handle, answering how many came, or -1
  // when the read was refused.
  using RawReader = std::function<int32_t(int32_t handle, float* buffer, int32_t count)>;

  // Output samples ready for a channel number (its last digit is its kind:
  // 1 the pulse, 2 and 3 the slow channels, 4 a three-axis sensor on the
  // handles h, h + 1 and h + 2).
  int32_t Available(int32_t channelNumber, int32_t handle, const RawCount& rawCount);
  int32_t Read(int32_t channelNumber, int32_t handle, float* buffer, int32_t count, const RawReader& read);
  void Reset();

  static constexpr float kAxisScale = 128.0f / 1.697056f;

 private:
  static int32_t RawPerBlock(int32_t kind, int32_t phase);
  int32_t BlocksOf(int32_t kind, int32_t rawAvailable) const;
  int32_t ReadPulse(int32_t handle, float* buffer, int32_t blocks, const RawReader& read) const;
  int32_t ReadAxes(int32_t handle, float* buffer, int32_t blocks, const RawReader& read) const;
  int32_t ReadSlow(int32_t kind, int32_t encoder, int32_t handle, float* buffer, int32_t blocks, const RawReader& read);

  int32_t phase_ = 0;
  int32_t pendingBlocks_ = 0;
  float lastValue_[2][5] = {};  // kinds 2 and 3, by encoder number
};

}  // namespace bridge
