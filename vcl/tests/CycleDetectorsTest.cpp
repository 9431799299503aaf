#include "ChannelHarness.h"
#include "vcl/TPrivateData5.h"

#include <algorithm>
#include <cmath>

namespace vcl_test {
namespace {

// A triangle wave rising for `half` samples from 0, then falling as long.
std::vector<float> Triangle(int half, int periods) {
  std::vector<float> x;
  for (int n = 0; n < 2 * half * periods; ++n) x.push_back(float(n % (2 * half) <= half ? n % (2 * half) : 2 * half - n % (2 * half)));
  return x;
}

// Positions and values that are not markers.
std::vector<std::pair<size_t, float>> Values(const std::vector<float>& out) {
  std::vector<std::pair<size_t, float>> values;
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != N && out[i] != H) values.emplace_back(i, out[i]);
  return values;
}

TEST(CycleDetectorsTest, PeakTroughConfirmsAfterTheLockout) {
  SetPrevTime(0.0);
  struct Example {
    const char* name;
    uint32_t algorithm, rate;
    int half;
    float timePeriod;
    size_t secondConfirmation;
    float value;
  };
  // 37 at 24 per second: a = 8, the ninth falling sample confirms the peak;
  // 90 with 15 cycles per minute at 100 per second: a = 80.
  for (const Example& e : {Example{"37", 37, 24, 12, 0.0f, 36 + 9, 1000.0f},
                           Example{"90", 90, 100, 100, 15.0f, 300 + 81, 2000.0f},
                           Example{"38", 38, 24, 12, 0.0f, 36 + 9, 12.0f}}) {
    Channel channel(e.algorithm, e.rate);
    channel.settings.TimePeriod = e.timePeriod;
    const std::vector<float> out = channel.Run(Triangle(e.half, 3));
    const auto values = Values(out);
    ASSERT_GE(values.size(), 1u) << e.name;
    EXPECT_EQ(values[0].first, e.secondConfirmation) << e.name;
    EXPECT_NEAR(values[0].second, e.value, 1e-3) << e.name;
    for (size_t i = 0; i < e.secondConfirmation; ++i) ASSERT_EQ(out[i], N) << e.name << " at " << i;
    EXPECT_EQ(out[e.secondConfirmation + 1], H) << e.name;
    EXPECT_EQ(channel.result(), 0) << e.name;
  }
}

TEST(CycleDetectorsTest, PeakTroughRestartsAfterMissingSamples) {
  Channel channel(37, 24);
  channel.Run(Triangle(12, 3));
  std::vector<float> gap(5, N);
  ExpectSamples(channel.Run(gap), gap, "missing samples give no data");
  const auto values = Values(channel.Run(Triangle(12, 2)));
  ASSERT_EQ(values.size(), 1u) << "the first peak after the gap gives nothing";
}

// Unit spikes whose tops lie at the given positions.
std::vector<float> Spikes(const std::vector<int>& tops, size_t length) {
  std::vector<float> x(length, 0.0f);
  for (int top : tops)
    for (int k = -3; k <= 3; ++k) x[size_t(top + k)] = 1.0f - float(std::abs(k)) / 3.0f;
  return x;
}

TEST(CycleDetectorsTest, RWavesCountOnlyWithinTheSpacing) {
  SetPrevTime(0.0);
  struct Example {
    int spacing;
    bool counted;
  };
  // At 256 per second with 300 and 2000 ms the spacing must lie in 77..511.
  for (const Example& e : {Example{76, false}, Example{77, true}, Example{511, true}, Example{512, false}}) {
    Channel channel(55);
    channel.settings.Coefficient1 = 300;
    channel.settings.Coefficient2 = 2000;
    const int first = 300, second = first + e.spacing, third = second + 100;
    const std::vector<float> out = channel.Run(Spikes({first, second}, size_t(second + 60)));
    EXPECT_EQ(out.back(), float((e.counted ? second : first) / 256.0)) << e.spacing;
    EXPECT_EQ(out[size_t(first - 1)], 0.0f) << "no event yet";
    // A wave too far from its predecessor still dates the next one; one too
    // close does not.
    const std::vector<float> next = channel.Run(Spikes({third - int(out.size())}, 200));
    const bool thirdCounted = e.spacing != 76 || third - first < 512;
    EXPECT_EQ(next.back(), float((thirdCounted ? third : second) / 256.0)) << e.spacing;
  }
}

// A held sample repeats the last valid one: it is no steep edge, and the
// last wave stays the event.
TEST(CycleDetectorsTest, RWaveHeldSampleIsNoWave) {
  SetPrevTime(0.0);
  Channel channel(55);
  channel.settings.Coefficient1 = 300;
  channel.settings.Coefficient2 = 2000;
  std::vector<float> x = Spikes({100, 300}, 700);
  x[500] = H;
  const std::vector<float> out = channel.Run(x);
  EXPECT_EQ(out.back(), float(300 / 256.0));
}

// The session jumps to 100 s while the channel's sample counter stands at
// 256: an upward wave keeps the time of its peak's sample, a downward one
// takes the time of the call's position that confirms it.
TEST(CycleDetectorsTest, RWaveEventTimes) {
  struct Row {
    const char* name;
    float sign;
    std::function<double(size_t confirmed)> time;
  };
  const Row rows[] = {
      {"upward", 1.0f, [](size_t) { return (256.0 + 44.0) / 256.0; }},
      {"downward", -1.0f, [](size_t confirmed) { return double(confirmed) / 256.0 + 100.0; }},
  };
  for (const Row& row : rows) {
    Channel channel(55);
    channel.settings.Coefficient1 = 300;
    channel.settings.Coefficient2 = 2000;
    SetPrevTime(0.0);
    channel.Run(std::vector<float>(256, 0.0f));
    SetPrevTime(100.0);
    std::vector<float> x = Spikes({44}, 200);
    for (float& v : x) v *= row.sign;
    const std::vector<float> out = channel.Run(x);
    const auto event = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
    ASSERT_NE(event, out.end()) << row.name;
    const size_t confirmed = size_t(event - out.begin());
    EXPECT_FLOAT_EQ(*event, float(row.time(confirmed))) << row.name << " confirmed at " << confirmed;
    EXPECT_FLOAT_EQ(out.back(), *event) << row.name;
  }
}

TEST(CycleDetectorsTest, PulseTransitTimeWithinTwoSeconds) {
  Channel channel(58);
  ASSERT_EQ(CreatePrivateData(58, nullptr, channel.stateSlot()), 0);
  // The host copies the R wave's last event sample into the last event
  // sample and the pulse's into the sample count.
  TPrivateData* state = channel.state();
  ASSERT_NE(dynamic_cast<TPrivateData5*>(state), nullptr);
  state->lastEventSample = 100;
  channel.Run(std::vector<float>(16, 1.0f), std::vector<float>(16, 1.0f));
  EXPECT_EQ(channel.result(), 2);
  state->sampleCount = 164;
  ExpectSamples(channel.Run({1, 1, 1}, {1, 1, 1}), {H, H, 250}, "250 ms after the R wave");
  state->lastEventSample = 1000;
  state->sampleCount = 1000 + 640;
  ExpectSamples(channel.Run({1, 1}, {1, 1}), {H, H}, "a pulse 2.5 s later is not this beat's");
  ExpectSamples(channel.Run({1, N}, {1, 1}), {H, N}, "a missing sample");
}

TEST(CycleDetectorsTest, RespirationFromIntervalsLearnsThenHalves) {
  const std::vector<float> breath = {800, 850, 900, 950, 900, 850};
  std::vector<float> series;
  for (int b = 0; b < 7; ++b) series.insert(series.end(), breath.begin(), breath.end());
  series.insert(series.end(), 5, 800.0f);  // one breath of 11 samples
  series.insert(series.end(), breath.begin(), breath.end());
  series.insert(series.end(), {800, H, N});
  Channel channel(112, 10);
  const std::vector<float> out = channel.Run(series);
  std::vector<float> periods;
  for (const auto& [i, v] : Values(out)) periods.push_back(v);
  // Five learning periods of 600 ms as they come, then 1100 ms halved.
  EXPECT_EQ(periods, (std::vector<float>{600, 600, 600, 600, 600, 600, 550}));
  EXPECT_EQ(out[out.size() - 2], H);
  EXPECT_EQ(out.back(), N);
}

// After five learning breaths of 600 ms (limits 420 and 810 ms) at 10
// intervals per second, the periods the breaths that follow give.
TEST(CycleDetectorsTest, RespirationFromIntervalsJudgesBreathsAgainstTheLearnedOnes) {
  const std::vector<float> breath = {800, 850, 900, 950, 900, 850};  // maximum at its fourth value
  const std::vector<float> shortBreath = {900, 950, 900, 850};      // maximum 400 ms after the last
  const std::vector<float> pause(11, 800.0f);
  struct Row {
    const char* name;
    std::vector<std::vector<float>> tail;
    std::vector<float> periods;
  };
  const Row rows[] = {
      {"a breath within the limits", {breath}, {600}},
      {"a short breath leaves the last maximum to date the next", {shortBreath, breath}, {500}},
      {"two short breaths make one", {shortBreath, shortBreath, breath}, {800, 600}},
      {"a long breath whose half is too long still dates the next", {pause, breath, breath}, {600}},
  };
  for (const Row& row : rows) {
    std::vector<float> series;
    for (int b = 0; b < 6; ++b) series.insert(series.end(), breath.begin(), breath.end());
    for (const std::vector<float>& part : row.tail) series.insert(series.end(), part.begin(), part.end());
    Channel channel(112, 10);
    std::vector<float> periods;
    for (const auto& [i, v] : Values(channel.Run(series))) periods.push_back(v);
    ASSERT_GE(periods.size(), 5u) << row.name;
    EXPECT_EQ(std::vector<float>(periods.begin() + 5, periods.end()), row.periods) << row.name;
  }
}

}  // namespace
}  // namespace vcl_test

