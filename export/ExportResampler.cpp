/*
 * Turns blocks of channels with differing rates into rows at one output rate. Time advances in
 * ticks of the maximum rate: TicksInBlock tells how many fall in a block, and Tick passes each to
 * every channel, where TickChannel decides whether a cell is due and picks or computes it.
 * Counters and held values live in each channel's state and run on across blocks, so ticks must
 * come in order.
 */
#include "export/ExportResampler.h"

#include <algorithm>
#include <cmath>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CChannel.h"

namespace {

// The samples the channel holds for the block just read; never more than
// its buffer, so a channel slower than the block rate is not read past.
uint32_t SamplesInBlock(const CChannel& channel) {
  // Multiplied in 64 bits so the product cannot wrap before it is capped; zero blocks count as
  // one.
  const uint64_t count = uint64_t(std::max(channel.samplesPerBlock, 0)) * std::max<uint32_t>(channel.blocksThisStep, 1);
  return uint32_t(std::min<uint64_t>(count, channel.data.size()));
}

float SampleAt(const CChannel& channel, uint32_t index) {
  return index < SamplesInBlock(channel) ? channel.data[index] : acq::kNoData;
}

}  // namespace

ExportResampler::ExportResampler(uint32_t outputRate, uint32_t maxRate, uint32_t blockRate, bool paddingData)
    : outputRate_(std::max<uint32_t>(outputRate, 1)),
      maxRate_(maxRate),
      blockRate_(blockRate),
      ticksPerRow_(std::max<uint32_t>(maxRate / std::max<uint32_t>(outputRate, 1), 1)),
      paddingData_(paddingData) {}

bool ExportResampler::IsMissing(float value) { return !acq::IsValid(value); }

TExportChannelState& ExportResampler::Add(CChannel* channel) {
  TExportChannelState state;
  state.channel = channel;
  state.heldValue = acq::kNoData;
  const uint32_t rate = channel->rate;
  // Strictly greater, so of equally fast channels the first added sets the row time.
  if (rate > fastestRate_) {
    fastestRate_ = rate;
    fastest_ = int(states_.size());
  }
  if (rate == outputRate_) {
    state.kind = 0;
    state.ratio = int(std::max<uint32_t>(maxRate_ / outputRate_, 1));
  } else if (rate < outputRate_) {
    state.kind = 1;
  } else {
    state.kind = 2;
    state.ratio = int(rate / outputRate_);
  }
  states_.push_back(state);
  cells_.resize(states_.size());
  // The reference holds only until the next Add, whose push_back can move the states.
  return states_.back();
}

void ExportResampler::ForgetHeldValues() {
  for (TExportChannelState& state : states_) state.heldValue = acq::kNoData;
}

uint32_t ExportResampler::TicksInBlock() {
  if (blockRate_ == 0) return 0;
  // The remainder carries over so no tick is lost: at 256 ticks and 10 blocks a second, successive
  // blocks get 25, 26, 25, 26 and 26.
  tickCredit_ += maxRate_;
  const uint32_t ticks = tickCredit_ / blockRate_;
  tickCredit_ %= blockRate_;
  return ticks;
}

bool ExportResampler::Tick(uint32_t j, float blockStart) {
  bool any = false;
  for (size_t i = 0; i < states_.size(); ++i) {
    bool output = false;
    const std::optional<float> cell = TickChannel(states_[i], j, blockStart, output);
    // Output with an empty value clears the cell; without output the cell keeps its last content.
    if (output) {
      cells_[i] = cell;
      any = true;
    }
  }
  return any;
}

std::optional<float> ExportResampler::TickChannel(TExportChannelState& state, uint32_t j, float blockStart,
                                                  bool& output) {
  const CChannel& channel = *state.channel;
  const bool fastest = &state == &states_[size_t(fastest_)];
  const uint32_t rate = std::max<uint32_t>(channel.rate, 1);
  auto endOfSample = [&](uint32_t index) { rowTime_ = float(index + 1) / float(rate) + blockStart; };
  switch (state.kind) {
    case 0: {
      if (outputRate_ == maxRate_) {
        if (fastest) endOfSample(j);
        output = true;
        return Output(state, SampleAt(channel, j));
      }
      // With a ratio of 8, ticks 8 and 16 give samples 0 and 1; the count restarts after the
      // block's last sample.
      ++state.counter;
      if (state.counter % state.ratio != 0) return std::nullopt;
      const uint32_t q = uint32_t(state.counter / state.ratio);
      if (q == SamplesInBlock(channel)) state.counter = 0;
      if (fastest) endOfSample(q - 1);
      output = true;
      return Output(state, SampleAt(channel, q - 1));
    }
    case 1: {
      ++state.counter;
      if (uint32_t(state.counter) != ticksPerRow_) return std::nullopt;
      state.counter = 0;
      // Samples repeat: with 256 ticks, 128 rows and 32 samples a second, 8 ticks share an index,
      // which fills 4 rows.
      const uint32_t index = j / std::max<uint32_t>(maxRate_ / rate, 1);
      if (fastest) endOfSample(index);
      output = true;
      return Output(state, SampleAt(channel, index));
    }
    default:
      break;
  }
  ++state.counter;
  const uint32_t perSample = std::max<uint32_t>(maxRate_ / rate, 1);
  const uint32_t q = j / perSample;
  bool closes = false;
  float value = 0.0f;
  if (state.rms) {
    // A sample spans perSample ticks; its square is added once, on the last of them.
    if ((j + 1) % perSample == 0) {
      const float sample = SampleAt(channel, q);
      state.sumOfSquares += sample * sample;
      if (uint32_t(state.counter) == ticksPerRow_) {
        value = float(std::sqrt(double(state.sumOfSquares) / state.ratio));
        state.counter = 0;
        state.sumOfSquares = 0.0f;
        closes = true;
      }
    }
  } else {
    value = SampleAt(channel, q);
    if (IsMissing(value)) {
      // A row closing on a missing sample falls back on the latest valid one held.
      if (!IsMissing(state.heldValue)) value = state.heldValue;
    } else {
      state.heldValue = value;
    }
    if (uint32_t(state.counter) == ticksPerRow_) {
      state.counter = 0;
      if (!paddingData_) state.heldValue = acq::kNoData;
      closes = true;
    }
  }
  if (!closes) {
    // The row's first sample already sets the time of its end: ratio 8, q 8 and 32 rows a second
    // give 2/32 s after the block start.
    if (fastest && q % uint32_t(state.ratio) == 0)
      rowTime_ = float(q / uint32_t(state.ratio) + 1) / float(outputRate_) + blockStart;
    return std::nullopt;
  }
  output = true;
  return Output(state, value);
}

std::optional<float> ExportResampler::Output(TExportChannelState& state, float value) {
  const CChannel& channel = *state.channel;
  if (!acq::IsPhysicalNumber(int(channel.number)) && !channel.active) value = acq::kNoData;
  if (IsMissing(value)) {
    if (!paddingData_) return std::nullopt;
    // Padding repeats the last valid value, or writes 0 where none has come yet.
    return IsMissing(state.heldValue) ? 0.0f : state.heldValue;
  }
  if (paddingData_) state.heldValue = value;
  return value;
}
