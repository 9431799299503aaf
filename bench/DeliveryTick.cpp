// The session window's block tick: the processor-load check and the walk of
// the delivery list, handing one block of a 256 or 2048 samples/s channel to
// 50, 200 or 512 registered inputs. Set against the 62.5 ms a live block
// lasts and the 7.8 ms it lasts in an eight-times replay.
// No bare side: the figures are shares of a live and a replayed block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FakeBridge.h"
#include "FakeComputation.h"
#include "acquisition/CPhysChannel.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "instruments/CInstrument.h"
#include "session/CMainFrame.h"
#include "session/DeliveryList.h"

namespace {

constexpr double kLiveBlock = 1.0 / 16;
constexpr double kEightTimesBlock = kLiveBlock / 8;

// An input that only sums what it is handed, so the tick itself is timed.
class CSumInstrument : public CInstrument {
 public:
  CSumInstrument(CScreen* screen, int channel) : CInstrument(1, screen), m_channel(channel) {}
  int GetInstrumentType() override { return 2; }
  bool GetDataInput(int index, InputDescriptor& input) override {
    if (index != 0) return false;
    input.channel = m_channel;
    input.callback = &CSumInstrument::Receive;
    input.context = reinterpret_cast<intptr_t>(this);
    return true;
  }
  double sum = 0.0;

 private:
  static void Receive(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
    auto* self = reinterpret_cast<CSumInstrument*>(context);
    for (int i = 0; i < count; ++i) self->sum += samples[i];
  }
  int m_channel;
};

void DeliveryTick(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const int channel = state.range(1) == 256 ? 1 : 2;
  acqtest::FakeBridge::Instance().Reset();
  acqtest::FakeComputation computation;
  acq::Acquisition().m_values.apiFunctionOverride = &acqtest::FakeBridge::Api;
  acq::SetComputationLibrary(&computation);
  g_nCurrentEncoderProtocol = 6;
  CDBChannelSet set;
  auto encoder = std::make_unique<CEncoderDevice>(1, &set);
  for (auto [number, rate] : {std::pair{1, 256u}, std::pair{2, 2048u}}) {
    acqtest::FakeBridge::Instance().AddInput(1, number, rate);
    auto input = std::make_unique<CPhysChannel>(uint32_t(number), 9, u"input", 0);
    input->rate = rate;
    encoder->AddChannel(input, SensorInfo{});
  }
  set.SetEncoder(0, std::move(encoder));
  set.blockRate = acq::kLiveBlockRate;
  set.SetProcessingMode(acq::kModeLive);
  const bool connected = set.ConnectEncoders(false) && set.SetDeliveryRate(acq::kLiveBlockRate);
  std::vector<uint8_t> data(size_t(1) << 22);
  set.SetDataBuffer(data.data(), data.size());
  static int status = 0;
  BindSessionChannelSet(&set);
  {
    CMainFrame frame(nullptr, true, kSessionLive, &status, 0, false, false, false, false);
    std::vector<std::unique_ptr<CSumInstrument>> instruments;
    for (int i = 0; i < items; ++i) instruments.push_back(std::make_unique<CSumInstrument>(&frame, channel));
    if (!connected || frame.WireInputs() != items || !set.Start(true)) {
      state.SkipWithError("the inputs were not wired");
    } else {
      acqtest::FakeBridge::Instance().Produce(1);
      set.AcquireBlock(false, false);
      set.SwapConsumers();
      for (auto _ : state) benchmark::DoNotOptimize(frame.CheckCpuLoad());
      set.Stop(true);
    }
    instruments.clear();
  }
  BindSessionChannelSet(nullptr);
  acq::Acquisition().m_values.apiFunctionOverride = nullptr;
  acq::SetComputationLibrary(nullptr);
  state.counters["live_block_share"] =
      benchmark::Counter(double(state.iterations()) * kLiveBlock, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["replay8x_share"] = benchmark::Counter(double(state.iterations()) * kEightTimesBlock,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DeliveryTick)
    ->ArgsProduct({{50, 200, DeliveryList::kCapacity}, {256, 2048}})
    ->ArgNames({"items", "rate"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
