// One review seek of a multi-line graph: its eight traces (2048 samples/s)
// over a 60 s window are read back from the recording's buffers, decimated
// into the chart and the graph repainted. A seek has the 62.5 ms of one
// block ("budget_share": the mean seek against it, "worst_share" the
// slowest).
// No bare side: the figures are shares of a block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BenchScreenHost.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"

namespace {

constexpr int kRate = 2048;
constexpr double kSession = 600.0;
constexpr double kWindow = 60.0;
constexpr double kBudget = 1.0 / 16;

// A review host whose recording is a sine per channel held in memory.
class RecordingHost : public BenchScreenHost {
 public:
  RecordingHost() : BenchScreenHost(u"Review", 1.0 / kRate) {
    for (int c = 0; c < 8; ++c) {
      auto& samples = recording_[c];
      samples.resize(static_cast<size_t>(kSession * kRate));
      for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(100 * std::sin(i * (c + 1) * 0.001));
    }
  }
  double GetCurrentSessionTime() override { return TheReviewState().reviewTime; }
  const float* GetChannelBlock(int channel, double start, double span, int& count, BlockHeader& header, int,
                               float&) override {
    const auto& samples = recording_[channel - 1];
    const size_t first = std::min(samples.size() - 1, static_cast<size_t>(start * kRate));
    count = static_cast<int>(std::min(samples.size() - first, static_cast<size_t>(span * kRate)));
    header.time = static_cast<double>(first + 1) / kRate;
    header.period = 1.0 / kRate;
    header.effectiveRate = kRate;
    return samples.data() + first;
  }

 private:
  std::vector<float> recording_[8];
};

void ReviewSeekRedraw(benchmark::State& state) {
  ReviewState& review = TheReviewState();
  review.sessionMode = kSessionReview;
  review.timeWindow = kWindow;
  review.sessionLength = kSession;
  auto* host = new RecordingHost;
  host->Create(nullptr, u"Review");
  host->MoveWindow(0, 0, 1024, 400);
  auto* graph = new CLinegraphInstrument(host, CLinegraphInstrument::kMultiLine);
  for (int i = 0; i < 8; ++i) graph->m_inputs[i].channel = i + 1;
  graph->m_y1Count = graph->m_y2Count = 4;
  if (!graph->Create(CLinegraphInstrument::kTemplateId, host)) {
    state.SkipWithError("the graph's window was not made");
    return;
  }
  graph->MoveWindow(0, 0, 1024, 400);
  graph->ShowWindow(SW_SHOW);
  graph->m_y1Min = graph->m_y2Min = -100;
  graph->m_y1Max = graph->m_y2Max = 100;
  graph->ApplyAxes();
  graph->ApplyTraceStyles();
  double start = 0.0;
  auto seek = [&] {
    const auto begin = std::chrono::steady_clock::now();
    review.reviewTime = start + kWindow / 2;
    graph->ShowTimeRange(start, start + kWindow, CLinegraphInstrument::ValueBand{-100, 100, -100, 100});
    graph->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    start = std::fmod(start + 37.0, kSession - kWindow);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };
  // The first redraw of a review also sizes the series' point buffers and
  // the window's surface: it is reported apart ("first_share").
  const double first = seek();
  double worst = 0.0;
  for (auto _ : state) worst = std::max(worst, seek());
  state.counters["first_share"] = first / kBudget;
  state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kBudget,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_share"] = worst / kBudget;
  host->DestroyWindow();
}
BENCHMARK(ReviewSeekRedraw)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
