// One delivered block of a live session to a screen of 60 instruments on 32
// channels at 256 to 2048 samples/s: an acquisition step, the swap and the
// session window's delivery to every input. Each block has 62.5 ms (16
// blocks a second); "budget_share" is the mean time per block against it.
#include "FakeBridge.h"
#include "FakeComputation.h"
#include "db/ProgramObjects.h"
#include "acquisition/CDBChannelSet.h"
#include "instruments/CTextInstrument.h"
#include "session/CMainFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using acqtest::FakeBridge;

constexpr int kEncoders = 4;
constexpr int kInputs = 8;
constexpr uint32_t kRates[] = {256, 512, 1024, 2048};
constexpr int kNumerics = 48;
constexpr int kChildren = 12;
constexpr double kBlockBudget = 1.0 / 16;

struct Session {
  Session() {
    FakeBridge::Instance().Reset();
    Program().m_acquisition.apiFunctionOverride = &FakeBridge::Api;
    acq::SetComputationLibrary(&computation);
    for (int e = 1; e <= kEncoders; ++e) {
      auto encoder = std::make_unique<CEncoderDevice>(e, &set);
      for (int i = 1; i <= kInputs; ++i) {
        const int number = (e - 1) * 10 + i;
        FakeBridge::Instance().AddInput(e, number, kRates[e - 1]);
        channels.push_back(number);
        auto channel = std::make_unique<CPhysChannel>(uint32_t(number), 9, u"input", 0);
        channel->rate = kRates[e - 1];
        encoder->AddChannel(channel, SensorInfo{});
      }
      set.SetEncoder(e - 1, std::move(encoder));
    }
    set.blockRate = acq::kLiveBlockRate;
    set.SetProcessingMode(acq::kModeLive);
    ok = set.ConnectEncoders(false) && set.SetDeliveryRate(acq::kLiveBlockRate);
    for (int n = 0; n < kNumerics; ++n) {
      auto numeric = std::make_unique<CTextInstrument>(&frame, CTextInstrument::kNumeric);
      numeric->SourceID = channels[size_t(n) % channels.size()];
      if (n % 2) numeric->SetDampingPeriod(1, 1.0);
      instruments.push_back(std::move(numeric));
    }
    for (int c = 0; c < kChildren; ++c) {
      auto child = std::make_unique<CTextInstrument>(&frame, CTextInstrument::kNumericChild);
      child->SourceID = c + 1;
      child->ParentInstrument = instruments[size_t(c)].get();
      instruments.push_back(std::move(child));
    }
    ok = ok && frame.WireInputs() == kNumerics + kChildren;
    data.resize(size_t(1) << 26);
    set.SetDataBuffer(data.data(), data.size());
    ok = ok && set.Start(true);
    TheReviewState().running = true;
    for (auto& instrument : instruments) instrument->StartDisplay();
  }
  ~Session() {
    set.Stop(true);
    instruments.clear();
    Program().m_acquisition.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
  }

  acqtest::FakeComputation computation;
  CDBChannelSet set;
  CMainFrame frame{&set};
  std::vector<int> channels;
  std::vector<std::unique_ptr<CTextInstrument>> instruments;
  std::vector<uint8_t> data;
  bool ok = false;
};

void DeliverOneBlock(benchmark::State& state) {
  Session session;
  if (!session.ok) {
    state.SkipWithError("the session did not start");
    return;
  }
  double worst = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    FakeBridge::Instance().Produce(1);
    session.set.AcquireBlock(false, false);
    session.set.SwapConsumers();
    benchmark::DoNotOptimize(session.frame.DeliverPendingData());
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Elapsed time over iterations x budget: the mean block's share of it.
  state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kBlockBudget,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_share"] = worst / kBlockBudget;
}
BENCHMARK(DeliverOneBlock)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
