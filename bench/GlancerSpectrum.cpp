// The plot window's power spectrum of a 32,768-sample buffer (16 s at 2048
// per second) through the analysis routine, set against FFTW's bare real
// transform of the same size with its plan made once.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <vector>

#include "signal/Analysis.h"

namespace {

constexpr int kPoints = 32768;

std::vector<double> Signal() {
  std::vector<double> x(kPoints);
  for (int i = 0; i < kPoints; ++i) x[static_cast<size_t>(i)] = std::sin(0.37 * i) + 0.2 * std::sin(0.011 * i);
  return x;
}

void GlancerSpectrum(benchmark::State& state) {
  const std::vector<double> x = Signal();
  std::vector<double> spectrum(kPoints / 2);
  double df = 0.0;
  for (auto _ : state) {
    AutoPowerSpectrum(x.data(), kPoints, 1.0 / 2048.0, spectrum.data(), &df);
    benchmark::DoNotOptimize(spectrum.data());
  }
}
BENCHMARK(GlancerSpectrum)->Unit(benchmark::kMicrosecond);

void BareFftwSpectrum(benchmark::State& state) {
  const std::vector<double> x = Signal();
  double* in = fftw_alloc_real(kPoints);
  fftw_complex* out = fftw_alloc_complex(kPoints / 2 + 1);
  const fftw_plan plan = fftw_plan_dft_r2c_1d(kPoints, in, out, FFTW_ESTIMATE);
  std::vector<double> spectrum(kPoints / 2);
  for (auto _ : state) {
    std::copy(x.begin(), x.end(), in);
    fftw_execute(plan);
    for (int k = 0; k < kPoints / 2; ++k) spectrum[static_cast<size_t>(k)] = out[k][0] * out[k][0] + out[k][1] * out[k][1];
    benchmark::DoNotOptimize(spectrum.data());
  }
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}
BENCHMARK(BareFftwSpectrum)->Unit(benchmark::kMicrosecond);

}  // namespace
