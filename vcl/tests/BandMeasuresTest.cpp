/*
 * Checks the measures taken from a frequency band of a spectrum: average, total, peak, median and
 * mean frequency, and percentage of a wider range. Most cases use a spectrum whose values equal
 * their bin indexes, so an expected number shows directly which bins were included.
 */
#include "ChannelHarness.h"

#include <numeric>

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

// A spectrum of 40 bins whose value is the bin index.
std::vector<float> Ramp() {
  std::vector<float> bins(40);
  std::iota(bins.begin(), bins.end(), 0.0f);
  return bins;
}

// A period of 2 makes bins 0.5 Hz wide, so a frequency times the period is its bin position: 8 Hz
// is bin 16.
auto Band(float low, float high, float period = 2.0f) {
  return [=](S& s) {
    s.TimePeriod = period;
    s.LowCutoffFrequency = low;
    s.HighCutoffFrequency = high;
  };
}
// Band sets the measured range first; ripple and damping then bound the range it is compared with,
// also in Hz.
auto Total(float low, float high, float ripple, float damping) {
  return [=](S& s) {
    Band(low, high)(s);
    s.Ripple = ripple;
    s.Damping = damping;
  };
}

TEST(BandMeasuresTest, WorkedExamples) {
  const std::vector<float> ramp = Ramp();
  std::vector<float> missing = ramp;
  // Bin 0 lies outside the 8-12 Hz band, yet a missing value there leaves the whole result without
  // data.
  missing[0] = N;
  // The start bin is rounded and is at least 1, while the end is truncated: 5.3 Hz is position
  // 10.6, giving start bin 11 but truncated index 10, or 5 Hz. Likewise 7.9 Hz ends at bin 15,
  // below the start at 16. For the percentages, 4-8 Hz is bins 8 to 16 with sum 108, and 1-15 Hz
  // is bins 2 to 30 with sum 464.
  RunCases({
      {"8-12 Hz at 0.5 Hz bins: average of bins 16 to 24", 30, Band(8, 12), ramp, {}, {20}},
      {"total", 31, Band(8, 12), ramp, {}, {180}},
      {"peak amplitude", 75, Band(8, 12), ramp, {}, {24}},
      {"peak frequency", 32, Band(8, 12), ramp, {}, {12}},
      {"median frequency", 33, Band(8, 12), ramp, {}, {10}},
      {"mean frequency", 66, Band(8, 12), ramp, {}, {0.5f * 3660 / 180}},
      {"0.2 Hz starts at bin 1", 31, Band(0.2f, 1.0f), ramp, {}, {1 + 2}},
      {"0.8 Hz starts at bin 2", 31, Band(0.8f, 1.5f), ramp, {}, {2 + 3}},
      {"a band beyond the spectrum ends at its last bin", 31, Band(18, 100), ramp, {}, {36 + 37 + 38 + 39}},
      {"equal cut-offs: the start bin's value", 30, Band(5.3f, 5.3f), ramp, {}, {11}},
      {"equal cut-offs: total", 31, Band(5.3f, 5.3f), ramp, {}, {11}},
      {"equal cut-offs: peak amplitude", 75, Band(5.3f, 5.3f), ramp, {}, {11}},
      {"equal cut-offs: peak frequency from the truncated index", 32, Band(5.3f, 5.3f), ramp, {}, {5}},
      {"equal cut-offs: median frequency from the truncated index", 33, Band(5.3f, 5.3f), ramp, {}, {5}},
      {"equal cut-offs: mean frequency from the start bin", 66, Band(5.3f, 5.3f), ramp, {}, {5.5f}},
      {"average with the end one bin below the start", 30, Band(8.0f, 7.9f), ramp, {}, {0}},
      {"an empty band's peak frequency is its start", 32, Band(8.0f, 6.0f), ramp, {}, {8}},
      {"a spectrum without data", 30, Band(8, 12), missing, {}, {N}},
      {"no bin width", 31, Band(8, 12, 0), ramp, {}, {0}},
      {"percentage of the total from Ripple to Damping", 50, Total(4, 8, 1, 15), ramp, {}, {100.0f * 108 / 464}},
      {"percentage: Damping below the band totals to the last bin", 50, Total(4, 8, 1, 6), ramp, {},
       {100.0f * 108 / 779}},
      {"percentage: a low cut-off below Ripple totals from bin 1", 50, Total(4, 8, 5, 15), ramp, {},
       {100.0f * 108 / 465}},
      {"percentage of an empty total range", 50, Total(12, 4, 10, 5), ramp, {}, {0}},
  });
}

TEST(BandMeasuresTest, PeakAndMedianIgnoreTinyValues) {
  // Nine bins of 0.001 add up to 0.009, above 0.002, so these results show that the limit applies
  // to single bins and not to the band's sum.
  std::vector<float> flat(40, 0.001f);
  RunCases({
      {"no peak above 0.002: the start bin", 32, Band(8, 12), flat, {}, {8}},
      {"no value above 0.002: no median", 33, Band(8, 12), flat, {}, {0}},
  });
}

}  // namespace
}  // namespace vcl_test