namespace vcl_test {
namespace {

// Breath peaks every 4 s (2 s into each) at 10 per second; within each breath five beats
// from 750 to 1000 ms, 80 to 60 beats per minute.
TEST(CycleDetectorsTest, HeartRateSwingWithinEachBreath) {
  SetPrevTime(0.0);
  const float intervals[] = {1000, 900, 750, 800, 950};
  Channel range(49, 10);
  float start[2] = {0, 1};
  ASSERT_EQ(CreatePrivateData(49, start, range.stateSlot()), 0);
  std::vector<float> out;
  for (int n = 0; n < 160; ++n) {
    const bool beat = n % 8 == 4;
    if (beat) range.state()->lastEventSample = n;  // as the host copies it
    const float breathing = float(n % 40 <= 20 ? n % 40 : 40 - n % 40);
    out.push_back(range.Run({breathing}, {beat ? intervals[(n / 8) % 5] : H})[0]);
  }
  std::vector<std::pair<size_t, float>> swings = Values(out);
  ASSERT_EQ(swings.size(), 3u) << "from the second breath peak on";
  for (const auto& [position, swing] : swings) {
    EXPECT_EQ(position % 40, 24u) << "the fourth sample below the peak confirms it";
    EXPECT_NEAR(swing, 20.0f, 1e-4);
  }
  EXPECT_EQ(range.result(), 0);
}


// A heart-rate range reset by the host at a breath peak starts over from
// the samples it then gets, as one created there does: the fall after the
// peak is no new breath.
TEST(CycleDetectorsTest, HeartRateRangeResetAtABreathPeakStartsLikeANewOne) {
  SetPrevTime(0.0);
  const auto breathing = [](int n) { return float(n % 40 <= 20 ? n % 40 : 40 - n % 40); };
  const auto interval = [](int n) { return n % 8 == 4 ? float(700 + 10 * (n % 5)) : H; };
  Channel reset(49, 10), created(49, 10);
  float first[2] = {breathing(0), breathing(1)};
  ASSERT_EQ(CreatePrivateData(49, first, reset.stateSlot()), 0);
  for (int n = 0; n < 100; ++n) {
    if (n % 8 == 4) reset.state()->lastEventSample = n;
    reset.Run({breathing(n)}, {interval(n)});
  }
  reset.state()->resetRequest = 1;
  float atPeak[2] = {breathing(100), breathing(101)};
  ASSERT_EQ(CreatePrivateData(49, atPeak, created.stateSlot()), 0);
  for (int n = 100; n < 260; ++n) {
    for (Channel* c : {&reset, &created})
      if (n % 8 == 4) c->state()->lastEventSample = n;
    const float a = reset.Run({breathing(n)}, {interval(n)})[0];
    const float b = created.Run({breathing(n)}, {interval(n)})[0];
    ASSERT_EQ(a, b) << "at " << n;
  }
}
}  // namespace
}  // namespace vcl_test
