/*
 * Checks the moving average (algorithm 15), the block RMS (42) and the sliding RMS (45), from
 * small hand-worked rows up to long streams. N marks a missing sample and H a held one, in input
 * and output alike, while kUntouched marks output the algorithm did not write. Width supplies the
 * settings, and AverageBySumming and RmsBySumming are slow references that the last test compares
 * with the channels' output.
 */
#include "ChannelHarness.h"

#include <cmath>
#include <deque>
#include <string>

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

// Returns a function that fills in the settings, so the same call serves as a table entry and,
// called at once, on a channel's own settings.
auto Width(int w, float smoothing = 0) {
  return [w, smoothing](S& s) {
    s.AveragingFactor = int16_t(w);
    s.TimePeriod = smoothing;
  };
}

// The share of the gap to the new value that one output closes. From 2 toward 0 the smoothed
// result is 2 - 2 * 5/256, about 1.961; the first output is taken whole.
const float kStep = 5.0f / 256.0f;  // smoothing of 1 s at 256 samples per second

TEST(MovingWindowsTest, WorkedExamples) {
  // The number that ends some rows is the expected result code. With a width of 2, the input 2, H,
  // 4 counts the 2 twice and gives (2+2)/2 = 2, then (2+4)/2 = 3; in 2, N, 4 the gap takes no
  // place in the window, so the only average is (2+4)/2 = 3. The block RMS writes its value at the
  // last sample of a block, sqrt((9+16)/2) for 3 and 4, and H until the next block is complete.
  RunCases({
      {"moving average of 4", 15, Width(4), {1, 2, 3, 4, 5}, {}, {N, N, N, 2.5f, 3.5f}},
      {"moving average still filling", 15, Width(4), {1, 2, 3}, {}, {N, N, N}, 2},
      {"moving average window too long", 15, Width(300), {1, 2}, {}, {kUntouched, kUntouched}, 3},
      {"moving average of 1 copies, markers included", 15, Width(1), {1, N, H}, {}, {1, N, H}},
      {"moving average repeats a held sample", 15, Width(2), {2, H, 4}, {}, {N, 2, 3}},
      {"moving average skips a missing sample", 15, Width(2), {2, N, 4}, {}, {N, N, 3}},
      {"block RMS", 42, Width(2), {3, 4, 0, 0}, {}, {N, std::sqrt(12.5f), H, 0}},
      {"block RMS before its first block", 42, Width(2), {3}, {}, {N}, 2},
      {"block RMS with a held sample", 42, Width(2), {3, H, N}, {}, {N, 3, N}},
      {"block RMS without a width", 42, Width(0), {3}, {}, {kUntouched}, 3},
      {"block RMS smoothed", 42, Width(1, 1), {2, 0}, {}, {2, 2 - 2 * kStep}},
      {"sliding RMS", 45, Width(2), {3, 4, 0}, {}, {N, std::sqrt(12.5f), std::sqrt(8.0f)}},
      {"sliding RMS with held and missing samples", 45, Width(2), {3, H, N, 4}, {}, {N, 3, N, std::sqrt(12.5f)}},
      {"sliding RMS before it is full", 45, Width(3), {3, 4}, {}, {N, N}, 2},
      {"sliding RMS without a width", 45, Width(0), {3}, {}, {kUntouched}, 3},
      {"sliding RMS smoothed", 45, Width(1, 1), {1, 0, 0}, {}, {1, 1 - kStep, (1 - kStep) * (1 - kStep)}},
  });
}

// The moving average's result for a call that follows another: 2 only
// when the call ends while its window of 3 is still filling.
TEST(MovingWindowsTest, MovingAverageResultAfterAnEarlierCall) {
  struct Row {
    const char* name;
    std::vector<float> first, second, expected;
    int result;
  };
  // A window of 3 counts as filled once two values are stored, but the first average needs one
  // more sample. A call that ends on the second value therefore still gives 2, while a missing
  // sample after it already finds the window filled and gives 0.
  const Row rows[] = {
      {"only missing samples once the window is full", {1, 2, 3}, {N, N}, {N, N}, 0},
      {"a missing sample right after the window filled", {}, {1, 2, N}, {N, N, N}, 0},
      {"the window fills at the call's last sample", {1}, {2}, {N}, 2},
      {"the window fills, then an average", {1}, {2, 3}, {N, 2}, 0},
      {"still filling across a missing sample", {1}, {N}, {N}, 2},
  };
  for (const Row& row : rows) {
    Channel channel(15);
    Width(3)(channel.settings);
    channel.Run(row.first);
    const std::vector<float> out = channel.Run(row.second);
    EXPECT_EQ(channel.result(), row.result) << row.name;
    ExpectSamples(out, row.expected, row.name);
  }
}

