// Power and magnitude spectra and the coherence family through
// ProcessVirtualChannel, block by block as the host calls them.
#include "ChannelHarness.h"

#include <numbers>
#include <random>

namespace vcl_test {
namespace {

// The offset of 3.0 gives the sine a mean that the tests expect to be absent from bin 0. With a
// whole number of periods in n samples, such as 10 Hz over 256 samples at 256 per second, no power
// leaks into neighbouring bins unless a window spreads it.
std::vector<float> SpectrumSine(size_t n, double hz, double rate, double amplitude) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate) + 3.0);
  return x;
}

TEST(SpectraTest, PowerSpectrumComesAfterTheFirstSecond) {
  const std::vector<float> x = SpectrumSine(512, 10, 256, 4);
  Channel power(28);
  power.settings.Order = 3;  // no window: the sine's power lies in bin 10 alone
  power.settings.Type = 1;
  // Fifteen blocks of 16 are 240 samples, still short of the 256 that fill one second, so each of
  // these calls reports 2. The sixteenth block completes the window.
  for (size_t b = 0; b < 15; ++b) {
    power.Run(Block(x, b, 16), {}, 64);
    EXPECT_EQ(power.result(), 2) << "block " << b;
  }
  const std::vector<float> bins = power.Run(Block(x, 15, 16), {}, 64);
  ASSERT_EQ(power.result(), 0);
  EXPECT_EQ(bins[0], 0.0f) << "the mean is not a bin";
  EXPECT_NEAR(bins[10], 8.0f, 1e-3f) << "amplitude 4: power 4^2 / 2";
  // Powers cannot be negative, so a small sum bounds all three bins at once. Bin 20 would show a
  // second harmonic.
  EXPECT_NEAR(bins[9] + bins[11] + bins[20], 0.0f, 1e-4f);

  // Only output 0 carries the missing marker here. The call still succeeds and bin 10 repeats the
  // earlier spectrum, because an all-missing block adds nothing to the window.
  const std::vector<float> missing = power.Run(std::vector<float>(16, N), {}, 64);
  EXPECT_EQ(power.result(), 0);
  EXPECT_EQ(missing[0], N) << "a block without a usable sample";
  EXPECT_NEAR(missing[10], 8.0f, 1e-3f) << "the window is unchanged";
}

struct SpectrumCase {
  const char* name;
  uint32_t algorithm;
  uint8_t option, order, type;
  uint32_t rate;
  double hz;
  // The peak index is hz times the window's length in seconds: 10 Hz over 2 s is bin 20, and 0.25
  // Hz over 64 s is bin 16.
  size_t bins, peak;
  float expected;
};

TEST(SpectraTest, PeaksAndScalesOfASine) {
  // For amplitude 4 the magnitude is 4 / 2 = 2, the two-sided power 2^2 = 4 and the power with
  // Type 1 is 4^2 / 2 = 8. Order 1 keeps the magnitude at 2 under a Hanning window, while Order 2
  // doubles the power to 16.
  const SpectrumCase cases[] = {
      {"magnitude, 1 Hz bins", 29, 0, 3, 0, 256, 10, 64, 10, 2.0f},
      {"magnitude, scaled Hanning", 29, 0, 1, 0, 256, 10, 64, 10, 2.0f},
      {"power, two-sided", 28, 0, 3, 0, 256, 10, 64, 10, 4.0f},
      {"power, 0.5 Hz bins", 28, 1, 3, 1, 256, 10, 128, 20, 8.0f},
      {"power, scaled by the Hanning gain", 28, 0, 2, 1, 256, 10, 64, 10, 16.0f},
      {"power at 2048 per second", 28, 0, 3, 1, 2048, 100, 512, 100, 8.0f},
      {"power of 256 points at 4 per second", 28, 2, 3, 1, 256, 0.25, 32, 16, 8.0f},
  };
  for (const SpectrumCase& c : cases) {
    Channel channel(c.algorithm, c.rate);
    channel.settings.Option = c.option;
    channel.settings.Order = c.order;
    channel.settings.Type = c.type;
    // Option 0 and 1 mean windows of one and two seconds. Option 2 is a fixed 256 points, which
    // last 256 / 4 = 64 s at the one rate used with it, so an Option 2 row at another rate needs a
    // different value here.
    const size_t seconds = c.option == 2 ? 64 : c.option + 1;
    // The whole window goes in as a single call, so the spectrum must be ready on that first call.
    const std::vector<float> bins = channel.Run(SpectrumSine(seconds * c.rate, c.hz, c.rate, 4), {}, c.bins);
    EXPECT_EQ(channel.result(), 0) << c.name;
    EXPECT_NEAR(bins[c.peak], c.expected, 2e-3f * c.expected) << c.name;
    EXPECT_EQ(GetRequiredBufferLength(c.algorithm, &channel.settings, c.rate, 0), int(c.bins)) << c.name;
  }
}

