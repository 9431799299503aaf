// One live second of a full channel set: five encoders of ten inputs at
// 2048 samples/s, 255 virtual channels of one value per block, 512 consumer
// buffers, the recording written to memory: sixteen acquisition steps and
// sixteen swaps. The CPU time of an iteration against the one second of
// wall time it represents is the share of a processor that acquisition
// takes ("cpu_share"; below 1 it keeps up with real time).
// No bare side: the figure is the step's share of real time.
#include "FakeBridge.h"
#include "FakeComputation.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using acqtest::FakeBridge;
using acqtest::FakeComputation;

constexpr int kEncoders = 5;
constexpr int kInputs = 10;
constexpr uint32_t kRate = 2048;
constexpr int kVirtualChannels = 255;
constexpr int kConsumers = 512;

struct FullSet {
  FullSet() {
    FakeBridge::Instance().Reset();
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    acq::SetComputationLibrary(&computation);
    for (int e = 1; e <= kEncoders; ++e) {
      auto encoder = std::make_unique<CEncoderDevice>(e, &set);
      for (int i = 1; i <= kInputs; ++i) {
        const int number = (e - 1) * 10 + i;
        FakeBridge::Instance().AddInput(e, number, kRate);
        physical.push_back(number);
        auto channel = std::make_unique<CPhysChannel>(uint32_t(number), 9, u"input", 0);
        channel->rate = kRate;
        encoder->AddChannel(channel, SensorInfo{});
      }
      set.SetEncoder(e - 1, std::move(encoder));
    }
    for (int v = 0; v < kVirtualChannels; ++v) {
      auto channel = std::make_unique<CVirtChannel>(uint32_t(101 + v), FakeComputation::kBlockMean,
                                                    physical[size_t(v) % physical.size()], 0,
                                                    std::make_unique<TVirtChannelSettings>(), u"mean", 16, 0);
      set.AddVirtChannel(channel);
    }
    set.blockRate = acq::kLiveBlockRate;
    set.SetProcessingMode(acq::kModeLive);
    ok = set.ConnectEncoders(false) && set.SetDeliveryRate(acq::kLiveBlockRate);
    for (int c = 0; c < kConsumers && ok; ++c) {
      // Half read physical channels (at their rate or decimated), half virtual ones.
      const bool onPhysical = c % 2 == 0;
      const int number = onPhysical ? physical[size_t(c / 2) % physical.size()] : 101 + (c / 2) % kVirtualChannels;
      const uint32_t rate = onPhysical && c % 4 == 0 ? 256 : 0;
      ok = set.AddConsumer(new CDataConsumerBuffer(rate, 0), number, 10.0, 0);
    }
    recording.resize(64u << 20);
    set.SetDataBuffer(recording.data(), recording.size());
    ok = ok && set.Start(true);
  }
  ~FullSet() {
    set.Stop(true);
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
  }

  FakeComputation computation;
  CDBChannelSet set;
  std::vector<int> physical;
  std::vector<uint8_t> recording;
  bool ok = false;
};

void BM_OneLiveSecondOfAFullSet(benchmark::State& state) {
  FullSet full;
  if (!full.ok) {
    state.SkipWithError("the channel set could not be set up");
    return;
  }
  for (auto _ : state) {
    for (int block = 0; block < 16; ++block) {
      FakeBridge::Instance().Produce(1);
      if (full.set.AcquireBlock(false, false) != 0) {
        state.SkipWithError("a step failed");
        return;
      }
      full.set.SwapConsumers();
    }
    state.PauseTiming();
    if (full.set.position + (8u << 20) > full.set.dataSize) full.set.position = full.set.segmentStart;
    state.ResumeTiming();
  }
  state.counters["live_seconds"] = benchmark::Counter(double(state.iterations()));
  // CPU seconds per live second: the share of one processor acquisition needs.
  state.counters["cpu_share"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneLiveSecondOfAFullSet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
