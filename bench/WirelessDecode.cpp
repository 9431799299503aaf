// Decoding of the wireless devices' streams: bytes per second through the
// Zentr parser and its protocol (sliding-window sync, checksums, register
// cycle, counter checks) up to the layout-12 samples the engine takes, set
// against each device's real byte rate (Zentr 2100/s, Oskr EEG 2816/s), on
// clean streams and on pure garbage (where the window slides byte by byte).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "SampleSink.h"
#include "devices/live/CQZRProtocol3OskrEEG.h"
#include "devices/live/CQZRProtocol3Zentr.h"
#include "devices/simulators/ZentrStream.h"

namespace {

std::unique_ptr<CQZRProtocol3ZentrBase> Make(sim::ZentrModel model) {
  if (model == sim::ZentrModel::Zentr) return std::make_unique<CQZRProtocol3Zentr>();
  return std::make_unique<CQZRProtocol3OskrEEG>();
}

void Run(benchmark::State& state, sim::ZentrModel model, bool garbage) {
  sim::ZentrSettings settings;
  settings.model = model;
  sim::ZentrStream stream(settings);
  // A minute of stream, fed in the 10 ms blocks of the worker pass.
  std::vector<uint8_t> bytes = stream.Frames(static_cast<size_t>(stream.FrameRate() * 60));
  if (garbage) {
    std::mt19937 random(7);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  }
  const auto block = static_cast<size_t>(stream.ByteRate() / 100);
  SampleSink sink;
  auto protocol = Make(model);
  protocol->Initialize();
  protocol->SetConsumer(&sink);
  size_t at = 0;
  for (auto _ : state) {
    protocol->Parse(bytes.data() + at, static_cast<int>(block));
    at += block;
    if (at + block > bytes.size()) {
      state.PauseTiming();
      at = 0;
      protocol = Make(model);
      protocol->Initialize();
      protocol->SetConsumer(&sink);
      state.ResumeTiming();
    }
  }
  const double done = static_cast<double>(state.iterations()) * static_cast<double>(block);
  state.SetBytesProcessed(static_cast<int64_t>(done));
  state.counters["x_real_rate"] = benchmark::Counter(done / stream.ByteRate(), benchmark::Counter::kIsRate);
  state.counters["samples"] = sink.Samples();
}

void BM_ZentrClean(benchmark::State& state) { Run(state, sim::ZentrModel::Zentr, false); }
void BM_ZentrGarbage(benchmark::State& state) { Run(state, sim::ZentrModel::Zentr, true); }
void BM_OskrClean(benchmark::State& state) { Run(state, sim::ZentrModel::OskrEEG, false); }
void BM_OskrGarbage(benchmark::State& state) { Run(state, sim::ZentrModel::OskrEEG, true); }
BENCHMARK(BM_ZentrClean);
BENCHMARK(BM_ZentrGarbage);
BENCHMARK(BM_OskrClean);
BENCHMARK(BM_OskrGarbage);

}  // namespace
