// Decoding of the EMG trainer's stream: bytes per second from the live
// object through the link's frame assembler and synchronisation up to the
// layout-12 samples the engine takes, set against the trainer's real byte
// rate (four active channels: 9-byte frames at 2048 per second, 18432/s).
// No bare side: the figure is the decoding rate against the trainer's.
#include <benchmark/benchmark.h>

#include <vector>

#include "SampleSink.h"
#include "devices/live/CQZRAurelonCorvixProtocolDevice.h"
#include "devices/live/tests/FakeAurelonCorvixLive.h"
#include "devices/live/tests/FakeComClass.h"

namespace {

void BM_CorvixStream(benchmark::State& state) {
  live_test::RegisteredFake<live_test::FakeAurelonCorvixLive> trainer(CLSID_QZRAurelonCorvixLive);
  trainer->activeToPhysical = {0, 1, 2, 3};
  CQZRAurelonCorvixProtocolDevice link;
  link.InitializeDriver();
  if (!link.Open(u"HID:0")) {
    state.SkipWithError("the trainer did not open");
    return;
  }
  link.Initialize();
  SampleSink sink;
  link.SetConsumer(&sink);
  // 10 ms of stream per worker pass: 20 or 21 frames.
  constexpr int kFramesPerPass = 20;
  constexpr double kRealRate = 9 * 2048.0;
  std::vector<uint8_t> buffer(65536);
  for (auto _ : state) {
    state.PauseTiming();
    trainer->PushFrames(kFramesPerPass, [](int k, int f) { return (f * (k + 3)) % 8000 - 4000; });
    state.ResumeTiming();
    DWORD count = static_cast<DWORD>(buffer.size());
    link.Read(buffer.data(), count);
    link.Parse(buffer.data(), static_cast<int>(count));
  }
  const double done = static_cast<double>(state.iterations()) * kFramesPerPass * 9;
  state.SetBytesProcessed(static_cast<int64_t>(done));
  state.counters["x_real_rate"] = benchmark::Counter(done / kRealRate, benchmark::Counter::kIsRate);
  state.counters["samples"] = sink.Samples();
}
BENCHMARK(BM_CorvixStream);

}  // namespace
