// Comodulation of two spectrum channels and multi-band processing.
#include "ChannelHarness.h"

#include <numbers>

namespace vcl_test {
namespace {

// A spectrum of 64 bins of 0.5 Hz whose 8-12 Hz band (bins 16 to 24)
// averages `mean`.
std::vector<float> SpectrumWithBand(float mean) {
  std::vector<float> bins(64, 0.5f);
  // Both edges belong to the band: 8 / 0.5 = 16 and 12 / 0.5 = 24, nine bins in total.
  for (size_t k = 16; k <= 24; ++k) bins[k] = mean;
  return bins;
}

// Gives algorithms 51 and 52 the same period and band, so their results can be compared. It
// returns the channel it was given, which allows Run to be chained.
Channel& Configure(Channel& channel) {
  channel.settings.TimePeriod = 2;
  channel.settings.LowCutoffFrequency = 8;
  channel.settings.HighCutoffFrequency = 12;
  return channel;
}

TEST(ComodulationTest, WorkedExamples) {
  Channel lengths(51);
  Configure(lengths).Run(std::vector<float>(64, 1.0f), std::vector<float>(128, 1.0f), 63);
  EXPECT_EQ(lengths.result(), 2) << "spectra of different lengths";

  // Deliberately not passed through Configure: the settings stay as created, and the call reports
  // 3.
  Channel noPeriod(52);
  noPeriod.Run(std::vector<float>(64, 1.0f), std::vector<float>(64, 1.0f), 1);
  EXPECT_EQ(noPeriod.result(), 3);

  Channel missing(51);
  std::vector<float> noData(64, 1.0f);
  // One marker in the first bin is enough to make the whole spectrum count as missing, and with it
  // all 63 outputs.
  noData[0] = N;
  ExpectSamples(Configure(missing).Run(noData, std::vector<float>(64, 1.0f), 63), std::vector<float>(63, N),
                "a spectrum without data");
}

TEST(ComodulationTest, IdenticalHistoriesCorrelateFullyAtLagZero) {
  Channel comodulation(51), shift(52);
  Configure(comodulation);
  Configure(shift);
  for (int spectrum = 1; spectrum <= 33; ++spectrum) {
    // The band mean cycles through 1 to 5, because a constant history has no variance and could
    // not be correlated.
    const std::vector<float> s = SpectrumWithBand(1.0f + float(spectrum % 5));
    const std::vector<float> out = comodulation.Run(s, s, 63);
    const std::vector<float> lag = shift.Run(s, s, 1);
    ASSERT_EQ(comodulation.result(), 0);
    // The history holds 32 spectra; until it is full the output is zeros with result 0, not
    // missing data. Its 63 values are the lags from -31 to 31, which puts lag zero at index 31.
    if (spectrum < 32) {
      ExpectSamples(out, std::vector<float>(63, 0.0f), "spectrum " + std::to_string(spectrum) + " still fills");
      continue;
    }
    EXPECT_NEAR(out[31], 1.0f, 1e-6f) << "spectrum " << spectrum;
    for (size_t i = 0; i < 63; ++i) EXPECT_LE(out[i], 1.0f + 1e-6f);
    EXPECT_EQ(lag[0], 0.0f);
  }
}

TEST(ComodulationTest, APulseEightSpectraEarlierShiftsTheMaximumToIndex39) {
  Channel comodulation(51), shift(52);
  Configure(comodulation);
  Configure(shift);
  std::vector<float> out, lag;
  // Exactly 32 spectra, so the last call is the first with a full history. The pulses lie 20 - 12
  // = 8 spectra apart, which moves the maximum from index 31 to 39.
  for (int t = 0; t < 32; ++t) {
    const std::vector<float> first = SpectrumWithBand(t == 20 ? 9.0f : 0.0f);
    const std::vector<float> second = SpectrumWithBand(t == 12 ? 9.0f : 0.0f);
    out = comodulation.Run(first, second, 63);
    lag = shift.Run(first, second, 1);
  }
  EXPECT_NEAR(out[39], 1.0f, 1e-6f);
  EXPECT_EQ(lag[0], 1.0f) << "(39 - 31) x 0.125";
}

// Amplitude 10 at 6 Hz and 4 at 15 Hz: one tone each for the first and third band, none between 10
// and 12 Hz.
std::vector<float> TwoTones(size_t n) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / 256.0;
    x[i] = float(10 * std::sin(2 * std::numbers::pi * 6 * t) + 4 * std::sin(2 * std::numbers::pi * 15 * t));
  }
  return x;
}

