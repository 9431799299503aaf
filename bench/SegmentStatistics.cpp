// Segment statistics over one hour at 2048 samples/s (7.4 million samples)
// with 0, 100 and 10,000 rejection segments, against a bare loop computing
// the same sums.
// The bare loop sums the samples between the segments, span by span.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "review/SegmentValues.h"

namespace {

constexpr double kRate = 2048;
constexpr int kHourSamples = 3600 * 2048;

const std::vector<float>& HourOfSamples() {
  static const std::vector<float> samples = [] {
    std::vector<float> out(kHourSamples);
    for (int s = 0; s < kHourSamples; ++s) out[s] = static_cast<float>(50 + 20 * std::sin(s * 0.001));
    return out;
  }();
  return samples;
}

// Segments of 0.1 s spread evenly over the hour.
std::vector<TSessionSegment> EvenRejections(int count) {
  std::vector<TSessionSegment> segments;
  for (int k = 0; k < count; ++k) {
    const double start = 3600.0 * k / count;
    segments.push_back(TSessionSegment{start, start + 0.1, k % 2 ? 3 : -1, {}});
  }
  return segments;
}

void BM_SegmentValues(benchmark::State& state) {
  const std::vector<float>& samples = HourOfSamples();
  const std::vector<TSessionSegment> segments = EvenRejections(static_cast<int>(state.range(0)));
  TSegmentSamples block;
  block.samples = samples.data();
  block.count = kHourSamples;
  block.rate = kRate;
  block.secondSampleTime = 1 / kRate;
  block.segmentEnd = 3600;
  block.sessionLength = 3600;
  for (auto _ : state) {
    RejectedSpans rejected(segments, 3);
    benchmark::DoNotOptimize(ComputeSegmentValues(block, rejected));
  }
  state.SetItemsProcessed(state.iterations() * kHourSamples);
}
BENCHMARK(BM_SegmentValues)->Arg(0)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same sums over the samples outside the segments, span by span.
void BM_BareSums(benchmark::State& state) {
  const std::vector<float>& samples = HourOfSamples();
  const std::vector<TSessionSegment> segments = EvenRejections(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double sum = 0, squares = 0, area = 0, low = samples[0], high = samples[0];
    int from = 0;
    auto add = [&](int to) {
      for (int s = from; s < to; ++s) {
        const double v = samples[s];
        sum += v;
        squares += v * v;
        if (s > from) area += (std::fabs(v) + std::fabs(samples[s - 1])) / 2 / kRate;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    };
    for (const TSessionSegment& segment : segments) {
      add(std::min(kHourSamples, static_cast<int>(segment.start * kRate)));
      from = std::min(kHourSamples, static_cast<int>(segment.end * kRate));
    }
    add(kHourSamples);
    benchmark::DoNotOptimize(sum + squares + area + low + high);
  }
  state.SetItemsProcessed(state.iterations() * kHourSamples);
}
BENCHMARK(BM_BareSums)->Arg(0)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
