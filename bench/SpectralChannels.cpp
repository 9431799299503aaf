// The spectral and filter channels against their budgets: the power and
// magnitude spectra next to a bare FFTW transform of the same size and plan
// flags, one spectrogram frame per 62.5 ms block, FIR and IIR filters at
// 2048 per second, and coherence averaged over 300 s.
// "x_realtime" says how many times faster than real time a channel runs; a
// block is 62.5 ms of samples (rate / 16).
#include "BareFftw.h"
#include "vcl/OrvanelVCL.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

std::vector<float> Signal(size_t n, double rate) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    x[i] = float(20 * std::sin(2 * 3.14159265358979 * 10 * t) + 7 * std::cos(2 * 3.14159265358979 * 31 * t) +
                 3 * std::sin(double(i) * 0.7));
  }
  return x;
}

// One channel fed block after block from a long signal.
class BlockRunner {
 public:
  BlockRunner(uint32_t algorithm, uint32_t rate, const std::function<void(TVirtChannelSettings&)>& configure)
      : algorithm_(algorithm), rate_(rate), block_(rate / 16), signal_(Signal(size_t(rate) * 8, rate)) {
    configure(settings_);
    settings_.SettingsChanged = 1;
    int length = GetRequiredBufferLength(algorithm, &settings_, rate, 101);
    output_.assign(size_t(std::max<int>(length, int(block_))) + 64, 0.0f);
  }
  ~BlockRunner() { delete state_; }

  int Step() {
    const float* input = signal_.data() + position_;
    position_ = (position_ + block_) % (signal_.size() - block_);
    const int result = ProcessVirtualChannel(algorithm_, const_cast<float*>(input), const_cast<float*>(input),
                                             output_.data(), block_, block_, &settings_, rate_, &state_);
    settings_.SettingsChanged = 0;
    return result;
  }
  uint32_t block() const { return block_; }

 private:
  uint32_t algorithm_, rate_, block_;
  std::vector<float> signal_;
  TVirtChannelSettings settings_ = NewVirtChannelSettings();
  TPrivateData* state_ = nullptr;
  std::vector<float> output_;
  size_t position_ = 0;
};

// Blocks are 1/16 s whatever the rate.
void Report(benchmark::State& state) {
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) / 16.0, benchmark::Counter::kIsRate);
}

void Warm(BlockRunner& runner, int blocks) {
  for (int i = 0; i < blocks; ++i) runner.Step();
}

// Points: 256 and 512 at 256 per second (Option 0 and 1), 2048 and 4096 at
// 2048 per second.
void RunSpectrum(benchmark::State& state, uint32_t algorithm) {
  const int points = int(state.range(0));
  const uint32_t rate = points <= 512 ? 256 : 2048;
  BlockRunner runner(algorithm, rate, [&](TVirtChannelSettings& s) {
    s.Option = uint8_t(points / int(rate) - 1);
    s.Order = 1;
    s.Type = 1;
  });
  Warm(runner, 40);
  for (auto _ : state) benchmark::DoNotOptimize(runner.Step());
  Report(state);
}

void BM_PowerSpectrum(benchmark::State& state) { RunSpectrum(state, 28); }
void BM_MagnitudeSpectrum(benchmark::State& state) { RunSpectrum(state, 29); }

void BM_BareFftw(benchmark::State& state) { RunBareFftw(state, Signal(size_t(state.range(0)), 256)); }

// One frame per block: the poll rate of 16 calls per second makes the hop a
// block.
void BM_Spectrogram(benchmark::State& state) {
  const uint32_t algorithm = uint32_t(state.range(0)), rate = uint32_t(state.range(1));
  SetProcessingPollRate(16);
  SetCurrentVCNumber(101);
  BlockRunner runner(algorithm, rate, [](TVirtChannelSettings& s) {
    s.TimePeriod = 1;
    s.Order = 0;
    s.NumberOfFilterCoefficients = 0;
  });
  Warm(runner, 17);
  for (auto _ : state) benchmark::DoNotOptimize(runner.Step());
  Report(state);
}

void RunFilterAt2048(benchmark::State& state, uint32_t algorithm, int32_t taps, uint8_t order) {
  BlockRunner runner(algorithm, 2048, [&](TVirtChannelSettings& s) {
    s.Type = 2;
    s.LowCutoffFrequency = 8;
    s.HighCutoffFrequency = 12;
    s.NumberOfFilterCoefficients = taps;
    s.Order = order;
  });
  Warm(runner, 20);
  for (auto _ : state) benchmark::DoNotOptimize(runner.Step());
  Report(state);
}

void BM_Fir512Taps(benchmark::State& state) { RunFilterAt2048(state, 19, 512, 0); }
void BM_IirOrder8(benchmark::State& state) { RunFilterAt2048(state, 20, 0, 8); }

// Coherence averaged over 300 s, after 300 s of blocks have filled it.
void BM_Coherence300s(benchmark::State& state) {
  const uint32_t rate = uint32_t(state.range(0));
  SetProcessingPollRate(16);
  BlockRunner runner(47, rate, [](TVirtChannelSettings& s) {
    s.Type = 1;
    s.TimePeriod = 300;
  });
  Warm(runner, 300 * 16 + 16);
  for (auto _ : state) benchmark::DoNotOptimize(runner.Step());
  Report(state);
}

}  // namespace

BENCHMARK(BM_PowerSpectrum)->Arg(256)->Arg(512)->Arg(2048)->Arg(4096);
BENCHMARK(BM_MagnitudeSpectrum)->Arg(256)->Arg(512)->Arg(2048)->Arg(4096);
BENCHMARK(BM_BareFftw)->Arg(256)->Arg(512)->Arg(2048)->Arg(4096);
BENCHMARK(BM_Spectrogram)->ArgsProduct({{67, 68, 69, 70}, {256, 2048}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fir512Taps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IirOrder8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Coherence300s)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);
