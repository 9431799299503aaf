// Reference values were computed offline with numpy (numpy.fft.fft) and are
// kept here as literals.
#include "signal/Analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// The cycles are counted over the whole record, so a whole number of them puts the sine exactly on
// the bin of that number.
std::vector<double> Sine(int n, double amplitude, double cycles, double phase = 0.0) {
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = amplitude * std::sin(2.0 * kPi * cycles * i / n + phase);
  return x;
}

// A real input gives conjugate pairs, so rows k and 7 - k differ only in the sign of the imaginary
// part, and row 0 is the plain sum 9.5. The inverse must return the input with no further scaling
// by the caller.
TEST(FftTest, TransformOfAnOddLengthMatchesReference) {
  std::vector<double> re{1, 2, 3, 4, 0, -1, 0.5}, im(7, 0.0);
  const double expected[7][2] = {{9.5, 0.0},
                                 {-1.4901928348754718, -6.807993828899571},
                                 {1.1357191367393096, 3.400469018069616},
                                 {-0.8955263018638386, -1.4232113275315124},
                                 {-0.8955263018638386, 1.4232113275315124},
                                 {1.1357191367393096, -3.400469018069616},
                                 {-1.4901928348754718, 6.807993828899571}};
  ASSERT_EQ(FFT(re.data(), im.data(), 7), 0);
  for (int k = 0; k < 7; ++k) {
    EXPECT_NEAR(re[k], expected[k][0], 1e-12) << k;
    EXPECT_NEAR(im[k], expected[k][1], 1e-12) << k;
  }
  ASSERT_EQ(InvFFT(re.data(), im.data(), 7), 0);
  const double original[7] = {1, 2, 3, 4, 0, -1, 0.5};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(re[i], original[i], 1e-12);
}

// Each call has one bad argument, a zero length, a null array or a negative length, so a failure
// points to the missing check.
TEST(FftTest, RejectsEmptyAndMissingArrays) {
  double x[1] = {0}, y[1] = {0};
  EXPECT_LT(FFT(x, y, 0), 0);
  EXPECT_LT(FFT(nullptr, y, 1), 0);
  EXPECT_LT(Spectrum(x, -1), 0);
}

// A sine of amplitude A at bin k puts A^2/4 into bins k and n - k of the
// two-sided power spectrum; by Parseval the bins sum to the mean square.
TEST(FftTest, PowerSpectrumOfSinesAtTheirBins) {
  struct Case {
    int n;
    double amplitude;
    int bin;
  };
  // Amplitude 2 at bin 5 of 64 gives 2^2/4 = 1 in bins 5 and 59, and their sum 2 is the mean
  // square A^2/2. Length 100 covers a size that is not a power of two, and the phase of 0.3 must
  // not change the power.
  for (const Case c : {Case{64, 2.0, 5}, Case{256, 1.0, 10}, Case{100, 3.0, 7}, Case{2048, 0.5, 100}}) {
    std::vector<double> x = Sine(c.n, c.amplitude, c.bin, 0.3);
    double meanSquare = 0.0;
    for (double v : x) meanSquare += v * v / c.n;
    ASSERT_EQ(Spectrum(x.data(), c.n), 0);
    EXPECT_NEAR(x[c.bin], c.amplitude * c.amplitude / 4.0, 1e-10) << c.n;
    EXPECT_NEAR(x[c.n - c.bin], c.amplitude * c.amplitude / 4.0, 1e-10) << c.n;
    // Whole cycles leave no leakage, so the neighbouring bin must be empty.
    EXPECT_NEAR(x[c.bin + 1], 0.0, 1e-10) << c.n;
    double sum = 0.0;
    for (double v : x) sum += v;
    EXPECT_NEAR(sum, meanSquare, 1e-10) << c.n;
  }
}

