// Filters and amplitude detectors through ProcessVirtualChannel. The notch
// responses were computed offline with SciPy (scipy.signal.butter with
// output='sos' and sosfreqz) and kept as literals; the FIR and IIR channels
// are checked against the kit's own designs applied offline to the usable
// samples, so block boundaries, missing and held samples are what is tested.
#include "ChannelHarness.h"
#include "IIRFilterCheck.h"
#include "signal/Analysis.h"
#include "vcl/TPrivateData3.h"

#include <cmath>
#include <numbers>

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

// Returns a function that writes the response type and cut-offs into a channel's settings and
// leaves the other fields alone, so Fir and Iir can apply it first and then add their own fields.
auto Cutoffs(uint8_t kind, float low, float high) {
  return [=](S& s) {
    s.Type = kind;
    s.LowCutoffFrequency = low;
    s.HighCutoffFrequency = high;
  };
}
auto Fir(uint8_t kind, float low, float high, int taps) {
  return [=](S& s) {
    Cutoffs(kind, low, high)(s);
    s.NumberOfFilterCoefficients = taps;
  };
}
auto Iir(uint8_t kind, float low, float high, uint8_t order) {
  return [=](S& s) {
    Cutoffs(kind, low, high)(s);
    s.Order = order;
    // The IIR channel takes up new settings on a call that finds this flag set. A cut-off stored
    // without it has no effect yet, as the redesign test below shows.
    s.SettingsChanged = 1;
  };
}
auto Period(float seconds) {
  return [seconds](S& s) { s.TimePeriod = seconds; };
}
auto TurningPoints() {
  return [](S& s) { s.Type = 1; };
}

const std::vector<float> kOnes(4, 1.0f);
// Expected output of a refused call: the buffer keeps the harness's fill value, so a channel that
// writes before it has checked its settings fails the case.
const std::vector<float> kNone(4, kUntouched);

// The damper moves 5 / (20 x 1) = 0.25 of the way to its input: from 10 towards 20 gives 12.5, and
// the held sample counts as 20 again, so 12.5 + 0.25 x 7.5 = 14.375. For turning points the fall
// to 1 confirms the swing from 0 to 2, hence 2; the later swing of 0.005 is too small and gives a
// held value. After the gap counting starts anew at 3, and the low at 0 is confirmed only by the
// 4, giving 3.
TEST(FiltersTest, WorkedExamples) {
  RunCases({
      {"FIR 600 Hz at 2048 per second is above the limit", 19, Fir(0, 600, 0, 31), kOnes, {}, kNone,
       3, 2048},
      {"FIR 10 Hz at 200 per second is above the limit", 19, Fir(0, 10, 0, 31), kOnes, {}, kNone,
       3, 200},
      {"FIR 40 Hz at 256 per second is accepted", 19, Fir(0, 40, 0, 31), {0}, {}, {0}},
      {"FIR without taps", 19, Fir(0, 10, 0, 0), kOnes, {}, kNone, 3},
      {"FIR taps beyond the state's 512", 19, Fir(0, 10, 0, 513), kOnes, {}, kNone, 3},
      {"FIR band without its high cut-off", 19, Fir(2, 10, 0, 31), kOnes, {}, kNone, 3},
      {"FIR of only missing samples", 19, Fir(0, 40, 0, 31), {N, N}, {}, {N, N}},
      {"IIR of only missing samples", 20, Iir(0, 40, 0, 4), {N, N}, {}, {N, N}},
      {"IIR without an order", 20, Iir(0, 40, 0, 0), kOnes, {}, kNone, 3},
      {"IIR at 2000 per second allows 512 Hz", 20, Iir(0, 500, 0, 2), {0}, {}, {0}, 0, 2000},
      {"damper with TimePeriod 0 passes through", 21, Period(0), {1, N, H, 7}, {}, {1, N, H, 7}},
      {"damper waits for a valid sample", 21, Period(1), {N, H}, {}, {N, N}, 2},
      {"damper steps 5 / (rate x TimePeriod)", 21, Period(1), {10, 20, N, H}, {}, {10, 12.5f, N, 14.375f}, 0, 20},
      {"magnitude from IIR: 10 Hz above the 8 Hz limit", 99, Iir(0, 10, 0, 2), kOnes, {}, kNone,
       2, 200},
      {"magnitude from IIR: 10 Hz within the 64 Hz limit", 99, Iir(0, 10, 0, 2), {0}, {}, {N}},
      {"magnitude from IIR without an order", 99, Iir(0, 10, 0, 0), kOnes, {}, kNone, 3},
      {"turning points 0, 2, 1, 1.005, 0", 40, TurningPoints(), {0, 2, 1, 1.005f, 0}, {}, {N, N, 2, 1, H}},
      {"turning points restart after a missing sample", 40, TurningPoints(), {0, 2, 1, N, 3, 0, 4}, {}, {N, N, 2, N, H, H, 3}},
  });
}

