#include "devices/bridge/CZentrRatePattern.h"

#include <algorithm>

namespace bridge {

namespace {

constexpr int32_t kCycle = 16;
constexpr int32_t kBlock = 16;

int32_t Next(int32_t phase) { return (phase + 1) % kCycle; }

}  // namespace

int32_t CZentrRatePattern::RawPerBlock(int32_t kind, int32_t phase) {
  switch (kind) {
    case 1: return phase < kCycle && phase % 4 == 3 ? 18 : 19;
    case 2:
    case 3: return phase == 15 ? 0 : 1;
    case 4: return phase % 3 == 0 && phase < 15 ? 4 : 5;
    default: return -1;
  }
}

int32_t CZentrRatePattern::BlocksOf(int32_t kind, int32_t rawAvailable) const {
  int32_t blocks = 0;
  for (int32_t phase = phase_, raw; (raw = RawPerBlock(kind, phase)) >= 0 && raw <= rawAvailable; phase = Next(phase)) {
    rawAvailable -= raw;
    ++blocks;
  }
  return blocks;
}

int32_t CZentrRatePattern::Available(int32_t channelNumber, int32_t handle, const RawCount& rawCount) {
  phase_ = (phase_ + pendingBlocks_) % kCycle;
  pendingBlocks_ = 0;
  const int32_t kind = channelNumber % 10;
  auto answer = [&](int32_t h, int32_t kindOf) {
    if (h < 0) return 0;
    const int32_t output = kindOf == 1 || kindOf == 4 ? kBlock : kindOf == 2 || kindOf == 3 ? 2 : 0;
    return BlocksOf(kindOf, std::max(0, rawCount(h))) * output;
  };
  if (kind != 4) return answer(handle, kind);
  int32_t smallest = answer(handle, 4);
  for (int32_t d = 1; d < 3 && handle >= 0; ++d) smallest = std::min(smallest, answer(handle + d, 4));
  return smallest;
}

int32_t CZentrRatePattern::Read(int32_t channelNumber, int32_t handle, float* buffer, int32_t count,
                                const RawReader& read) {
  if (count <= 0 || !buffer) return 0;
  if (channelNumber == 1) pendingBlocks_ = count / kBlock;
  switch (const int32_t kind = channelNumber % 10) {
    case 1: return ReadPulse(handle, buffer, count / kBlock, read);
    case 4: return ReadAxes(handle, buffer, count / kBlock, read);
    case 2:
    case 3: return ReadSlow(kind, channelNumber / 10, handle, buffer, count / 2, read);
    default: return 0;
  }
}

// 19 raw samples lose positions 0, 6 and 12; 18 lose 0 and 9. Within one
// read the phase counts on past the cycle, so only the blocks of its first
// cycle can be short ones; the next read starts from the stored phase again.
int32_t CZentrRatePattern::ReadPulse(int32_t handle, float* buffer, int32_t blocks, const RawReader& read) const {
  int32_t delivered = 0;
  for (int32_t b = 0, phase = phase_; b < blocks; ++b, ++phase) {
    const int32_t raw = RawPerBlock(1, phase);
    float samples[19];
    const int32_t got = read(handle, samples, raw);
    if (got < 0) return 0;
    if (got < raw) break;
    for (int32_t i = 0; i < raw; ++i) {
      const bool dropped = raw == 19 ? (i == 0 || i == 6 || i == 12) : (i == 0 || i == 9);
      if (!dropped) buffer[delivered++] = samples[i];
    }
  }
  return delivered;
}

int32_t CZentrRatePattern::ReadAxes(int32_t handle, float* buffer, int32_t blocks, const RawReader& read) const {
  for (int32_t b = 0, phase = phase_; b < blocks; ++b, phase = Next(phase)) {
    const int32_t raw = RawPerBlock(4, phase);
    float* block = buffer + b * kBlock;
    for (int32_t d = 0; d < 3; ++d) {
      float samples[5];
      if (read(handle + d, samples, raw) < raw) return 0;
      if (raw == 4) {
        // Four samples become five: the midpoint of the third and fourth
        // goes between them.
        samples[4] = samples[3];
        samples[3] = (samples[2] + samples[4]) / 2;
      }
      for (int32_t i = 0; i < 5; ++i) block[i * 3 + d] = samples[i] * kAxisScale;
    }
    block[15] = 0;
  }
  return blocks * kBlock;
}

int32_t CZentrRatePattern::ReadSlow(int32_t kind, int32_t encoder, int32_t handle, float* buffer, int32_t blocks,
                                    const RawReader& read) {
  if (encoder < 0 || encoder > (kind == 2 ? 3 : 4)) return 0;
  float& last = lastValue_[kind - 2][encoder];
  int32_t delivered = 0;
  for (int32_t b = 0, phase = phase_; b < blocks; ++b, phase = Next(phase)) {
    if (phase <= 14) {
      float value = 0;
      const int32_t got = read(handle, &value, 1);
      if (got < 0) return 0;
      if (got == 0) break;
      last = value;
    }
    buffer[delivered++] = last;
    buffer[delivered++] = last;
  }
  return delivered;
}

void CZentrRatePattern::Reset() {
  phase_ = 0;
  pendingBlocks_ = 0;
  for (auto& kind : lastValue_)
    for (float& value : kind) value = 0;
}

}  // namespace bridge