TEST(SpectraTest, RatesWithoutBinsReportOnlyBinZero) {
  struct Row {
    uint32_t algorithm;
    uint8_t option;
    uint32_t rate;
  };
  for (const Row r : {Row{28, 0, 512}, Row{29, 0, 512}, Row{28, 1, 1000}, Row{29, 1, 128}}) {
    const std::string name = std::to_string(r.algorithm) + " at " + std::to_string(r.rate);
    Channel channel(r.algorithm, r.rate);
    channel.settings.Option = r.option;
    // Option 0 spans one second and Option 1 two. Row {28, 1, 1000} therefore has 2000 points and
    // 500 outputs.
    const size_t points = (r.option + 1) * r.rate;
    const size_t length = size_t(GetRequiredBufferLength(r.algorithm, &channel.settings, r.rate, 0));
    ASSERT_EQ(length, points / 4) << name;
    const std::vector<float> x = SpectrumSine(points, 10, r.rate, 4);
    // Holding back the last sample stops the window one short of full, so the next call can
    // complete it with a single sample.
    const std::vector<float> early = channel.Run({x.begin(), x.end() - 1}, {}, length);
    EXPECT_EQ(channel.result(), 2) << name;
    ExpectSamples(early, std::vector<float>(length, kUntouched), name + ", window not full");
    // A full window at these rates writes element 0 alone, as zero. The other elements must keep
    // the value the array had before the call, although the call reports success.
    std::vector<float> expected(length, kUntouched);
    expected[0] = 0.0f;
    const std::vector<float> full = channel.Run({x.back()}, {}, length);
    EXPECT_EQ(channel.result(), 0) << name;
    ExpectSamples(full, expected, name + ", window full");
  }
}

// The fixed seed makes a run repeatable, and different seeds give unrelated channels. The standard
// fixes the sequence of mt19937 but not the algorithm of normal_distribution, so exact values may
// differ between standard libraries; expectations should not depend on them.
std::vector<float> Noise(size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<float> normal(0.0f, 10.0f);
  std::vector<float> x(n);
  for (float& v : x) v = normal(generator);
  return x;
}

// Input 2 is input 1, but where input 1 repeats a sample input 2 holds it:
// a held sample stands for the last valid one.
TEST(SpectraTest, CoherenceOfAChannelWithItself) {
  SetProcessingPollRate(16);
  std::vector<float> x = Noise(256 * 8, 7);
  // Sample 1500 is in block 93 at offset 12, well after the first result at block 63, so the held
  // sample passes through segments whose output is checked.
  const size_t repeated = 1500;
  x[repeated] = x[repeated - 1];
  // The copy is taken after the repeat is written, so both inputs agree everywhere once the held
  // sample is resolved. Any other treatment of it would pull the coherence below its maximum.
  std::vector<float> second = x;
  second[repeated] = H;
  struct Expect {
    uint32_t algorithm;
    float value;
  };
  for (const Expect e : {Expect{47, 1.0f}, Expect{62, 100.0f}, Expect{79, 0.0f}, Expect{80, 0.0f}}) {
    Channel channel(e.algorithm);
    channel.settings.LowCutoffFrequency = 4;
    channel.settings.HighCutoffFrequency = 8;
    channel.settings.Ripple = 13;
    channel.settings.Damping = 30;
    const size_t outputs = e.algorithm == 47 ? 64 : 4;
    // T = 4 s: L = 4 x 256 / 64 - 3 = 13 segments, complete after 1024 samples.
    for (size_t b = 0; b < 63; ++b) {
      // Sixty-three blocks are 1008 samples, 16 short of 1024. During this time the outputs are
      // written as zeros and not left untouched.
      const std::vector<float> early = channel.Run(Block(x, b, 16), Block(second, b, 16), outputs);
      ASSERT_EQ(channel.result(), 3) << e.algorithm << " block " << b;
      ExpectSamples(early, std::vector<float>(outputs, 0.0f), "before L segments");
    }
    for (size_t b = 63; b < 128; ++b) {
      const std::vector<float> out = channel.Run(Block(x, b, 16), Block(second, b, 16), outputs);
      ASSERT_EQ(channel.result(), 0) << e.algorithm << " block " << b;
      // Algorithm 47 gives 64 bins, of which bin 0 is left out of the check. The others give four
      // band values, all checked. The tolerance grows with the value: 1e-4 around 0 and about 0.01
      // around 100.
      for (size_t k = e.algorithm == 47 ? 1 : 0; k < outputs; ++k)
        EXPECT_NEAR(out[k], e.value, 1e-4f * (1 + e.value)) << e.algorithm << " output " << k;
    }
  }
}

