// The video effect filter's work on one frame (blur, brightness and
// contrast) at 640 x 480 and 1920 x 1080 with boxes of 3, 21 and 41, set
// beside the plain k x k mean of the tests and against a 30 fps frame
// (33.3 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "SideBySide.h"
#include "plugins/QZVideoFilter/VideoFrameEffects.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 30.0;

std::vector<uint8_t> RandomFrame(int width, int height) {
  // Seeding with the pixel count gives the same frame on every run of a given size, so timings
  // stay comparable.
  std::mt19937 random(width * height);
  std::vector<uint8_t> frame(videofilter::Stride(width) * static_cast<size_t>(height));
  for (uint8_t& byte : frame) byte = static_cast<uint8_t>(random());
  return frame;
}

// The plain mean: every pixel sums its k x k box.
void PlainBoxMean(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int width, int height, int k) {
  // The box spans 2 * half + 1 pixels, which equals k only for odd k: 21 gives half 10 and 21
  // pixels.
  const size_t stride = videofilter::Stride(width);
  const int half = k / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        uint32_t sum = 0;
        for (int dy = -half; dy <= half; ++dy) {
          // Clamping repeats the edge pixels outside the frame, so each box has k * k samples and
          // the divisor holds at the borders.
          const uint8_t* row = in.data() + stride * static_cast<size_t>(std::clamp(y + dy, 0, height - 1));
          for (int dx = -half; dx <= half; ++dx) sum += row[std::clamp(x + dx, 0, width - 1) * 3 + c];
        }
        // Adding half the divisor rounds to nearest: for k = 3, a sum of 14 gives 18 / 9 = 2,
        // while 13 gives 17 / 9 = 1.
        out[stride * y + x * 3 + c] = static_cast<uint8_t>((sum + k * k / 2) / (k * k));
      }
}

void BM_FilterFrameAgainstPlainMean(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int k = static_cast<int>(state.range(2));
  const std::vector<uint8_t> source = RandomFrame(width, height);
  std::vector<uint8_t> frame = source, plain = source;
  videofilter::BlurWork work;
  work.Reserve(width, height);
  // Integer division truncates here: k = 3 gives 7 and k = 21 gives 52.
  const VideoFilterParams params{k * 100 / 40, 60, 60, 1};
  std::vector<double> filterMs;
  side_by_side::Compare(
      state, [&] { frame = source; },
      [&] {
        // Timed inside the callable, so refilling the frame from source stays out of the budget
        // figure.
        const auto start = std::chrono::steady_clock::now();
        videofilter::ApplyEffects(frame.data(), width, height, frame.size(), params, work);
        filterMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      },
      [&] {
        PlainBoxMean(source, plain, width, height, k);
        benchmark::DoNotOptimize(plain.data());
      });
  std::sort(filterMs.begin(), filterMs.end());
  // The middle of the sorted times is the median; a ratio below 1 fits the budget, as 16.7 ms
  // gives about 0.5.
  state.counters["frame_budget_ratio"] = filterMs[filterMs.size() / 2] / kFrameBudgetMs;
}
BENCHMARK(BM_FilterFrameAgainstPlainMean)
    ->Args({640, 480, 3})
    ->Args({640, 480, 21})
    ->Args({640, 480, 41})
    ->Args({1920, 1080, 3})
    ->Args({1920, 1080, 21})
    ->Args({1920, 1080, 41})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
