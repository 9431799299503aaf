// The percentage instrument with a 60 s window at 2048 samples/s in
// threshold-calculation mode with five levels on each side (the percentage
// and eleven level passes over the window each block). "BlockAgainstBudget"
// times one 62.5 ms block (128 samples) through the instrument's value
// input and reports "budget_share", the time per block against 62.5 ms.
// "BlockSideBySide" sets the same block against a bare loop that adds the
// block to its window and counts the window as often (twelve passes), and
// reports the ratios (bench/SideBySide.h).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "BenchScreenHost.h"
#include "SideBySide.h"
#include "instruments/CPercentageInstrument.h"

namespace {

constexpr double kBlockBudget = 1.0 / 16;
constexpr std::uint32_t kRate = 2048;
constexpr int kBlock = kRate / 16;
constexpr int kLevels = 5;

struct Bench {
  BenchScreenHost host{u"Bench", 1.0 / kRate};
  CPercentageInstrument instrument{&host};
  ConsumerBlockInfo info;
  std::vector<float> block = std::vector<float>(kBlock);

  Bench() {
    instrument.m_slidingWindow = 60;
    instrument.m_calculationType = 1;
    instrument.m_numberOfLevels = kLevels;
    instrument.m_deltaThreshold = 0.5;
    instrument.m_targetValue = 70;
    instrument.m_threshold1 = 10;
    instrument.m_running = true;
    info.effectiveRate = kRate;
    info.period = 1.0 / kRate;
    // A full window of a wandering signal.
    for (int b = 0; b < 60 * 16 + 1; ++b) Feed(b);
  }
  void Feed(int b) {
    for (int i = 0; i < kBlock; ++i) block[i] = static_cast<float>(10 + ((b * kBlock + i) * 37 % 1000) / 100.0);
    instrument.ProcessBlock(block.data(), info, kBlock);
  }
};

// The passes the instrument makes, written as plainly as they can be.
std::size_t BareCount(const std::vector<float>& window, double threshold, double delta) {
  std::size_t total = 0;
  for (int level = -kLevels - 1; level <= kLevels; ++level) {
    // Floats against a float level, as plain as the count can be.
    const auto t = static_cast<float>(level < -kLevels ? threshold : threshold + level * delta);
    std::uint32_t count = 0;
    for (float sample : window) count += sample > t;
    total += count;
  }
  return total;
}

void BlockAgainstBudget(benchmark::State& state) {
  Bench bench;
  int b = 0;
  for (auto _ : state) bench.Feed(b++);
  state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kBlockBudget,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BlockAgainstBudget)->Unit(benchmark::kMillisecond);

// The window the bare side keeps: the block's samples written over the
// oldest ones, as the window slides on.
struct BareWindow {
  std::vector<float> samples;
  std::size_t next = 0;
  void Add(const std::vector<float>& block) {
    for (float sample : block) {
      samples[next] = sample;
      next = (next + 1) % samples.size();
    }
  }
};

void BlockSideBySide(benchmark::State& state) {
  Bench bench;
  int b = 0;
  std::size_t sink = 0;
  BareWindow window{bench.instrument.m_window};
  side_by_side::Compare(
      state, [] {}, [&] { bench.Feed(b++); },
      [&] {
        window.Add(bench.block);
        sink += BareCount(window.samples, bench.instrument.m_threshold1, 0.5);
      });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BlockSideBySide)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
