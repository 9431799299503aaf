// Spectrogram channels: their dimensions, the dimension cache, the sliding
// window and the output layout, and the percentage of power read from
// another spectrogram's output.
#include "ChannelHarness.h"
#include "vcl/SpectrogramTransform.h"

#include <algorithm>
#include <numbers>

namespace vcl_test {
namespace {

// Order carries the window index i and NumberOfFilterCoefficients the preset index j. Type is left
// as created; the custom test sets it to 1 to leave the preset tables.
TVirtChannelSettings Presets(int i, int j, float seconds = 1.0f) {
  TVirtChannelSettings s = NewVirtChannelSettings();
  s.TimePeriod = seconds;
  s.Order = uint8_t(i);
  s.NumberOfFilterCoefficients = j;
  return s;
}

struct SizeCase {
  const char* name;
  int32_t algorithm;
  uint32_t rate;
  int j;
  int32_t bins, window, columns, rows;
  int32_t windowLength, frequencyBins, timeStep;  // of the transform
};

TEST(SpectrogramsTest, DimensionsFromThePresetTables) {
  // In these rows rows is half of FrequencyBins, for example 64 / 2 = 32. The STFT and Gabor have
  // one column more than window / timeStep, 256 / 16 + 1 = 17, while the Wigner-Ville and adaptive
  // transforms have exactly 256 / 32 = 8 and 256 / 8 = 32.
  const SizeCase cases[] = {
      {"STFT at 256", 67, 256, 0, 128, 256, 17, 32, 25, 64, 16},
      {"STFT at 2048", 67, 2048, 0, 1024, 2048, 17, 64, 200, 128, 128},
      {"Gabor at 256", 68, 256, 0, 128, 256, 17, 32, 248, 64, 16},
      {"Wigner-Ville at 256", 69, 256, 0, 128, 256, 8, 64, 0, 128, 32},
      {"adaptive at 256, j = 2", 70, 256, 2, 128, 256, 32, 512, 0, 1024, 8},
  };
  for (const SizeCase& c : cases) {
    TVirtChannelSettings s = Presets(0, c.j);
    SpectrogramTransform t;
    int32_t bins = 0, window = 0, columns = 0, rows = 0;
    ASSERT_EQ(GetSpectrogramSpecs(c.algorithm, &s, c.rate, &bins, &window, &columns, &rows, &t, 101), 0) << c.name;
    EXPECT_EQ(bins, c.bins) << c.name;
    EXPECT_EQ(window, c.window) << c.name;
    EXPECT_EQ(columns, c.columns) << c.name;
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(t.window.windowLength, c.windowLength) << c.name;
    EXPECT_EQ(t.FrequencyBins, c.frequencyBins) << c.name;
    // The STFT keeps its time step inside the window description, the other three transforms in
    // TfTimeStep.
    EXPECT_EQ(c.algorithm == 67 ? t.window.timeStep : t.TfTimeStep, c.timeStep) << c.name;
    // The output holds the raw window, the amplitude spectrum, a matrix of columns x (rows / 2)
    // and one time stamp. For the STFT at 256 that is 256 + 128 + 17 x 16 + 1 = 657.
    EXPECT_EQ(t.OutputLength, bins + columns * (rows / 2) + window + 1) << c.name;
    EXPECT_EQ(GetRequiredBufferLength(uint32_t(c.algorithm), &s, c.rate, 101), t.OutputLength) << c.name;
  }
  TVirtChannelSettings s = Presets(0, 0);
  EXPECT_EQ(GetRequiredBufferLength(67, &s, 256, 102), 128 + 17 * 16 + 256 + 1) << "657";
}

// The Wigner-Ville and adaptive presets are chosen by j alone, so an Order
// left over from another transform (a custom Gabor order, say) changes
// nothing about them.
TEST(SpectrogramsTest, PresetsWithoutAWindowIndexIgnoreOrder) {
  for (int32_t algorithm : {69, 70}) {
    TVirtChannelSettings plain = Presets(0, 1), leftOver = Presets(5, 1);
    int32_t expected[4], got[4];
    ASSERT_EQ(GetSpectrogramSpecs(algorithm, &plain, 256, &expected[0], &expected[1], &expected[2], &expected[3],
                                  nullptr, 130),
              0)
        << algorithm;
    // A channel number of its own keeps this call from being answered out of the record made for
    // 130. The transform pointer may be null when only the dimensions are wanted.
    EXPECT_EQ(GetSpectrogramSpecs(algorithm, &leftOver, 256, &got[0], &got[1], &got[2], &got[3], nullptr, 131), 0)
        << algorithm;
    EXPECT_TRUE(std::equal(got, got + 4, expected)) << algorithm;
  }
  // The index counts from 0, so Order 3 asks for a fourth window.
  TVirtChannelSettings stft = Presets(3, 0);
  int32_t bins, window, columns, rows;
  EXPECT_EQ(GetSpectrogramSpecs(67, &stft, 256, &bins, &window, &columns, &rows, nullptr, 132), -1)
      << "the STFT has no fourth window length";
}

TEST(SpectrogramsTest, CustomSettingsAreChecked) {
  struct Custom {
    const char* name;
    int32_t algorithm;
    int16_t averaging;
    float percent;
    uint8_t order, option;
    int expected;
  };
  const Custom cases[] = {
      {"averaging factor 48 is no power of two", 67, 48, 50, 0, 0, -1},
      {"averaging factor 2 is below 4 x k", 67, 2, 50, 0, 0, -1},
      {"window percentage 95", 67, 16, 95, 0, 0, -1},
      {"Gabor order 9", 68, 16, 50, 9, 0, -1},
      {"adaptive count 0", 70, 16, 50, 0, 0, -1},
      {"STFT of half the window", 67, 16, 50, 0, 0, 0},
      {"Gabor of order 3", 68, 16, 30, 3, 0, 0},
  };
  for (const Custom& c : cases) {
    TVirtChannelSettings s = Presets(c.order, 0);
    // Type 1 selects the custom settings, and HighCutoffFrequency then holds the window length as
    // a percentage of the whole window, not a frequency.
    s.Type = 1;
    s.AveragingFactor = c.averaging;
    s.HighCutoffFrequency = c.percent;
    s.Option = c.option;
    SpectrogramTransform t;
    // These start without values and are read below only for rows that are expected to succeed.
    int32_t bins, window, columns, rows;
    EXPECT_EQ(GetSpectrogramSpecs(c.algorithm, &s, 256, &bins, &window, &columns, &rows, &t, 110), c.expected)
        << c.name;
    if (c.expected == 0 && c.algorithm == 67) {
      // Half of 256 samples is 128. The time step is 8 here, half that of the preset, which gives
      // 256 / 8 + 1 = 33 columns.
      EXPECT_EQ(t.window.windowLength, 128);
      EXPECT_EQ(t.FrequencyBins, 64);
      EXPECT_EQ(columns, 256 / 8 + 1);
    }
    if (c.expected == 0 && c.algorithm == 68) {
      // 30 percent of 256 is 76.8, cut to 76 before it is multiplied: 16 x 76 = 1216. Both sides
      // are exact floats, so plain equality works.
      EXPECT_EQ(t.GaussianVariance, 16.0f * 76) << "16 v for 20 to 50 %";
    }
  }
}

TEST(SpectrogramsTest, ASettingsChangeEmptiesEveryRecord) {
  TVirtChannelSettings s = Presets(0, 0);
  int32_t bins, window, columns, rows;
  ASSERT_EQ(GetSpectrogramSpecs(67, &s, 256, &bins, &window, &columns, &rows, nullptr, 120), 0);
  int32_t code = 0;
  // Without settings the function can only look up a record: 1 means found, with the algorithm
  // returned in code, and -1 means there is none. With settings it can compute the record, which
  // it reports as 0.
  EXPECT_EQ(GetSpectrogramDimensions(&code, nullptr, 256, &bins, &window, &columns, &rows, 120), 1);
  EXPECT_EQ(code, 67);
  s.SettingsChanged = 1;
  // The flag is passed with channel 121, yet the record of channel 120 disappears too: a change in
  // one channel empties the cache for all.
  ASSERT_EQ(GetSpectrogramSpecs(69, &s, 256, &bins, &window, &columns, &rows, nullptr, 121), 0);
  code = 0;
  EXPECT_EQ(GetSpectrogramDimensions(&code, nullptr, 256, &bins, &window, &columns, &rows, 120), -1);
  // Clearing the flag matters, since computing channel 120 with it still set would empty the
  // record of 121 that is looked up afterwards.
  s.SettingsChanged = 0;
  code = 67;
  EXPECT_EQ(GetSpectrogramDimensions(&code, &s, 256, &bins, &window, &columns, &rows, 120), 0) << "computed now";
  EXPECT_EQ(GetSpectrogramDimensions(&code, nullptr, 256, &bins, &window, &columns, &rows, 121), 1);
  // 71 lies just past the four spectrogram algorithms 67 to 70.
  EXPECT_EQ(GetSpectrogramSpecs(71, &s, 256, &bins, &window, &columns, &rows, nullptr, 121), -1);
}

std::vector<float> SpectrogramSine(size_t n, double hz, double rate) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = float(30.0 * std::sin(2 * std::numbers::pi * hz * double(i) / rate) + 5.0);
  return x;
}

TEST(SpectrogramsTest, TimePeriodOtherThanOneOrTwoSecondsIsInvalid) {
  for (uint32_t algorithm : {67u, 68u, 69u, 70u}) {
    Channel channel(algorithm);
    channel.settings = Presets(0, 0, 1.5f);
    channel.Run(std::vector<float>(16, 1.0f), {}, 4);
    EXPECT_EQ(channel.result(), 3) << algorithm;
  }
}

// A 10 Hz sine through each spectrogram at 256 per second, 16 samples per
// call (poll rate 16): the first frame after one second, then the layout.
// One sample of the second second is a held one: it repeats the sample
// before it.
TEST(SpectrogramsTest, FramesOfATenHertzSine) {
  struct Peak {
    uint32_t algorithm;
    // Row 10 means 1 Hz per row. The adaptive matrix is twice as fine, 0.5 Hz per row, so the same
    // sine lands in row 20.
    int32_t row;  // 10 Hz at rate / (2 x FrequencyRows) per row
  };
  SetProcessingPollRate(16);
  const size_t held = 300;
  std::vector<float> x = SpectrogramSine(256 * 3, 10, 256);
  x[held] = H;
  for (const Peak p : {Peak{67, 10}, Peak{68, 10}, Peak{69, 10}, Peak{70, 20}}) {
    const int32_t channelNumber = int32_t(200 + p.algorithm);
    // The library files dimension records under the current channel number, so it has to match the
    // number given to GetRequiredBufferLength and be set before the channel runs.
    SetCurrentVCNumber(channelNumber);
    Channel channel(p.algorithm);
    channel.settings = Presets(1, 1);  // windows long enough to resolve 10 Hz
    channel.settings.SettingsChanged = 1;
    // Asking for the length also creates the record, which is why the lookup without settings
    // below must return 1.
    const int length = GetRequiredBufferLength(p.algorithm, &channel.settings, 256, channelNumber);
    ASSERT_GT(length, 0);
    int32_t code = 0, bins, window, columns, rows;
    ASSERT_EQ(GetSpectrogramDimensions(&code, nullptr, 256, &bins, &window, &columns, &rows, channelNumber), 1);
    for (size_t b = 0; b < 15; ++b) {
      const std::vector<float> early = channel.Run(Block(x, b, 16), {}, size_t(length));
      ASSERT_EQ(channel.result(), 3) << p.algorithm << " block " << b;
      EXPECT_EQ(*std::max_element(early.begin(), early.end()), 0.0f) << "zeroed before the first second";
    }
    // The time is set before the block that completes the first second, so every frame from here
    // on is stamped 12.5.
    SetCurrentTime(12.5);
    std::vector<float> out;
    for (size_t b = 15; b < 32; ++b) {
      out = channel.Run(Block(x, b, 16), {}, size_t(length));
      ASSERT_EQ(channel.result(), 0) << p.algorithm << " block " << b;
    }
    // Raw window: the newest 256 samples, oldest first.
    EXPECT_EQ(out[0], x[256]) << p.algorithm;
    EXPECT_EQ(out[255], x[511]) << p.algorithm;
    // Sample 300 sits at 300 - 256 = 44 in the final window. It must hold the value of sample 299
    // there, not the marker.
    EXPECT_EQ(out[held - 256], x[held - 1]) << p.algorithm << ": the held sample";
    // Amplitude spectrum: 1 Hz bins.
    const auto spectrum = out.begin() + window;
    EXPECT_EQ(std::max_element(spectrum, spectrum + bins) - spectrum, 10) << p.algorithm;
    // The matrix: a middle column's largest row.
    const auto column = spectrum + bins + (columns / 2) * (rows / 2);
    // Columns are stored one after another with rows / 2 values each, so column k starts at k x
    // (rows / 2) past the spectrum.
    EXPECT_EQ(std::max_element(column, column + rows / 2) - column, p.row) << p.algorithm;
    EXPECT_EQ(out.back(), 12.5f) << "the time stamp";
  }
}

TEST(SpectrogramsTest, PercentageOfPowerReadsTheSourcesRecord) {
  SetProcessingPollRate(16);
  SetCurrentVCNumber(130);
  Channel stft(67);
  stft.settings = Presets(1, 1);
  // The flag also clears records left by earlier tests, among them one for channel 131, which is
  // used below as a source without a record.
  stft.settings.SettingsChanged = 1;
  const int length = GetRequiredBufferLength(67, &stft.settings, 256, 130);
  const std::vector<float> x = SpectrogramSine(256 * 2, 10, 256);
  std::vector<float> frame;
  for (size_t b = 0; b < 16; ++b) frame = stft.Run(Block(x, b, 16), {}, size_t(length));
  ASSERT_EQ(stft.result(), 0);

  // AveragingFactor names the source channel, the two cutoffs bound the band and Ripple and
  // Damping bound the total range. Each call builds a new channel, so no state passes between the
  // checks. A smaller size cuts the end off the source's frame.
  auto percentage = [&](int16_t source, float low, float high, float from, float to, size_t size) {
    Channel power(81);
    power.settings.AveragingFactor = source;
    power.settings.LowCutoffFrequency = low;
    power.settings.HighCutoffFrequency = high;
    power.settings.Ripple = from;
    power.settings.Damping = to;
    const float value = power.Run(std::vector<float>(frame.begin(), frame.begin() + long(size)), {}, 1)[0];
    return std::make_pair(power.result(), value);
  };
  const auto [result, value] = percentage(130, 8, 14, 0, 60, frame.size());
  EXPECT_EQ(result, 0);
  EXPECT_GT(value, 90.0f) << "the 10 Hz sine's power lies in 8 to 14 Hz";
  EXPECT_EQ(percentage(131, 8, 14, 0, 60, frame.size()).first, 3) << "a source without a record";
  EXPECT_EQ(percentage(357, 8, 14, 0, 60, frame.size()).first, 3) << "a source outside 101 to 356";
  EXPECT_EQ(percentage(130, 8, 14, 0, 60, frame.size() - 1).first, 2) << "a shorter array";
  // With both limits at 30 the total is empty. The answer is a valid 0 and not a quotient by zero.
  EXPECT_EQ(percentage(130, 8, 14, 30, 30, frame.size()), std::make_pair(0, 0.0f)) << "an empty total range";
}

// Two samples per second are too few for the adaptive transform: the kit
// refuses, and the frame is a failure rather than an output with an empty
// matrix.
TEST(SpectrogramsTest, AFailedTransformFailsTheCall) {
  SetCurrentVCNumber(140);
  // At 2 samples per second a one-second window is full after two samples, so this single call
  // already reaches the transform. Its failure gives result 1, distinct from the 2 and 3 seen
  // elsewhere, and leaves the output unwritten.
  Channel adaptive(70, 2);
  adaptive.settings = Presets(0, 0);
  adaptive.settings.SettingsChanged = 1;
  const std::vector<float> out = adaptive.Run({1.0f, 2.0f}, {}, 8);
  EXPECT_EQ(adaptive.result(), 1);
  EXPECT_EQ(out[0], kUntouched);
}

}  // namespace
}  // namespace vcl_test
