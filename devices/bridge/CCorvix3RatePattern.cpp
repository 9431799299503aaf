/*
 * Stretches raw samples to the output rate by writing them once or twice according to a phase kept
 * per stream. Available walks a copy of that phase, while Read first works out how many raw
 * samples to ask for and then moves the stored phase by those that really came.
 */
#include "devices/bridge/CCorvix3RatePattern.h"

#include <algorithm>

namespace bridge {

int32_t CCorvix3RatePattern::Available(int32_t channelNumber, int32_t rawAvailable) const {
  const Stream& stream = StreamOf(channelNumber);
  int32_t phase = stream.phase;
  int32_t total = stream.held ? 1 : 0;
  for (int32_t i = 0; i < rawAvailable; ++i) {
    phase = Advance(phase);
    total += Copies(phase);
  }
  return total;
}

int32_t CCorvix3RatePattern::Read(int32_t channelNumber, float* buffer, int32_t count, const RawReader& read) {
  Stream& stream = StreamOf(channelNumber);
  // How many raw samples fill the request.
  int32_t raw = 0;
  // From phase 0 a request for 4 plans 3 raw samples (2 + 1 + 2 copies); the fifth copy is held,
  // and the next read delivers it first.
  for (int32_t out = stream.held ? 1 : 0, phase = stream.phase; out < count && raw < kMaxRaw; ++raw) {
    phase = Advance(phase);
    out += Copies(phase);
  }
  float samples[kMaxRaw];
  const int32_t got = raw > 0 ? read(samples, raw) : 0;
  if (got < 0) return 0;
  int32_t out = 0;
  if (stream.held && count > 0) {
    buffer[out++] = stream.heldValue;
    stream.held = false;
  }
  for (int32_t i = 0; i < std::min(got, raw); ++i) {
    stream.phase = Advance(stream.phase);
    buffer[out++] = samples[i];
    if (Copies(stream.phase) == 1) continue;
    if (out < count) {
      buffer[out++] = samples[i];
    } else {
      stream.held = true;
      stream.heldValue = samples[i];
    }
  }
  return out;
}

void CCorvix3RatePattern::Reset() {
  streams_[0] = Stream{};
  streams_[1] = Stream{};
}

}  // namespace bridge