// A test signal with missing samples and held samples among the values.
std::vector<float> GappySignal(size_t n, double rate) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    x[i] = float(20.0 * std::sin(2 * std::numbers::pi * 5 * t) + 8.0 * std::sin(2 * std::numbers::pi * 45 * t));
    if (i % 37 == 5) x[i] = N;
    // Written second, so it wins where both patterns meet: sample 1226 is 33 x 37 + 5 and also 23
    // x 53 + 7, and ends up held, not missing.
    if (i % 53 == 7) x[i] = H;
  }
  return x;
}

// What the channel must produce: the usable samples (held ones as the last
// valid value) filtered in one go, missing positions as no-data.
template <class FilterRun>
std::vector<float> OfflineFiltered(const std::vector<float>& x, FilterRun filter) {
  std::vector<double> usable;
  // A held sample ahead of the first valid one is filtered as 0.
  double held = 0.0;
  for (float v : x) {
    if (vcl::IsMissing(v)) continue;
    if (vcl::IsValid(v)) held = v;
    // The input 3, N, H, 4 becomes 3, 3, 4: a missing sample takes up no step of the filter, while
    // a held one does.
    usable.push_back(held);
  }
  const std::vector<double> y = filter(usable);
  std::vector<float> out;
  size_t next = 0;
  // The index moves on usable samples only, which puts the filtered values back at their own
  // positions. The filter run must therefore return a value for each sample it was given.
  for (float v : x) out.push_back(vcl::IsMissing(v) ? N : float(y[next++]));
  return out;
}

std::vector<float> RunInBlocks(Channel& channel, const std::vector<float>& x) {
  std::vector<float> out;
  // The sizes add up to 105 and repeat, so block ends fall at changing distances from the gaps and
  // held samples, and one block is a single sample long.
  const size_t sizes[] = {16, 3, 29, 16, 1, 40};
  for (size_t start = 0, b = 0; start < x.size(); ++b) {
    // The last block is cut to what is left: of 700 samples, 695 are used up when the 40 comes
    // round, so it takes 5.
    const size_t end = std::min(x.size(), start + sizes[b % 6]);
    const std::vector<float> block = channel.Run({x.begin() + long(start), x.begin() + long(end)});
    // A fatal assertion cannot stand in a function that returns a value, so a failing block is
    // reported and the run goes on.
    EXPECT_EQ(channel.result(), 0) << "block at " << start;
    out.insert(out.end(), block.begin(), block.end());
    start = end;
  }
  return out;
}

TEST(FiltersTest, FirMatchesTheDesignAppliedOffline) {
  const double rate = 256;
  const std::vector<float> x = GappySignal(3000, rate);  // beyond the 2048-sample history
  Channel fir(19);
  Fir(2, 3, 12, 101)(fir.settings);
  fir.settings.Option = 2;  // Blackman
  const std::vector<float> expected = OfflineFiltered(x, [&](const std::vector<double>& in) {
    // The full convolution of n samples with 101 taps has n + 100 values, and the output buffer
    // must hold them all.
    std::vector<double> h(101), y(in.size() + h.size() - 1);
    // The channel's Option 2 and the window argument 5 have to select the same window, or the
    // outputs differ for a reason unrelated to blocks and gaps.
    EXPECT_EQ(Wind_BPF(rate, 3, 12, 101, h.data(), 5), 0);
    Convolve(in.data(), ptrdiff_t(in.size()), h.data(), ptrdiff_t(h.size()), y.data());
    // Drops the 100 values of the tail, leaving one per input sample, formed from that sample and
    // the ones before it.
    y.resize(in.size());
    return y;
  });
  ExpectSamples(RunInBlocks(fir, x), expected, "FIR band-pass");
}

