// Decoding of the ten-channel encoder stream: bytes per second through the
// protocol (framing, checksums, status block, sequence tracking) and the
// delivery into ten channels (conversion by sensor and unit, queueing), set
// against the encoder's real rate of 51,200 bytes per second. Also the cost
// of one sample of a 2048-per-second channel, plain, through its
// sample-delay filter, and with the impedance check's decimation on too.
// No bare side: the figures are rates against the encoder's.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZRFilterBanks.h"
#include "devices/live/CQZREncoderIntimate.h"
#include "devices/live/CQZRLiveIntimate.h"
#include "devices/live/CQZRProtocol3AurelonFlex.h"
#include "devices/simulators/AurelonStream.h"

namespace {

constexpr double kRealByteRate = 51200.0;

class Live final : public CQZRLiveIntimate {
 public:
  void EventSwitch(int32_t, int32_t) override {}
  void EventSwitchOff(int32_t, int32_t) override {}
  void EncoderStateChange(int32_t, int32_t) override {}
  void DataError(int32_t, int32_t) override {}
  void DataTimeOut(int32_t, int32_t) override {}
  void DataGap(int32_t, int32_t, int32_t) override {}
  void EventOutputFailure(int32_t, bool) override {}
  void ChannelData(int32_t, int32_t) override {}
  void DataOverflow(int32_t, int32_t) override {}
  void SensorStateChange(int32_t, int32_t) override {}
  void ImpCheckResults(int32_t, int32_t) override {}
  bool IsRunning() const override { return true; }
  int32_t GlobalTickRate() const override { return 2048; }
  float GapFillValue() const override { return 0; }
  bool GapChannelFill() const override { return true; }
  bool GapChannelForceFill() const override { return false; }
  bool GapEncoderOfflineFill() const override { return false; }
  bool GapEncoderFill() const override { return true; }
  bool GapEncoderLateFill() const override { return false; }
  int32_t GapLateFillLatency() const override { return 0; }
  int32_t SDASyncMode() const override { return 0; }
};

// Delivers the protocol's samples to one channel per input, as the encoder
// engine does for the ten-channel layout.
class Delivery final : public CQZRPacketCallbacks, public CQZREncoderIntimate {
 public:
  explicit Delivery(Live& live) {
    for (int i = 0; i < 10; ++i) {
      channels_.push_back(std::make_unique<CQZRChannel>());
      channels_.back()->Init(2048, i, this, &live);
      channels_.back()->SetSensorType(i < 2 ? 2 : 17);
      channels_.back()->SetSensorState(1);
    }
  }
  void OnStatusUpdate() override {}
  void OnSamples(int layout, float* values, int, int) override {
    if (layout != 4) return;
    ++tick_;
    for (int i = 0; i < 10; ++i) channels_[static_cast<size_t>(i)]->AddSample(values[i]);
  }
  void OnGap(int ticks) override { tick_ += ticks; }
  double Errors() const { return errors_; }
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override { ++errors_; }
  double GetChannelOffsetAdjustment(int32_t) override { return 0; }
  void OnEventSwitch(bool) override {}
  void OnEventOutputFailure(bool) override {}
  int32_t GetBufferLengthMs() const override { return 1000; }
  int32_t GetHandle() const override { return 0; }
  double GetCountsToVoltsGain() const override { return 4827.18; }
  int32_t GetCurrentTickCount() const override { return tick_; }
  // The client reads what was delivered, so the queues never overflow.
  void Drain() {
    float buffer[4096];
    for (auto& channel : channels_) {
      int32_t count = 4096;
      channel->ReadData(buffer, count);
    }
  }

 private:
  std::vector<std::unique_ptr<CQZRChannel>> channels_;
  int32_t tick_ = 0;
  int errors_ = 0;
};

void BM_FlexParseAndDeliver(benchmark::State& state) {
  sim::AurelonStream stream(sim::AurelonSettings{});
  // Ten seconds of stream, fed in the 10 ms blocks of the worker pass.
  const std::vector<uint8_t> bytes = stream.Frames(2048 * 10);
  constexpr size_t kBlock = 512;
  Live live;
  Delivery delivery(live);
  CQZRProtocol3AurelonFlex protocol;
  protocol.Initialize();
  protocol.ResetStatistics();
  protocol.SetConsumer(&delivery);
  size_t at = 0;
  for (auto _ : state) {
    protocol.Parse(bytes.data() + at, kBlock);
    delivery.Drain();
    at += kBlock;
    if (at + kBlock > bytes.size()) {
      // A stream never runs backwards: start the replay on a fresh decoder.
      state.PauseTiming();
      at = 0;
      protocol.Initialize();
      protocol.ResetStatistics();
      protocol.SetConsumer(&delivery);
      state.ResumeTiming();
    }
  }
  const double bytesDone = static_cast<double>(state.iterations()) * kBlock;
  state.SetBytesProcessed(static_cast<int64_t>(bytesDone));
  state.counters["errors"] = delivery.Errors();
  state.counters["x_real_rate"] =
      benchmark::Counter(bytesDone / kRealByteRate, benchmark::Counter::kIsRate);  // seconds of stream per second
}
BENCHMARK(BM_FlexParseAndDeliver);

// One second of a 2048-per-second EEG channel at a time: range(0) 0 plain,
// 1 with its sample-delay filter (seven taps), 2 with the impedance check
// (sensor state 3) averaging down to 256 per second as well.
void BM_ChannelSample2048(benchmark::State& state) {
  const int64_t mode = state.range(0);
  Live live;
  CQZRChannel channel;
  channel.Init(2048, 0, nullptr, &live);
  channel.SetSensorType(2);
  channel.SetSensorState(mode == 2 ? 3 : 1);
  CQZRFilterBanks::Instance().Load(u"");
  if (mode >= 1) channel.SampleDelay().SelectBank(6, 7, 0);
  std::vector<float> second(2048);
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<float>((i * 37) % 1000) - 500.0f;
  std::vector<float> out(2048);
  for (auto _ : state) {
    for (float x : second) channel.AddSample(x);
    state.PauseTiming();
    int32_t count = static_cast<int32_t>(out.size());
    channel.ReadData(out.data(), count);
    state.ResumeTiming();
  }
  const double samples = static_cast<double>(state.iterations()) * 2048;
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["x_real_rate"] = benchmark::Counter(samples / 2048, benchmark::Counter::kIsRate);
  state.counters["filter_on"] = channel.SampleDelay().IsActive() ? 1 : 0;
  state.counters["imp_check_on"] = channel.ImpCheck().IsMeasuring() ? 1 : 0;
}
BENCHMARK(BM_ChannelSample2048)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
