/*
 * Feeds two channels a synthetic signal with a step inside each of two trials and checks what they
 * report during, at the end of and between the trials. Trial builds the generator record that
 * tells a channel when its trial runs, RunTrials advances the clock and collects the output block
 * by block, and Configure sets the window and baseline the tests share. Since all outputs are
 * joined, a test finds a moment t at index t * 256.
 */
#include "ChannelHarness.h"

#include "vcl/GeneratorRecord.h"

#include <cstring>

namespace vcl_test {
namespace {

// A generator record of pairs whose trial runs from `first` to `second`.
std::vector<float> Trial(float first, float second, uint32_t kind = 0, uint32_t type = 3) {
  std::vector<float> r(60, 0.0f);
  // The integer fields are stored as raw bits in float slots, so they are copied bytewise; a plain
  // assignment would convert the number and change the bits.
  const auto put = [&r](vcl::GeneratorField f, uint32_t v) { std::memcpy(&r[f], &v, 4); };
  put(vcl::kProtocolType, type);
  put(vcl::kRunState, 2);
  put(vcl::kCurrentKind, kind);
  r[vcl::kFirstStimulusTime] = first;
  r[vcl::kSecondStimulusTime] = second;
  return r;
}

// 9 s at 256 per second in blocks of 16: 10 outside the trials, 15 and
// 10 + step inside them (trials at 3 to 4 s and 6 to 7 s); every output kept.
std::vector<float> RunTrials(Channel& channel, float secondStep, bool gapInSecondTrial = false) {
  SetProcessingPollRate(16);
  std::vector<float> all;
  for (int block = 0; block < 9 * 16; ++block) {
    const double start = block / 16.0;
    // Both clock ends must move with each block before Run, since the record gives the trial in
    // absolute seconds.
    SetPrevTime(start);
    SetCurrentTime(start + 1.0 / 16);
    std::vector<float> x(16);
    for (int i = 0; i < 16; ++i) {
      const double t = start + i / 256.0;
      // Both ends are inclusive, so the sample exactly at 4 s (index 1024) still carries the step
      // and index 1025 is the first one past the trial.
      x[size_t(i)] = t >= 3.0 && t <= 4.0 ? 15.0f : t >= 6.0 && t <= 7.0 ? 10.0f + secondStep : 10.0f;
    }
    if (gapInSecondTrial && block == 6 * 16 + 4) x[3] = N;
    // The record switches at 5 s, between the trials, so the second trial is announced a second
    // before its first stimulus.
    const std::vector<float> record = start < 5.0 ? Trial(3.0f, 4.0f) : Trial(6.0f, 7.0f);
    const std::vector<float> out = channel.Run(x, record);
    all.insert(all.end(), out.begin(), out.end());
  }
  return all;
}

void Configure(TVirtChannelSettings& s) {
  s.TimePeriod = 0.25f;  // a 64-sample moving average
  s.AveragingFactor = 1; // against the second before the trial, which starts half a second early
}

TEST(SlowPotentialsTest, AtTheTrialEndOneValuePerTrial) {
  Channel channel(97);
  Configure(channel.settings);
  channel.settings.Order = 1;
  const std::vector<float> out = RunTrials(channel, 2.0f, true);
  std::vector<size_t> values;
  for (size_t n = 0; n < out.size(); ++n)
    if (out[n] != N && out[n] != H) values.push_back(n);
  ASSERT_EQ(values.size(), 1u) << "the second trial's gap gives no value";
  EXPECT_EQ(values[0], 4u * 256 + 1) << "the first position past the second stimulus";
  EXPECT_FLOAT_EQ(out[values[0]], 5.0f);
  EXPECT_EQ(out[7 * 256 + 1], N) << "a missing sample spoils the trial";
  EXPECT_EQ(out[5 * 256], H) << "between trials, after a first result";
  EXPECT_EQ(out[100], N) << "before any result";
}

TEST(SlowPotentialsTest, DuringTheTrialTheMovingAverage) {
  Channel channel(97);
  Configure(channel.settings);
  const std::vector<float> out = RunTrials(channel, 2.0f);
  EXPECT_EQ(out[2 * 256], 0.0f) << "outside trials";
  EXPECT_FLOAT_EQ(out[3 * 256 + 200], 5.0f);
  EXPECT_FLOAT_EQ(out[6 * 256 + 200], 2.0f);
  // At offset 31 the 64-sample window holds 32 samples of 15 and 32 of 10; their mean of 12.5 less
  // the baseline of 10 is 2.5.
  EXPECT_FLOAT_EQ(out[3 * 256 + 31], 2.5f) << "half the window past the step";
}

// The first trial's change of 5 reaches the threshold of 3 and gives 1; the second's change of 2
// does not and gives -1. Each result lasts 16 samples, 1025 to 1040 for the first, so it runs over
// into the next call's block.
TEST(SlowPotentialsTest, ResultOfEachTrialAgainstTheThreshold) {
  Channel channel(98);
  Configure(channel.settings);
  channel.settings.LowCutoffFrequency = 3.0f;
  const std::vector<float> out = RunTrials(channel, 2.0f);
  const size_t firstEnd = 4 * 256 + 1, secondEnd = 7 * 256 + 1;
  for (size_t n = 0; n < out.size(); ++n) {
    float expected = 0.0f;
    if (n >= firstEnd && n < firstEnd + 16) expected = 1.0f;
    if (n >= secondEnd && n < secondEnd + 16) expected = -1.0f;
    ASSERT_EQ(out[n], expected) << n;
  }
}

TEST(SlowPotentialsTest, WorkedExamples) {
  // The clock is set outside the channel, so it is put back to 0 here in case an earlier run left
  // it later.
  SetPrevTime(0.0);
  RunCases({
      {"single stimuli have no trials", 97, [](TVirtChannelSettings& s) { s.TimePeriod = 1; }, {1}, Trial(1, 2, 0, 2),
       {kUntouched}, 3},
      {"no window and no mean", 98, nullptr, {1}, Trial(1, 2), {kUntouched}, 3},
      {"no result yet", 97, [](TVirtChannelSettings& s) { s.TimePeriod = 1; s.Order = 1; }, {1}, Trial(1, 2),
       {N}, 2},
  });
}

}  // namespace
}  // namespace vcl_test