std::vector<double> IirOffline(const std::vector<double>& in, int kind, int order, double rate, double low) {
  FilterHandle filter(AllocIIRFilterPtr(kind, order));
  EXPECT_EQ(Ch_CascadeCoef(rate, low, 0, 0.5, filter.get()), 0);
  std::vector<double> y(in.size());
  IIRCascadeFiltering(in.data(), ptrdiff_t(in.size()), filter.get(), y.data());
  return y;
}

// A settings change mid-session may bring another response type or order:
// from that call on the channel filters as a new one with those settings.
TEST(FiltersTest, IirTakesANewTypeAndOrderMidSession) {
  struct Row {
    const char* name;
    std::function<void(S&)> before, after;
  };
  const Row rows[] = {
      {"low-pass order 2 to band-pass order 4", Iir(0, 10, 0, 2), Iir(2, 5, 20, 4)},
      {"low-pass order 6 to high-pass order 3", Iir(0, 10, 0, 6), Iir(1, 20, 0, 3)},
  };
  const std::vector<float> x = GappySignal(64, 256);
  for (const Row& row : rows) {
    Channel changed(20), fresh(20);
    row.before(changed.settings);
    changed.Run(Block(x, 0, 32));
    row.after(changed.settings);
    row.after(fresh.settings);
    // The fresh channel sees only this block, so equal outputs mean that nothing of the old
    // sections or their history is left in the changed one.
    const std::vector<float> out = changed.Run(Block(x, 1, 32));
    EXPECT_EQ(changed.result(), 0) << row.name;
    ExpectSamples(out, fresh.Run(Block(x, 1, 32)), row.name);
  }
}

TEST(FiltersTest, IirMatchesTheDesignAppliedOffline) {
  const std::vector<float> x = GappySignal(700, 256);
  Channel iir(20);
  Iir(0, 10, 0, 5)(iir.settings);
  iir.settings.Option = 1;  // Chebyshev
  iir.settings.Ripple = 0.5f;
  const auto expected = OfflineFiltered(x, [](const auto& in) { return IirOffline(in, LOWPASS, 5, 256, 10); });
  const std::vector<float> out = RunInBlocks(iir, x);
  for (size_t i = 0; i < x.size(); ++i)
    if (expected[i] != N) {
      EXPECT_NEAR(out[i], expected[i], 1e-3) << i;
    }
}

// Three calls get the same block. The first designs at 10 Hz and uses up the flag, the second must
// carry on with that design although 30 Hz is already stored, and the third, flagged again, must
// design at 30 Hz and start without history.
TEST(FiltersTest, IirIsRedesignedOnlyOnTheCallAfterItsSettingsChange) {
  const std::vector<float> block = GappySignal(64, 256);
  std::vector<double> plain(block.size());
  for (size_t i = 0; i < block.size(); ++i) plain[i] = vcl::IsValid(block[i]) ? block[i] : 0;
  Channel iir(20);
  Iir(0, 10, 0, 5)(iir.settings);
  iir.settings.Option = 1;
  iir.settings.Ripple = 0.5f;
  const std::vector<float> first = iir.Run(block);
  iir.settings.LowCutoffFrequency = 30;  // stored without the flag: not yet
  const std::vector<float> second = iir.Run(block);
  iir.settings.SettingsChanged = 1;
  const std::vector<float> third = iir.Run(block);

  std::vector<double> twice(plain);
  twice.insert(twice.end(), plain.begin(), plain.end());
  // Filters the usable samples twice in a row and keeps the second half, which is what a filter
  // still holding its history from the first call gives.
  const auto unchanged = OfflineFiltered(std::vector<float>(block.begin(), block.end()), [&](const auto& in) {
    std::vector<double> both(in);
    both.insert(both.end(), in.begin(), in.end());
    const std::vector<double> y = IirOffline(both, LOWPASS, 5, 256, 10);
    return std::vector<double>(y.begin() + long(in.size()), y.end());
  });
  const auto redesigned =
      OfflineFiltered(block, [](const auto& in) { return IirOffline(in, LOWPASS, 5, 256, 30); });
  for (size_t i = 0; i < block.size(); ++i) {
    if (unchanged[i] == N) continue;
    EXPECT_NEAR(second[i], unchanged[i], 1e-3) << "continued with the old design at " << i;
    EXPECT_NEAR(third[i], redesigned[i], 1e-3) << "redesigned and reset at " << i;
  }
  // Sample 20 is a plain value and both calls start without history, so a difference here can only
  // come from the new cut-off.
  EXPECT_NE(first[20], third[20]);
}

