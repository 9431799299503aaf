// One arrow step of the review window over an hour's recording: five line
// graphs of 256 samples/s inputs on the session window's screen; the step
// seeks the window's consumers, resets and redraws the graphs from the
// recording and moves the review cursor. A step is what one key press
// costs: it is set against 100 ms ("budget_share": the mean step against
// it, "worst_share" the slowest).
// No bare side: the figure is the step's share of its 100 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "FakeBridge.h"
#include "FakeComputation.h"
#include "acquisition/CPhysChannel.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "instruments/CLinegraphInstrument.h"
#include "session/CMainFrame.h"
#include "win32/Path.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGraphs = 5;
constexpr uint32_t kRate = 256;
constexpr int kBlocksPerSecond = 16;
constexpr double kSession = 3600.0;
constexpr double kBudget = 0.1;

void AddInputs(CChannelSet& set) {
  auto encoder = std::make_unique<CEncoderDevice>(1, &set);
  for (int number = 1; number <= kGraphs; ++number) {
    auto input = std::make_unique<CPhysChannel>(uint32_t(number), 9, u"input", 0);
    input->rate = kRate;
    encoder->AddChannel(input, SensorInfo{});
  }
  set.SetEncoder(0, std::move(encoder));
}

// An hour recorded from the fake bridge into the file.
bool RecordHour(const fs::path& file) {
  CDBChannelSet set;
  AddInputs(set);
  set.blockRate = acq::kLiveBlockRate;
  set.SetProcessingMode(acq::kModeLive);
  if (!set.ConnectEncoders(false) || !set.SetDeliveryRate(acq::kLiveBlockRate)) return false;
  set.segmentFileSize = 64ull << 20;
  int error = 15000;
  CString message;
  if (set.CreateSessionDataFile(error, message, win32::WindowsPath(file.string()).c_str()) != 0) return false;
  if (!set.Start(false)) return false;
  for (int block = 0; block < static_cast<int>(kSession) * kBlocksPerSecond; ++block) {
    acqtest::FakeBridge::Instance().Produce(1);
    if (set.AcquireBlock(false, false) != 0) return false;
  }
  set.Stop(false);
  return set.CloseDataFile(true, true);
}

void ReviewArrowStep(benchmark::State& state) {
  acqtest::FakeBridge::Instance().Reset();
  for (int number = 1; number <= kGraphs; ++number) acqtest::FakeBridge::Instance().AddInput(1, number, kRate);
  acqtest::FakeComputation computation;
  acq::Acquisition().m_values.apiFunctionOverride = &acqtest::FakeBridge::Api;
  acq::SetComputationLibrary(&computation);
  g_nCurrentEncoderProtocol = 6;
  std::string pattern = (fs::temp_directory_path() / "review-step-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  const fs::path recording = folder / "Session.dat";
  if (!RecordHour(recording)) {
    state.SkipWithError("the hour was not recorded");
    return;
  }
  CDBChannelSet review;
  AddInputs(review);
  review.OpenDataFile(win32::WindowsPath(recording.string()).c_str());
  review.ParseRecordingHeader();
  review.SetProcessingMode(acq::kModeStored);
  review.ConnectEncoders(false);
  review.SetDeliveryRate(review.blockRate);
  BindSessionChannelSet(&review);
  static int status = 0;
  auto* frame = new CMainFrame(nullptr, true, kSessionReview, &status, 0, false, false, false, false);
  frame->Create(nullptr, u"Review");
  frame->MoveWindow(0, 0, 1024, 768);
  for (int i = 0; i < kGraphs; ++i) {
    auto* graph = new CLinegraphInstrument(frame, CLinegraphInstrument::kSingleLine);
    graph->m_inputs[0].channel = i + 1;
    graph->Create(CLinegraphInstrument::kTemplateId, frame);
    graph->MoveWindow(0, i * 140, 1024, 140);
    graph->ShowWindow(SW_SHOW);
  }
  TheReviewState().sessionLength = kSession;
  TheReviewState().timeWindow = 10.0;
  frame->SetTimeWindow(10);
  if (!frame->ReadRecordingForReview(kSession)) {
    state.SkipWithError("the recording did not fit the buffers");
  } else {
    const double step = CMainFrame::GetScrollStep(10.0);
    // The first step pays for the graphs' first drawing (fonts, surfaces).
    frame->StepReview(step);
    double worst = 0.0;
    for (auto _ : state) {
      if (frame->m_reviewWindowStart + 10.0 >= kSession) {
        state.PauseTiming();
        frame->StepReview(-kSession);
        state.ResumeTiming();
      }
      const auto begin = std::chrono::steady_clock::now();
      frame->StepReview(step);
      worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kBudget,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst_share"] = worst / kBudget;
  }
  frame->m_bBusy = true;
  frame->DestroyWindow();
  BindSessionChannelSet(nullptr);
  review.CloseDataFile(false, false);
  fs::remove_all(folder);
  acq::Acquisition().m_values.apiFunctionOverride = nullptr;
  acq::SetComputationLibrary(nullptr);
}
BENCHMARK(ReviewArrowStep)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
