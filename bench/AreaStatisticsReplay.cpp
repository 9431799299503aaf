// The area statistics' replay of one hour of a recorded session: four inputs
// at 256 samples/s feeding 8 sample streams and 8 block values, replayed as
// the selected-area statistics replay an area, with 100 rejection segments
// of a reviewed session. "real_time" is how many times faster than the
// session's own time the hour is measured.
// No bare side: the figure is the replay's speed against real time.
#include "FakeBridge.h"
#include "FakeComputation.h"
#include "FakeRecording.h"
#include "acquisition/CDBChannelSet.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "review/RecomputeAreaStatistics.h"
#include "datafiles/SessionEventStore.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using acqtest::FakeBridge;
using acqtest::FakeComputation;

constexpr int kInputs = 4;
constexpr int kRate = 256;
constexpr int kSeconds = 3600;

struct HourReplay {
  HourReplay() {
    FakeBridge::Instance().Reset();
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    acq::SetComputationLibrary(&computation);
    recording = acqtest::RecordingHeader(kInputs, kRate);
    acqtest::AddRecordedEncoder(set, kInputs, kRate);
    ok = acqtest::ConnectZeroReplay(set, recording, kInputs, kRate, kSeconds, 16, 8);
    set.mode = acq::kModeStored;
    ClearSessionSegmentList();
    for (int i = 0; i < 100; ++i) AddSessionSegment(i * 36.0, i * 36.0 + 2.0, i % 2 ? kAllChannels : 1 + i % kInputs);
    for (int channel = 101; channel < 117; ++channel) {
      auto* item = new TStatisticItem{};
      item->channel = int16_t(channel);
      items.AddTail(item);
    }
  }
  ~HourReplay() {
    DeleteStatisticItemList(&items);
    ClearSessionSegmentList();
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
  }

  FakeComputation computation;
  CDBChannelSet set;
  std::vector<uint8_t> recording;
  CStatisticItemList items;
  bool ok = false;
};

void BM_RecomputeAreaStatisticsOneHour(benchmark::State& state) {
  HourReplay replay;
  if (!replay.ok) {
    state.SkipWithError("the replay set could not be connected");
    return;
  }
  for (auto _ : state) RecomputeAreaStatistics(replay.set, &replay.items, 0.0, kSeconds);
  state.counters["real_time"] =
      benchmark::Counter(double(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecomputeAreaStatisticsOneHour)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