// The two lists are read by the same index and must have equal length; the response is the
// magnitude at the frequency in the same place.
struct NotchCase {
  uint8_t option;
  uint32_t rate;
  int order;
  std::vector<double> frequencies;
  std::vector<double> response;
};

TEST(FiltersTest, NotchIsAButterworthBandStopAroundTheMainsFrequency) {
  const NotchCase cases[] = {
      {0, 256, 15, {10, 40, 47, 49, 50, 51, 53, 60, 100},
       {0.9999999999999989, 0.9999999999999977, 0.9999979809200201, 2.4737168949232026e-05, 0, 3.674957984060595e-05,
        0.9999968613326327, 1.0, 1.0}},
      {1, 2048, 4, {10, 50, 57, 59, 60, 61, 63, 70, 300},
       {1.0, 0.9999993811046183, 0.9830488859091123, 0.05635815560579045, 7.372633247106059e-08, 0.0686397025723796,
        0.9790056183424581, 0.9999977581214332, 1.0}},
  };
  for (const NotchCase& c : cases) {
    // The option is process-wide, not a channel setting, so it is set before the channel runs and
    // put back to 0 at the end for later tests.
    SetNotchFilterOption(c.option);
    Channel notch(22, c.rate);
    // The filter can be inspected only after a call has created the state; the sample values do
    // not matter.
    notch.Run({1, 2, N, H});
    ASSERT_EQ(notch.result(), 0);
    const auto* state = dynamic_cast<TPrivateData3*>(notch.state());
    ASSERT_TRUE(state && state->filter);
    EXPECT_EQ(state->filter->Order(), c.order);
    EXPECT_EQ(state->filter->Kind(), BANDSTOP);
    for (size_t k = 0; k < c.frequencies.size(); ++k)
      EXPECT_NEAR(CascadeMagnitude(*state->filter, c.frequencies[k], c.rate), c.response[k], 1e-4)
          << "option " << int(c.option) << " at " << c.frequencies[k] << " Hz";
  }
  SetNotchFilterOption(0);
}

// With 40 samples per cycle the phase of 0.3 lies 1.9 samples after a zero, so no sample falls
// exactly on a crossing.
std::vector<float> Sine(size_t n, double cyclesPerSample, double amplitude, double offset, double phase = 0.3) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i)
    x[i] = float(offset + amplitude * std::sin(2 * std::numbers::pi * cyclesPerSample * double(i) + phase));
  return x;
}

// Values formed at crossings, in order, without the held positions.
std::vector<float> Formed(const std::vector<float>& out) {
  std::vector<float> values;
  for (float v : out)
    if (v != H && v != N) values.push_back(v);
  return values;
}

TEST(FiltersTest, DetectorsMeasureTheSizeOfASine) {
  Channel magnitude(41);
  const std::vector<float> halfWaves = Formed(magnitude.Run(Sine(400, 1.0 / 40, 2, 0)));
  // 400 samples hold 10 cycles and so about 20 crossings; 15 leaves room for the start.
  ASSERT_GE(halfWaves.size(), 15u);
  // The first value is left out because the input begins inside a half wave. A crest is missed by
  // half a sample at most, so the sampled peak is at least 2 x cos(pi / 40) = 1.994.
  for (size_t i = 1; i < halfWaves.size(); ++i) EXPECT_NEAR(halfWaves[i], 2.0f, 0.01f) << "crossing " << i;

  Channel peakToPeak(40);
  // The offset of 1 moves the sine to between -1 and 3; the swing must still be 4.
  const std::vector<float> swings = Formed(peakToPeak.Run(Sine(400, 1.0 / 40, 2, 1)));
  ASSERT_GE(swings.size(), 15u);
  for (float swing : swings) EXPECT_NEAR(swing, 4.0f, 0.02f);

  // A 10 Hz band-pass of a 10 Hz sine of amplitude 2 settles at 2.
  Channel fromIir(99);
  Iir(2, 8, 12, 2)(fromIir.settings);
  const std::vector<float> filtered = Formed(fromIir.Run(Sine(2560, 10.0 / 256, 2, 0)));
  ASSERT_GE(filtered.size(), 150u);
  // Only the last value is checked, since the earlier ones include the filter's settling.
  EXPECT_NEAR(filtered.back(), 2.0f, 0.05f);
}

}  // namespace
}  // namespace vcl_test
