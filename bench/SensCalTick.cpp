// One tick of the calibration wizard drains 16 live channels sampling at
// 2048 per second: 50 ms worth of samples each. The tick must take far less
// than its 50 ms period.
// No bare side: the figure is the tick's share of its period.
#include <benchmark/benchmark.h>

#include "com/ComPtr.h"
#include "devices/peripherals/SensCalDrain.h"
#include "testsupport/ScriptedLive.h"

namespace {

constexpr int kChannels = 16;
constexpr size_t kSamplesPerTick = 2048 * 50 / 1000 + 1;

void SensCalTick(benchmark::State& state) {
  CComPtr<ScriptedLive> live(new ScriptedLive);
  live->encoders = {{0, u"EA1", 0xFFFF, kChannels}};
  for (LONG i = 0; i < kChannels; ++i) live->channels.push_back({i, 0, i, 14, 4});
  CCalSamples input;
  input.Size(256.0f, 1000);
  CCalSamples step;
  step.Size(2048.0f, 5000);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& channel : live->channels) channel.raw.assign(kSamplesPerTick, 1.0f);
    state.ResumeTiming();
    benchmark::DoNotOptimize(DrainLiveChannels(*live, 3, input, &step));
  }
  state.counters["budget_ms"] = 50.0;
  state.SetItemsProcessed(state.iterations() * kChannels * static_cast<int64_t>(kSamplesPerTick));
}
BENCHMARK(SensCalTick)->Unit(benchmark::kMicrosecond);

}  // namespace