// Searches backwards because a block can end in markers. The decrement inside the condition keeps
// the unsigned index from wrapping, and an empty vector gives N.
float NewestValid(const std::vector<float>& x) {
  for (size_t i = x.size(); i-- > 0;)
    if (vcl::IsValid(x[i])) return x[i];
  return N;
}

TEST(MultiBandTest, EachBandRunsTheFilterMagnitudeAndStatisticOfItsOwn) {
  const float edges[3][2] = {{2, 10}, {10, 12}, {12, 20}};
  const float gains[3] = {1, 2, 1};
  Channel multi(82);
  TVirtChannelSettings& s = multi.settings;
  // For algorithm 82 this field is the number of bands, not an averaging length.
  s.AveragingFactor = 3;
  s.NumberOfFilterCoefficients = 255;
  s.InputMin = 1;         // magnitude step
  s.OutputMin = 41;       // half-wave magnitude
  s.InputMax = 1;         // statistic step
  s.OutputMax = 24;       // maximum
  s.SettingsChanged = 1;
  for (int b = 0; b < 3; ++b) {
    s.BandLCF[b] = edges[b][0];
    s.BandHCF[b] = edges[b][1];
    s.BandGain[b] = gains[b];
  }
  const std::vector<float> x = TwoTones(2048);
  std::vector<float> out;
  for (size_t start = 0; start < x.size(); start += 16) out = multi.Run({x.begin() + long(start), x.begin() + long(start + 16)}, {}, 32);
  ASSERT_EQ(multi.result(), 0);
  for (int b = 0; b < 3; ++b) {
    // Built anew for each band, since filter, magnitude and maximum carry state from block to
    // block and must not see another band's signal.
    Channel filter(19), magnitude(41), maximum(24);
    filter.settings.Type = 2;
    filter.settings.LowCutoffFrequency = edges[b][0];
    filter.settings.HighCutoffFrequency = edges[b][1];
    filter.settings.NumberOfFilterCoefficients = 255;
    std::vector<float> chained;
    for (size_t start = 0; start < x.size(); start += 16) {
      std::vector<float> band = filter.Run({x.begin() + long(start), x.begin() + long(start + 16)});
      // The gain applies to numbers only; multiplying a marker would turn it into an ordinary
      // sample for the next stage.
      for (float& v : band)
        if (vcl::IsValid(v)) v *= gains[b];
      chained = maximum.Run(magnitude.Run(band));
    }
    EXPECT_NEAR(out[size_t(b)], NewestValid(chained), 1e-4f) << "band " << b;
  }
  EXPECT_NEAR(out[0], 10.0f, 1.0f) << "the 6 Hz tone's amplitude";
  EXPECT_NEAR(out[2], 4.0f, 0.5f) << "the 15 Hz tone's amplitude";
  ExpectSamples(std::vector<float>(out.begin() + 3, out.end()), std::vector<float>(29, N), "bands beyond the count");

  s.AveragingFactor = 2;
  const float third = out[2];
  // Run refills its buffer with kUntouched before the call, so finding the old value in the third
  // place means the channel wrote it again.
  out = multi.Run(std::vector<float>(16, 1.0f), {}, 32);
  EXPECT_EQ(out[2], third) << "a band beyond the count keeps its last value";
}

TEST(MultiBandTest, AtMostThirtyTwoBandsAndFailedFiltersReportTwo) {
  Channel multi(82);
  multi.settings.AveragingFactor = 40;
  multi.settings.NumberOfFilterCoefficients = 31;
  for (int b = 0; b < 32; ++b) {
    multi.settings.BandLCF[b] = 1;
    multi.settings.BandHCF[b] = 2;
    multi.settings.BandGain[b] = 1;
  }
  multi.settings.BandHCF[5] = 0;  // a band filter without its high edge fails
  // Asks for 33 outputs so that there is a place after the last band in which a write would show.
  // The count of 40 is cut to 32, and the failing band 5 does not stop its neighbour from giving
  // output.
  std::vector<float> out = multi.Run(std::vector<float>(16, 1.0f), {}, 33);
  EXPECT_EQ(multi.result(), 2);
  EXPECT_EQ(out[5], N);
  EXPECT_NE(out[4], N);
  EXPECT_EQ(out[32], kUntouched) << "nothing beyond 32 bands";
}

}  // namespace
}  // namespace vcl_test
