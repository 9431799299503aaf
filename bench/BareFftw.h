// The yardstick of the spectrum benchmarks: the transform straight through
// FFTW with the signal kit's plan (complex, in place, FFTW_ESTIMATE), planned
// once, the real samples copied in on every iteration.
// It is a bare side: the floor the spectra are set against.
#pragma once

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <vector>

inline void RunBareFftw(benchmark::State& state, const std::vector<float>& x) {
  const int points = int(x.size());
  fftw_complex* data = fftw_alloc_complex(size_t(points));
  const fftw_plan plan = fftw_plan_dft_1d(points, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
  for (auto _ : state) {
    for (int i = 0; i < points; ++i) {
      data[i][0] = x[size_t(i)];
      data[i][1] = 0.0;
    }
    fftw_execute(plan);
    benchmark::DoNotOptimize(data);
  }
  fftw_destroy_plan(plan);
  fftw_free(data);
}
