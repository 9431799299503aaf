// The session window's reprocessing of a reviewed hour: eight inputs at 256
// samples/s with 20 virtual channels (ten sample streams, ten block
// values), read once through the processing behind the progress box, set
// beside the bare acquisition loop over the same recording; and the
// automatic rejection of ten rules set beside the same replay without
// rules. "real_time" is how many times faster than the session's own time
// the hour goes. Each runs twice: "OnTheLibrary" computes the virtual
// channels with the program's own computation library (OrvanelVCL), as a
// session does, "OnTheDouble" with the channel model's test double, which
// shows the window's and the loop's own cost.
// Both sides are the suite's: the window's processing against the channel
// set's own loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "FakeBridge.h"
#include "FakeComputation.h"
#include "FakeRecording.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/SessionEventStore.h"
#include "db/ProgramObjects.h"
#include "session/CMainFrame.h"

namespace {

using acqtest::FakeBridge;
using acqtest::FakeComputation;

constexpr int kInputs = 8;
constexpr int kRate = 256;
constexpr int kSeconds = 3600;
constexpr int kVirtuals = 20;
constexpr int kRules = 10;

// The window without its session loading: only the frame is made.
class BareReviewWindow : public CMainFrame {
 public:
  explicit BareReviewWindow(int* status) : CMainFrame(nullptr, true, kSessionReview, status, 0, false, false, false, false) {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create) { return CScreen::OnCreate(create); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BareReviewWindow, CMainFrame)
ON_WM_CREATE()
END_MESSAGE_MAP()

struct ReviewedHour {
  explicit ReviewedHour(bool realLibrary) {
    FakeBridge::Instance().Reset();
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    acq::SetComputationLibrary(realLibrary ? nullptr : &computation);
    recording = acqtest::RecordingHeader(kInputs, kRate);
    acqtest::AddRecordedEncoder(set, kInputs, kRate);
    ok = acqtest::ConnectZeroReplay(set, recording, kInputs, kRate, kSeconds, kVirtuals, kVirtuals / 2);
    set.mode = acq::kModeStored;
    ClearSessionSegmentList();
    BindSessionChannelSet(&set);
    TheReviewState().sessionMode = kSessionReview;
    TheReviewState().sessionLength = kSeconds;
    static int status = 0;
    frame = new BareReviewWindow(&status);
    ok = ok && frame->Create(nullptr, u"Review");
  }
  ~ReviewedHour() {
    frame->m_bBusy = true;
    frame->DestroyWindow();
    BindSessionChannelSet(nullptr);
    ClearSessionSegmentList();
    TheReviewState() = ReviewState{};
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
  }

  void BareLoop() {
    set.SeekTo(0.0, true);
    set.ResetAllProcessing();
    while (set.AcquireBlock(false, false) == 0) {
    }
  }

  FakeComputation computation;
  CDBChannelSet set;
  std::vector<uint8_t> recording;
  CMainFrame* frame = nullptr;
  bool ok = false;
};

void Rate(benchmark::State& state) {
  state.counters["real_time"] = benchmark::Counter(double(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
}

void BM_BareAcquisitionLoopHour(benchmark::State& state, bool realLibrary) {
  ReviewedHour hour(realLibrary);
  if (!hour.ok) return state.SkipWithError("the reviewed set could not be made");
  for (auto _ : state) hour.BareLoop();
  Rate(state);
}
BENCHMARK_CAPTURE(BM_BareAcquisitionLoopHour, OnTheDouble, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_BareAcquisitionLoopHour, OnTheLibrary, true)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ProcessOpenDisplayDataHour(benchmark::State& state, bool realLibrary) {
  ReviewedHour hour(realLibrary);
  if (!hour.ok) return state.SkipWithError("the reviewed set could not be made");
  for (auto _ : state) hour.frame->ProcessOpenDisplayData(true);
  Rate(state);
}
BENCHMARK_CAPTURE(BM_ProcessOpenDisplayDataHour, OnTheDouble, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ProcessOpenDisplayDataHour, OnTheLibrary, true)->Unit(benchmark::kMillisecond)->Iterations(2);

// Ten rules (eight inputs judged against a threshold, two virtual channels
// as Boolean judgements) in one replay, against the same replay without a
// rule.
void AutoRejectionHour(benchmark::State& state, int ruleCount, bool realLibrary) {
  ReviewedHour hour(realLibrary);
  if (!hour.ok) return state.SkipWithError("the reviewed set could not be made");
  std::vector<RejectionRule> rules;
  for (int i = 0; i < ruleCount; ++i) rules.push_back({i < kInputs ? 1 + i : 101 + i, 0, 100.0, 0, i % 2});
  for (auto _ : state) {
    ClearSessionSegmentList();
    hour.frame->ApplyRejectionRules(rules);
  }
  Rate(state);
}
void BM_AutoRejectionTenRulesHour(benchmark::State& state, bool realLibrary) {
  AutoRejectionHour(state, kRules, realLibrary);
}
void BM_AutoRejectionReplayWithoutRulesHour(benchmark::State& state, bool realLibrary) {
  AutoRejectionHour(state, 0, realLibrary);
}
BENCHMARK_CAPTURE(BM_AutoRejectionTenRulesHour, OnTheDouble, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_AutoRejectionReplayWithoutRulesHour, OnTheDouble, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_AutoRejectionTenRulesHour, OnTheLibrary, true)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_AutoRejectionReplayWithoutRulesHour, OnTheLibrary, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
