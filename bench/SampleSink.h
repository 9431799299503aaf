// What a decoding benchmark's protocol hands the engine: the last value of
// each input, as a channel's queue would take it, and a sample count.
// It stands for the engine on the suite's side of the decoding benchmarks.
#pragma once

#include <cstdint>

#include "devices/live/CQZRPacketCallbacks.h"

class SampleSink final : public CQZRPacketCallbacks {
 public:
  void OnStatusUpdate() override {}
  void OnSamples(int, float* values, int input, int) override {
    last_[input & 15] = values[0];
    ++samples_;
  }
  void OnGap(int) override {}
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override {}
  double Samples() const { return static_cast<double>(samples_); }

 private:
  float last_[16] = {};
  int64_t samples_ = 0;
};
