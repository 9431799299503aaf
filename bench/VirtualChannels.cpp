// Virtual channels against the real-time budget: samples per second through
// ProcessVirtualChannel for the windows, and the power spectrum of the
// signal routines next to a bare FFTW transform of the same size.
// A block is 62.5 ms of samples (rate / 16); "x_realtime" says how many
// times faster than real time the channel runs.
#include "BareFftw.h"
#include "signal/Analysis.h"
#include "vcl/OrvanelVCL.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSpectrumSize = 256;

std::vector<float> Signal(size_t n) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = float(std::sin(double(i) * 0.37) * 40.0 + std::cos(double(i) * 0.011) * 7.0);
  return x;
}

void ReportRate(benchmark::State& state, int64_t samplesPerIteration, int rate) {
  const double samples = double(state.iterations()) * double(samplesPerIteration);
  state.counters["samples_per_s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
  state.counters["x_realtime"] = benchmark::Counter(samples / rate, benchmark::Counter::kIsRate);
}

void RunChannel(benchmark::State& state, uint32_t algorithm, int width) {
  const int rate = int(state.range(0));
  const size_t block = size_t(rate / 16);
  TVirtChannelSettings settings = NewVirtChannelSettings();
  settings.AveragingFactor = int16_t(width);
  TPrivateData* channelState = nullptr;
  std::vector<float> input = Signal(block), output(block);
  for (auto _ : state) {
    ProcessVirtualChannel(algorithm, input.data(), nullptr, output.data(), uint32_t(block), 0, &settings,
                          uint32_t(rate), &channelState);
    benchmark::DoNotOptimize(output.data());
  }
  delete channelState;
  ReportRate(state, int64_t(block), rate);
}

void BM_MovingAverage32(benchmark::State& state) { RunChannel(state, 15, 32); }
void BM_SlidingRms64(benchmark::State& state) { RunChannel(state, 45, 64); }
// The longest windows cost what the short ones do: the sums slide.
void BM_MovingAverage256(benchmark::State& state) { RunChannel(state, 15, 256); }
void BM_SlidingRms2048(benchmark::State& state) { RunChannel(state, 45, 2048); }

// One 256-point power spectrum of the newest samples per block.
void BM_PowerSpectrum256(benchmark::State& state) {
  const int rate = int(state.range(0));
  const std::vector<float> history = Signal(kSpectrumSize);
  std::vector<double> spectrum(kSpectrumSize);
  for (auto _ : state) {
    for (int i = 0; i < kSpectrumSize; ++i) spectrum[size_t(i)] = history[size_t(i)];
    ScaledWindow(spectrum.data(), kSpectrumSize, HANNING_, nullptr);
    Spectrum(spectrum.data(), kSpectrumSize);
    benchmark::DoNotOptimize(spectrum.data());
  }
  ReportRate(state, rate / 16, rate);
}

void BM_KitFft256(benchmark::State& state) {
  std::vector<double> re(kSpectrumSize), im(kSpectrumSize);
  const std::vector<float> x = Signal(kSpectrumSize);
  for (auto _ : state) {
    for (int i = 0; i < kSpectrumSize; ++i) {
      re[size_t(i)] = x[size_t(i)];
      im[size_t(i)] = 0.0;
    }
    FFT(re.data(), im.data(), kSpectrumSize);
    benchmark::DoNotOptimize(re.data());
  }
}

// The same transform straight through FFTW, planned once.
void BM_BareFftw256(benchmark::State& state) { RunBareFftw(state, Signal(kSpectrumSize)); }

}  // namespace

BENCHMARK(BM_MovingAverage32)->Arg(256)->Arg(2048);
BENCHMARK(BM_SlidingRms64)->Arg(256)->Arg(2048);
BENCHMARK(BM_MovingAverage256)->Arg(2048);
BENCHMARK(BM_SlidingRms2048)->Arg(2048);
BENCHMARK(BM_PowerSpectrum256)->Arg(256)->Arg(2048);
BENCHMARK(BM_KitFft256);
BENCHMARK(BM_BareFftw256);