// A second channel that leads the first by a known phase, or follows it at a
// known fraction of its amplitude: the band's phase in degrees and its
// amplitude asymmetry 200 (|X1|^2 - |X2|^2) / (|X1|^2 + |X2|^2).
TEST(SpectraTest, PhaseAndAsymmetryOfRelatedChannels) {
  SetProcessingPollRate(16);
  const size_t n = 256 * 8;
  auto sine = [n](double degrees, double amplitude) {
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
      x[i] = float(amplitude * std::sin(2 * std::numbers::pi * 6.0 * double(i) / 256 + degrees * std::numbers::pi / 180));
    return x;
  };
  const std::vector<float> noise = Noise(n, 3);
  std::vector<float> halfNoise(n);
  // Halving a float is exact here, so |X1|^2 is four times |X2|^2 at every frequency and the
  // asymmetry is 200 (4 - 1) / (4 + 1) = 120 in whichever band is read.
  for (size_t i = 0; i < n; ++i) halfNoise[i] = 0.5f * noise[i];
  struct Related {
    const char* what;
    uint32_t algorithm;
    std::vector<float> first, second;
    size_t band;
    float expected, tolerance;
  };
  // The 6 Hz sines fall between the band edges 4 and 8, which is output 1. The second phase row
  // also changes the amplitude, since phase must not depend on it. Doubling the second channel
  // gives 200 (1 - 4) / (1 + 4) = -120.
  const Related cases[] = {
      {"leading by 30 degrees", 79, sine(0, 10), sine(30, 10), 1, 30.0f, 0.5f},
      {"following by 45 degrees", 79, sine(0, 10), sine(-45, 4), 1, -45.0f, 0.5f},
      {"half the amplitude", 80, noise, halfNoise, 0, 120.0f, 1e-3f},
      {"half the amplitude, another band", 80, noise, halfNoise, 2, 120.0f, 1e-3f},
      {"twice the amplitude", 80, sine(0, 5), sine(0, 10), 1, -120.0f, 1e-3f},
  };
  for (const Related& c : cases) {
    SCOPED_TRACE(c.what);
    Channel channel(c.algorithm);
    channel.settings.LowCutoffFrequency = 4;
    channel.settings.HighCutoffFrequency = 8;
    channel.settings.Ripple = 13;
    channel.settings.Damping = 30;
    std::vector<float> out;
    // Each call overwrites the output, so only the state after all 128 blocks is judged.
    for (size_t b = 0; b < n / 16; ++b) out = channel.Run(Block(c.first, b, 16), Block(c.second, b, 16), 4);
    ASSERT_EQ(channel.result(), 0);
    EXPECT_NEAR(out[c.band], c.expected, c.tolerance);
  }
}

TEST(SpectraTest, CoherenceOfUnrelatedChannelsIsLowAndMissingChunksAreDropped) {
  SetProcessingPollRate(16);
  const std::vector<float> a = Noise(256 * 40, 1), b = Noise(256 * 40, 2);
  Channel coherence(62);
  coherence.settings.Type = 1;
  // Even unrelated noise looks coherent when few segments are averaged. With Type 1 the period
  // comes from this setting: 30 x 256 / 64 - 3 = 117 segments, enough to stay under 20 on the
  // scale to 100. The 40 s of noise fill that period.
  coherence.settings.TimePeriod = 30;
  coherence.settings.LowCutoffFrequency = 4;
  coherence.settings.HighCutoffFrequency = 8;
  coherence.settings.Ripple = 13;
  coherence.settings.Damping = 30;
  std::vector<float> out;
  for (size_t k = 0; k < a.size() / 16; ++k) out = coherence.Run(Block(a, k, 16), Block(b, k, 16), 4);
  ASSERT_EQ(coherence.result(), 0);
  for (float v : out) EXPECT_LT(v, 20.0f);
  // One missing input is enough to drop a chunk, although the other input is valid. The output is
  // then left untouched, unlike the zeros written before enough segments have arrived.
  const std::vector<float> dropped = coherence.Run(std::vector<float>(16, N), std::vector<float>(16, 1.0f), 4);
  EXPECT_EQ(coherence.result(), 3);
  ExpectSamples(dropped, std::vector<float>(4, kUntouched), "every chunk dropped");
}

TEST(SpectraTest, CoherenceSettingsOutOfRange) {
  struct Bad {
    const char* name;
    uint8_t option, type;
    float period;
  };
  // TimePeriod counts under Type 1, which the first three rows set. The last row keeps Type 0, so
  // its zero period is not what makes it invalid.
  for (const Bad bad : {Bad{"TimePeriod 1.5", 0, 1, 1.5f}, Bad{"TimePeriod 3 with 2 s segments", 1, 1, 3.0f},
                        Bad{"TimePeriod 301", 0, 1, 301.0f}, Bad{"Option 2", 2, 0, 0.0f}}) {
    Channel coherence(47);
    coherence.settings.Option = bad.option;
    coherence.settings.Type = bad.type;
    coherence.settings.TimePeriod = bad.period;
    coherence.Run(std::vector<float>(16, 1.0f), std::vector<float>(16, 1.0f), 64);
    EXPECT_EQ(coherence.result(), 3) << bad.name;
  }
}

}  // namespace
}  // namespace vcl_test
