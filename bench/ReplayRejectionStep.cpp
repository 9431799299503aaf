// One acquisition step of a recorded session processed as statistics and
// exports process it: with rejection segments on the inputs (so the sample
// streams go through the library one sample at a time) and with recorded
// settings changes replayed. Eight inputs at 2048 samples/s feed 32 sample
// streams and 16 block values; 200 segments and 200 settings changes lie
// over the 30 s recording. "block_share" sets the step's CPU time against
// the 62.5 ms block it processes (below 1 it keeps up with real time).
#include "FakeBridge.h"
#include "FakeComputation.h"
#include "acquisition/CDBChannelSet.h"
#include "db/ProgramObjects.h"
#include "scripts/SessionEventStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using acqtest::FakeBridge;
using acqtest::FakeComputation;

constexpr int kInputs = 8;
constexpr int kRate = 2048;
constexpr int kSeconds = 30;
constexpr int kBlockRate = 16;

void Put32(std::vector<uint8_t>& bytes, int32_t value) {
  const auto* at = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), at, at + 4);
}

struct ReplaySet {
  ReplaySet() {
    FakeBridge::Instance().Reset();
    Program().m_acquisition.apiFunctionOverride = &FakeBridge::Api;
    Program().m_acquisition.applyRecordedChanges = true;
    acq::SetComputationLibrary(&computation);
    Put32(recording, 1);
    Put32(recording, kInputs);
    auto encoder = std::make_unique<CEncoderDevice>(1, &set);
    for (int number = 1; number <= kInputs; ++number) {
      for (int32_t word : {number, kRate, 0, 9, number}) Put32(recording, word);
      FakeBridge::Instance().AddInput(1, number, kRate);
      auto channel = std::make_unique<CPhysChannel>(uint32_t(number), 9, u"input", 0);
      channel->rate = kRate;
      encoder->AddChannel(channel, SensorInfo{});
    }
    set.SetEncoder(0, std::move(encoder));
    Put32(recording, kInputs * kRate);
    Put32(recording, kBlockRate);
    recording.resize(recording.size() + size_t(kSeconds) * kInputs * kRate * 4, 0);
    for (int v = 0; v < 48; ++v) {
      const bool stream = v < 32;
      auto channel = std::make_unique<CVirtChannel>(uint32_t(101 + v), stream ? FakeComputation::kSum
                                                                              : FakeComputation::kBlockMean,
                                                    1 + v % kInputs, 0, std::make_unique<TVirtChannelSettings>(),
                                                    u"virtual", stream ? kRate : 16, 0);
      set.AddVirtChannel(channel);
    }
    set.SetDataBuffer(recording.data(), recording.size());
    ok = set.ParseRecordingHeader();
    set.SetProcessingMode(acq::kModePacedReplay);
    set.SetReplayPace(0);
    ok = ok && set.ConnectEncoders(false) && set.SetDeliveryRate(set.blockRate) && set.Start(false);
    ClearSessionSegmentList();
    ClearMultiSettingsList();
    for (int i = 0; i < 200; ++i) {
      AddSessionSegment(i * 0.15, i * 0.15 + 0.1, i % 3 == 0 ? kAllChannels : 1 + i % kInputs);
      AddMultiSettingsEntry(i * 0.15, int16_t(101 + i % 48), kMultiSettingsValue, TVirtChannelSettings{}, float(i));
    }
  }
  ~ReplaySet() {
    ClearSessionSegmentList();
    ClearMultiSettingsList();
    Program().m_acquisition.applyRecordedChanges = false;
    Program().m_acquisition.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
  }

  FakeComputation computation;
  CDBChannelSet set;
  std::vector<uint8_t> recording;
  bool ok = false;
};

void BM_ReplayStepWithRejection(benchmark::State& state) {
  ReplaySet replay;
  if (!replay.ok) {
    state.SkipWithError("the replay set could not be connected");
    return;
  }
  for (auto _ : state) {
    if (replay.set.position >= replay.set.dataSize) {
      state.PauseTiming();
      replay.set.position = replay.set.segmentStart;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(replay.set.AcquireBlock(true, true));
  }
  state.counters["block_share"] =
      benchmark::Counter(double(state.iterations()) * 0.0625, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReplayStepWithRejection)->Unit(benchmark::kMillisecond);

}  // namespace
