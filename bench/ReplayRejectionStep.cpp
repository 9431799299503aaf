// One acquisition step of a recorded session processed as statistics and
// exports process it: with rejection segments on the inputs (so the sample
// streams go through the library one sample at a time) and with recorded
// settings changes replayed. Eight inputs at 2048 samples/s feed 32 sample
// streams and 16 block values; 200 segments and 200 settings changes lie
// over the 30 s recording. "block_share" sets the step's CPU time against
// the 62.5 ms block it processes (below 1 it keeps up with real time).
// No bare side: the figure is the step's speed against real time.
#include "FakeBridge.h"
#include "FakeComputation.h"
#include "FakeRecording.h"
#include "acquisition/CDBChannelSet.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/SessionEventStore.h"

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

struct ReplaySet {
  ReplaySet() {
    FakeBridge::Instance().Reset();
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    acq::Acquisition().m_values.applyRecordedChanges = true;
    acq::SetComputationLibrary(&computation);
    recording = acqtest::RecordingHeader(kInputs, kRate, kBlockRate);
    acqtest::AddRecordedEncoder(set, kInputs, kRate);
    ok = acqtest::ConnectZeroReplay(set, recording, kInputs, kRate, kSeconds, 48, 32);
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
    acq::Acquisition().m_values.applyRecordedChanges = false;
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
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