// The host hands over a block at a time, or a sample at a time: the
// windows must not care where the calls split the stream.
TEST(MovingWindowsTest, BlocksSplitAnywhereGiveTheSameOutput) {
  std::vector<float> stream(60);
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = float((i * 37) % 11) - 3.0f + (i % 13 == 5 ? H : 0.0f);
  for (uint32_t algorithm : {15u, 42u, 45u}) {
    Channel whole(algorithm), pieces(algorithm);
    Width(5, algorithm == 15 ? 0.0f : 0.5f)(whole.settings);
    pieces.settings = whole.settings;
    const std::vector<float> expected = whole.Run(stream);
    std::vector<float> joined;
    // Pieces of 7 do not line up with the width of 5, so windows and RMS blocks straddle the
    // calls; the last piece has only 4 samples.
    for (size_t start = 0; start < stream.size(); start += 7) {
      const std::vector<float> part(stream.begin() + long(start),
                                    stream.begin() + long(std::min(stream.size(), start + 7)));
      const std::vector<float> out = pieces.Run(part);
      joined.insert(joined.end(), out.begin(), out.end());
    }
    ExpectSamples(joined, expected, "algorithm " + std::to_string(algorithm));
  }
}

TEST(MovingWindowsTest, SettingsChangeEmptiesTheWindow) {
  Channel average(15);
  Width(2)(average.settings);
  average.Run({1, 2, 3});
  average.settings.SettingsChanged = 1;
  // Had the 3 from before the change survived, the first output would be (3+10)/2 = 6.5 instead of
  // N.
  ExpectSamples(average.Run({10, 20}), {N, 15}, "moving average");
  Channel sliding(45);
  Width(2)(sliding.settings);
  sliding.Run({1, 2, 3});
  sliding.settings.AveragingFactor = 3;
  sliding.settings.SettingsChanged = 1;
  // On this refill the two outputs before the window is full are not written at all, unlike the N
  // of a first fill. The third is the root of (9+16+144)/3.
  ExpectSamples(sliding.Run({3, 4, 12}), {kUntouched, kUntouched, std::sqrt(169.0f / 3.0f)}, "sliding RMS refills");
}

}  // namespace
}  // namespace vcl_test

namespace vcl_test {
namespace {

// The windows as first defined: every output re-sums the whole window.
std::vector<float> AverageBySumming(const std::vector<float>& input, int width) {
  // Holds the width - 1 values before the current sample, which is added separately when the
  // average is taken.
  std::deque<double> window;
  float held = 0.0f;
  std::vector<float> out;
  for (float x : input) {
    if (int(window.size()) < width - 1) {
      out.push_back(N);
      // A valid sample also becomes the held value here; a held one stores the last valid value
      // again, and a missing one stores nothing.
      if (!vcl::IsMissing(x)) window.push_back(vcl::IsValid(x) ? (held = x) : held);
      continue;
    }
    if (vcl::IsMissing(x)) {
      out.push_back(N);
      continue;
    }
    if (vcl::IsValid(x)) held = x;
    double sum = 0.0;
    for (double v : window) sum += v;
    out.push_back(float((held + sum) / width));
    window.pop_front();
    window.push_back(held);
  }
  return out;
}

std::vector<float> RmsBySumming(const std::vector<float>& input, int width) {
  std::deque<double> squares;
  float held = 0.0f;
  std::vector<float> out;
  for (float x : input) {
    if (vcl::IsMissing(x)) {
      out.push_back(N);
      continue;
    }
    if (vcl::IsValid(x)) held = x;
    // Unlike the average above, the current square goes in before the size is tested, so the
    // window reaches its full width and drops its oldest square after each output. With a width of
    // 1 the first valid sample already gives a value.
    squares.push_back(double(held) * held);
    if (int(squares.size()) < width) {
      out.push_back(N);
      continue;
    }
    double sum = 0.0;
    for (double v : squares) sum += v;
    out.push_back(float(std::sqrt(sum / width)));
    squares.pop_front();
  }
  return out;
}

// Running sums slide in constant time; over a long session with a large
// offset, missing and held samples, they stay on the re-summed values
// (to a relative 1e-5, the harness's tolerance).
TEST(MovingWindowsTest, RunningSumsMatchResummingOverLongRuns) {
  std::vector<float> stream(300000);
  for (size_t i = 0; i < stream.size(); ++i) {
    stream[i] = float(5000.0 + 300.0 * std::sin(double(i) * 0.013) + double((i * 7919) % 101) * 0.37);
    if (i % 97 == 3) stream[i] = N;
    // This comes after the line for missing samples, so an index that meets both conditions is a
    // held one.
    if (i % 53 == 7) stream[i] = H;
  }
  for (int width : {2, 37, 256}) {
    Channel average(15);
    Width(width)(average.settings);
    ExpectSamples(average.Run(stream), AverageBySumming(stream, width), "average of " + std::to_string(width));
  }
  // A width of 1 leaves no history to slide, and 2000 shows that the RMS takes windows longer than
  // the 300 the average refuses.
  for (int width : {1, 64, 2000}) {
    Channel rms(45);
    Width(width)(rms.settings);
    ExpectSamples(rms.Run(stream), RmsBySumming(stream, width), "RMS of " + std::to_string(width));
  }
}

}  // namespace
}  // namespace vcl_test
