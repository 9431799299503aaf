// Turns the blocks of a replayed recording into rows at one output rate:
// one cell per chosen channel for every output interval. A channel at the
// output rate is taken as it is, a slower one is repeated, a faster one is
// thinned to the last sample of each interval or, where the user asked for
// it, replaced by the root mean square of the interval.
//
// The replay runs in ticks of the fastest chosen channel (M a second): a
// block has M / B ticks and a row takes M / R ticks. Counters and sums run
// on across blocks, so an interval may span blocks; so do the ticks
// themselves when every chosen channel is slower than the block rate (a
// tick then ends with the block that completes it).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class CChannel;

struct TExportChannelState {
  CChannel* channel = nullptr;  // not owned
  int kind = 0;                 // 0 at the output rate, 1 slower, 2 faster
  int ratio = 1;                // kind 0: M / R; kind 2: samples of the channel per output interval
  int counter = 0;              // ticks counted towards the next output
  float sumOfSquares = 0.0f;
  float heldValue = 0.0f;  // the channel's last valid value
  bool rms = false;
};

class ExportResampler {
 public:
  using Cells = std::vector<std::optional<float>>;

  // outputRate R, maxRate M (the fastest chosen channel), blockRate B; with
  // paddingData a missing value repeats the channel's last valid one.
  ExportResampler(uint32_t outputRate, uint32_t maxRate, uint32_t blockRate, bool paddingData);

  // The state of the next chosen channel, in list order; the caller decides
  // whether a faster channel (kind 2) takes the root mean square.
  TExportChannelState& Add(CChannel* channel);
  std::vector<TExportChannelState>& States() { return states_; }
  // Every channel's last valid value is forgotten (a new activity).
  void ForgetHeldValues();

  // The rows of the block just read, which started at blockStart: row is
  // called with the end of each output interval that closes in the block
  // and one cell per channel (empty for a missing value).
  template <class Row>
  void Block(float blockStart, Row&& row) {
    const uint32_t ticks = TicksInBlock();
    for (uint32_t j = 0; j < ticks; ++j) {
      if (!Tick(j, blockStart)) continue;
      if (maxRate_ < blockRate_) rowTime_ = blockStart + 1.0f / float(blockRate_);
      row(rowTime_, cells_);
    }
  }

  static bool IsMissing(float value);

 private:
  // The ticks that end in the block just read.
  uint32_t TicksInBlock();
  // One tick of every channel; true when any channel gave an output.
  bool Tick(uint32_t j, float blockStart);
  std::optional<float> TickChannel(TExportChannelState& state, uint32_t j, float blockStart, bool& output);
  std::optional<float> Output(TExportChannelState& state, float value);

  uint32_t outputRate_;
  uint32_t maxRate_;
  uint32_t blockRate_;
  uint32_t ticksPerRow_;
  bool paddingData_;
  std::vector<TExportChannelState> states_;
  int fastest_ = -1;
  uint32_t fastestRate_ = 0;
  float rowTime_ = 0.0f;
  uint32_t tickCredit_ = 0;  // M counted per block, B of it making a tick
  Cells cells_;
};
