// The Corvix3 encoder samples at 1280 per second where the main program
// works at 2048: each raw sample becomes one or two output samples in a
// repeating cycle of five phases (2, 1, 2, 1, 2 copies), so five raw samples
// give eight. A read that ends between the two copies of a sample keeps the
// second one for the next read of the same stream.
#pragma once

#include <cstdint>
#include <functional>

namespace bridge {

class CCorvix3RatePattern {
 public:
  // Reads up to `count` raw samples into `buffer`, answering how many came,
  // or -1 when the read was refused.
  using RawReader = std::function<int32_t(float* buffer, int32_t count)>;

  // Raw samples read at most per call; a caller asks for at most 160
  // output samples, which need 100.
  static constexpr int32_t kMaxRaw = 100;

  // Output samples that `rawAvailable` raw samples give, from the stream's
  // current phase (which is not moved).
  int32_t Available(int32_t channelNumber, int32_t rawAvailable) const;
  // Delivers up to `count` output samples into `buffer`.
  int32_t Read(int32_t channelNumber, float* buffer, int32_t count, const RawReader& read);
  void Reset();

 private:
  struct Stream {
    int32_t phase = 0;
    bool held = false;
    float heldValue = 0;
  };
  // Channel number 1 has a stream of its own; every other channel shares the
  // second one.
  Stream& StreamOf(int32_t channelNumber) { return channelNumber == 1 ? streams_[0] : streams_[1]; }
  const Stream& StreamOf(int32_t channelNumber) const { return channelNumber == 1 ? streams_[0] : streams_[1]; }
  static int32_t Advance(int32_t phase) { return phase >= 5 ? 1 : phase + 1; }
  static int32_t Copies(int32_t phase) { return phase == 2 || phase == 4 ? 1 : 2; }

  Stream streams_[2];
};

}  // namespace bridge
