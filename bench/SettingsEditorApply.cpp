// An Apply of the settings instrument's filter editor in a live session
// whose list of recorded setting changes already holds 10,000 entries: the
// new cut-offs go to the running channel and the change joins the list at
// the session's time, its end. "block_share" sets one Apply against the
// 62.5 ms block the acquisition must keep up with (below 1 it fits in one).
// No bare side: the figure is the Apply's share of a block.
#include <benchmark/benchmark.h>

#include <memory>

#include "FakeComputation.h"
#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/ChannelSetInstance.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "dialogs/CFilterFrequency.h"

namespace {

constexpr int kChanges = 10000;
constexpr double kBlockSeconds = 0.0625;

struct Instrument : ISettingsEditorOwner {
  void ClearEditorDialog() override {}
  int GetChannelNumber() override { return 101; }
  void SetValues(float, float) override {}
};

struct LiveSession {
  LiveSession() {
    acq::SetComputationLibrary(&computation);
    auto channel = std::make_unique<CVirtChannel>(101u, 20u, 1, 0, std::make_unique<TVirtChannelSettings>(
                                                                         NewVirtChannelSettings()),
                                                  u"filter", int16_t(256), 0);
    ok = set.AddVirtChannel(channel);
    set.mode = acq::kModeLive;
    set.fixedTimeMode = 1;
    set.fixedTime = kChanges * 0.01;
    BindSessionChannelSet(&set);
    ClearMultiSettingsList();
    TVirtChannelSettings block = NewVirtChannelSettings();
    for (int i = 0; i < kChanges; ++i) {
      block.LowCutoffFrequency = float(i % 40);
      AddMultiSettingsEntry(i * 0.01, int16_t(101), kMultiSettingsBlock, block, 0.0f);
    }
    editor = new CFilterFrequency(&instrument, 2);
    editor->MaxFrequency = 100;
    editor->Value1 = 1.0f;
    editor->Value2 = 5.0f;
    ok = ok && editor->Open(nullptr);
  }
  ~LiveSession() {
    if (ok) editor->DestroyWindow();
    ClearMultiSettingsList();
    BindSessionChannelSet(nullptr);
    acq::SetComputationLibrary(nullptr);
  }

  acqtest::FakeComputation computation;
  CDBChannelSet set;
  Instrument instrument;
  CFilterFrequency* editor = nullptr;
  bool ok = false;
};

void BM_FilterEditorApply(benchmark::State& state) {
  LiveSession session;
  if (!session.ok) {
    state.SkipWithError("the editor could not be opened on the live channel");
    return;
  }
  for (auto _ : state) session.editor->Apply();
  state.counters["changes"] = double(GetMultiSettingsList().GetCount());
  state.counters["block_share"] = benchmark::Counter(double(state.iterations()) * kBlockSeconds,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterEditorApply)->Unit(benchmark::kMicrosecond);

}  // namespace