// The length is prime and the signal does not repeat over the record, so power spreads over many
// bins and the balance is tested away from the tidy cases.
TEST(FftTest, ParsevalHoldsForAnIrregularSignal) {
  std::vector<double> x(37);
  for (int i = 0; i < 37; ++i) x[i] = std::sin(i * 1.7) + 0.3 * std::cos(i * i * 0.1) + 0.25;
  double meanSquare = 0.0;
  for (double v : x) meanSquare += v * v / 37.0;
  ASSERT_EQ(Spectrum(x.data(), 37), 0);
  double sum = 0.0;
  for (double v : x) sum += v;
  EXPECT_NEAR(sum, meanSquare, 1e-12);
}

TEST(FftTest, AmplitudeSpectrumGivesRmsValues) {
  const int n = 128;
  std::vector<double> x = Sine(n, 3.0, 12, 0.0);
  // The offset shows that bin 0 holds the plain mean 1.5, while the other bins hold the amplitude
  // divided by sqrt(2).
  for (double& v : x) v += 1.5;
  std::vector<double> amplitude(n / 2), phase(n / 2);
  double df = 0.0;
  ASSERT_EQ(AmpPhaseSpectrum(x.data(), n, 0, 1.0 / 256.0, amplitude.data(), phase.data(), &df), 0);
  // The bin spacing is 1 / (n x interval) = 1 / (128 / 256) = 2.
  EXPECT_DOUBLE_EQ(df, 2.0);
  EXPECT_NEAR(amplitude[0], 1.5, 1e-12);
  EXPECT_NEAR(amplitude[12], 3.0 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(phase[12], -kPi / 2.0, 1e-12);  // a sine lags the cosine by a quarter
  EXPECT_NEAR(amplitude[13], 0.0, 1e-12);
}

// Lengths 3 and 3 give 3 + 3 - 1 = 5 outputs. For instance y[2] = 1 x 0.5 + 2 x 1 + 3 x 0 = 2.5.
TEST(FftTest, ConvolutionHasTheFullLength) {
  const double x[] = {1, 2, 3}, h[] = {0, 1, 0.5};
  double y[5];
  ASSERT_EQ(Convolve(x, 3, h, 3, y), 0);
  const double expected[] = {0, 1, 2.5, 4, 1.5};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(y[i], expected[i]);
}

}  // namespace

// Reference computed offline with numpy: |rfft(x)|^2 / n^2, doubled above DC.
TEST(FftTest, AutoPowerSpectrumIsOneSided) {
  const double x[8] = {1.0, 2, 0, -1, 3, 0.5, -2, 1};
  const double expected[4] = {0.31640625, 0.09175910940672624, 1.3203125, 0.7988658905932738};
  double spectrum[4], df = 0.0;
  ASSERT_EQ(AutoPowerSpectrum(x, 8, 0.25, spectrum, &df), 0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(spectrum[k], expected[k], 1e-14) << k;
  EXPECT_DOUBLE_EQ(df, 0.5);
  EXPECT_LT(AutoPowerSpectrum(x, 0, 0.25, spectrum, &df), 0);
}

TEST(FftTest, MeanAndRmsOfKnownSignals) {
  std::vector<double> sine(1024);
  // Eight whole periods fit in the 1024 samples, so the sine averages to zero and its cross term
  // with the offset drops out of the mean square.
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = 3.0 + 2.0 * std::sin(2.0 * std::numbers::pi * 8.0 * double(i) / 1024.0);
  double mean = 0.0, rms = 0.0;
  ASSERT_EQ(Mean(sine.data(), 1024, &mean), 0);
  ASSERT_EQ(RMS(sine.data(), 1024, &rms), 0);
  EXPECT_NEAR(mean, 3.0, 1e-12);
  EXPECT_NEAR(rms, std::sqrt(9.0 + 2.0), 1e-12);  // offset^2 + amplitude^2 / 2
  EXPECT_LT(Mean(sine.data(), 0, &mean), 0);
  EXPECT_LT(RMS(nullptr, 4, &rms), 0);
}
