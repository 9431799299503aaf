// Window constants were computed offline with numpy (periodic windows of 64
// points: mean for the coherent gain, n sum w^2 / (sum w)^2 for the noise
// bandwidth).
#include "signal/Analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(WindowTest, ScaledWindowReportsGainAndNoiseBandwidth) {
  struct Case {
    int window;
    double coherentGain;
    double enbw;
  };
  const Case cases[] = {{RECTANGLE_, 1.0, 1.0},
                        {HANNING_, 0.5, 1.5},
                        {HAMMING_, 0.54, 1.3628257887517148},
                        {BLACKMAN_, 0.42000000000000004, 1.726757369614512}};
  for (const Case& c : cases) {
    // An input of ones turns into the scaled weights themselves, so their mean below is the gain
    // that remains after scaling.
    std::vector<double> x(64, 1.0);
    WindowConst constants{};
    ASSERT_EQ(ScaledWindow(x.data(), 64, c.window, &constants), 0);
    EXPECT_NEAR(constants.coherentgain, c.coherentGain, 1e-12) << c.window;
    EXPECT_NEAR(constants.enbw, c.enbw, 1e-12) << c.window;
    double mean = 0.0;
    for (double v : x) mean += v / 64.0;
    EXPECT_NEAR(mean, 1.0, 1e-12) << "scaled back to unit gain";
  }
  std::vector<double> x(8, 1.0);
  // The null constants pointer is allowed, as the next test shows, so the unknown type 42 is what
  // gets refused.
  EXPECT_LT(ScaledWindow(x.data(), 8, 42, nullptr), 0);
}

// Without the division by the coherent gain, 0.5 for Hanning, bin 20 would read half of the sine's
// RMS value 2 / sqrt(2).
TEST(WindowTest, ScaledHanningKeepsASineAmplitudeAtItsBin) {
  const int n = 256;
  std::vector<double> x(n), amplitude(n / 2), phase(n / 2);
  for (int i = 0; i < n; ++i) x[i] = 2.0 * std::sin(2.0 * std::numbers::pi * 20 * i / n);
  ASSERT_EQ(ScaledWindow(x.data(), n, HANNING_, nullptr), 0);
  double df;
  ASSERT_EQ(AmpPhaseSpectrum(x.data(), n, 0, 1.0, amplitude.data(), phase.data(), &df), 0);
  EXPECT_NEAR(amplitude[20], 2.0 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(amplitude[21], amplitude[20] / 2.0, 1e-12);  // Hanning's neighbour bins hold half
  EXPECT_NEAR(amplitude[22], 0.0, 1e-12);
}

TEST(WindowTest, InPlaceWindowsHaveTheirShape) {
  using WindowFunction = AnalysisLibErrType (*)(double[], ptrdiff_t);
  struct Case {
    WindowFunction apply;
    double atStart, atQuarter, atMiddle;
  };
  // A quarter of the way in, the phase is pi/2: the first cosine is 0 and Blackman's second is -1,
  // giving 0.42 - 0.08 = 0.34. At the start Hamming keeps 0.54 - 0.46 = 0.08.
  const Case cases[] = {{TriWin, 0.0, 0.5, 1.0}, {HanWin, 0.0, 0.5, 1.0}, {HamWin, 0.08, 0.54, 1.0},
                        {BkmanWin, 0.0, 0.34, 1.0}};
  for (const Case& c : cases) {
    // Samples of 2 rather than 1 show that the weights multiply the data instead of replacing it.
    std::vector<double> x(40, 2.0);
    ASSERT_EQ(c.apply(x.data(), 40), 0);
    EXPECT_NEAR(x[0], 2.0 * c.atStart, 1e-12);
    EXPECT_NEAR(x[10], 2.0 * c.atQuarter, 1e-12);
    EXPECT_NEAR(x[20], 2.0 * c.atMiddle, 1e-12);
    EXPECT_NEAR(x[19], x[21], 1e-12) << "periodic windows are symmetric about n/2";
  }
}

// With 50 samples the taper covers 50 / 10 = 5 at each end, indices 0 to 4 and 45 to 49. Index 2
// has weight 0.5 x (1 - cos(0.4 pi)), about 0.345.
TEST(WindowTest, CosineTaperTouchesOnlyTheOuterTenths) {
  std::vector<double> x(50, 1.0);
  ASSERT_EQ(CosTaperedWin(x.data(), 50), 0);
  EXPECT_DOUBLE_EQ(x[0], 0.0);
  EXPECT_DOUBLE_EQ(x[49], 0.0);
  EXPECT_NEAR(x[2], 0.5 * (1.0 - std::cos(std::numbers::pi * 2.0 / 5.0)), 1e-12);
  EXPECT_NEAR(x[47], x[2], 1e-12);
  for (int i = 5; i < 45; ++i) EXPECT_DOUBLE_EQ(x[i], 1.0) << i;
}

}  // namespace
