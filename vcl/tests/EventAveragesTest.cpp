/*
 * Tests averages of signal epochs cut around events, whether the events arrive as times (algorithm
 * 54), as protocol records (71) or as step starts (59), along with the comparator that produces
 * event times (56) and a trial counter (85). The signal is mostly a ramp whose samples equal their
 * own index, so an output value tells directly which sample it came from. An average starts with a
 * time stamp, followed by the epoch's samples. Result 0 marks a call that delivered an average.
 */
#include "ChannelHarness.h"

#include "vcl/GeneratorRecord.h"

#include <cstring>

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

// Feeds a ramp (each sample its own index) in blocks of 16 at 256 per
// second, input 2 carrying the latest event time that has occurred; keeps
// every output.
struct AverageRun {
  // By default each completed epoch gives an average, with 0.1 s before and 0.5 s after the event.
  // `configure` runs before the length is computed, because the length depends on the settings.
  explicit AverageRun(std::function<void(S&)> configure) : channel(54) {
    channel.settings.Coefficient1 = 0.1f;
    channel.settings.Coefficient2 = 0.5f;
    channel.settings.Option = 1;
    channel.settings.AveragingFactor = 1;
    if (configure) configure(channel.settings);
    length = size_t(GetRequiredBufferLength(54, &channel.settings, 256, 0));
  }
  void Feed(double seconds, const std::vector<float>& events) {
    // `sample` is a member, so a further Feed continues the signal where the last one stopped;
    // `seconds` is the end of the signal, not a duration.
    for (; sample < size_t(seconds * 256); sample += 16) {
      SetPrevTime(double(sample) / 256);
      std::vector<float> ramp, times;
      for (size_t n = sample; n < sample + 16; ++n) {
        ramp.push_back(float(n));
        float latest = N;
        // The last match wins, so the events must be given in ascending order. Before the first
        // one the input is N.
        for (float e : events)
          if (e * 256 <= float(n)) latest = e;
        times.push_back(latest);
      }
      const std::vector<float> out = channel.Run(ramp, times, length);
      if (channel.result() == 0) outputs.push_back(out);
    }
  }
  Channel channel;
  size_t length, sample = 0;
  std::vector<std::vector<float>> outputs;
};

// A protocol generator's record showing an A stimulus at `time`, with the
// flag it was planned with and the generator's finished flag now.
std::vector<float> StimulusRecord(float time, uint32_t plannedFinished, uint32_t finishedNow) {
  std::vector<float> r(60, 0.0f);
  // Flags and types are integers stored as raw bits in float slots; a plain assignment would
  // convert the value and change the bits. The times below are true floats.
  const auto put = [&r](vcl::GeneratorField f, uint32_t v) { std::memcpy(&r[f], &v, 4); };
  put(vcl::kProtocolType, 2);
  put(vcl::kRunState, 2);
  put(vcl::kFinished, finishedNow);
  put(vcl::kFinishedWhenPlanned, plannedFinished);
  r[vcl::kFirstStimulusTime] = time;
  r[vcl::kSecondStimulusTime] = time + 0.5f;
  r[vcl::kCycleEnd] = time + 1.0f;
  return r;
}

// The protocol event average ends with the last stimulus: a later one adds
// no epoch.
TEST(EventAveragesTest, ProtocolAverageEndsWithTheLastStimulus) {
  struct Row {
    const char* name;
    uint32_t plannedFinished, finishedNow;
    size_t averages;
  };
  // The flag planned with the stimulus decides, not the generator's present one: the first row has
  // finished by now but still counts the second stimulus.
  const Row rows[] = {
      {"finished while more stimuli come", 0, 1, 2},
      {"the last stimulus", 1, 1, 1},
      {"a protocol still running", 0, 0, 2},
  };
  SetChannelProcessingMode(0);
  for (const Row& row : rows) {
    Channel channel(71);
    channel.settings.Coefficient1 = 0.1f;
    channel.settings.Coefficient2 = 0.5f;
    channel.settings.Option = 1;
    channel.settings.AveragingFactor = 1;
    const size_t length = size_t(GetRequiredBufferLength(71, &channel.settings, 256, 0));
    size_t averages = 0;
    for (size_t sample = 0; sample < 5 * 256; sample += 16) {
      const double t = double(sample) / 256;
      SetPrevTime(t);
      SetCurrentTime(t + 16.0 / 256);
      // The switch at 2.5 s comes after the first epoch ends at 1.5 s. The later record has both
      // flags cleared, so the second row also shows that an ended average stays ended.
      const std::vector<float> record =
          t < 2.5 ? StimulusRecord(1.0f, row.plannedFinished, row.finishedNow) : StimulusRecord(3.0f, 0, 0);
      std::vector<float> ramp(16);
      for (size_t n = 0; n < 16; ++n) ramp[n] = float(sample + n);
      channel.Run(ramp, record, length);
      if (channel.result() == 0) ++averages;
    }
    EXPECT_EQ(averages, row.averages) << row.name;
  }
}

TEST(EventAveragesTest, EpochAroundAnEvent) {
  AverageRun run(nullptr);
  // 0.1 x 256 = 25.6 is cut to 25, and 0.5 x 256 = 128; with the time stamp that makes 154.
  ASSERT_EQ(run.length, 154u) << "25 pre-event and 128 post-event samples and the time";
  run.Feed(2.0, {1.0f});
  ASSERT_EQ(run.outputs.size(), 1u);
  const std::vector<float>& out = run.outputs[0];
  // The event is at sample 256 and the epoch covers 231 to 383. Its last sample falls in the block
  // that starts at 368, whose start time becomes the stamp.
  EXPECT_EQ(out[0], 368.0f / 256) << "the call that completed the epoch";
  for (size_t k = 0; k < 153; ++k) ASSERT_EQ(out[k + 1], float(256 - 25 + k)) << k;
}

TEST(EventAveragesTest, EventsBeyondReachAreSkippedAndLateOnesWait) {
  AverageRun run(nullptr);
  // 0.05 s: its pre-event part lies before the history.
  run.Feed(2.0, {0.05f, 1.2f});
  ASSERT_EQ(run.outputs.size(), 1u);
  // 1.2 x 256 = 307.2, so input 2 first shows the event at sample 308. The epoch is still placed
  // by the event's own time, cut to 307.
  EXPECT_EQ(run.outputs[0][1], float(307 - 25));
}

TEST(EventAveragesTest, AverageEveryTenEpochs) {
  AverageRun run([](S& s) {
    s.AveragingFactor = 10;
    s.Ripple = 1;  // each epoch less its pre-event mean
  });
  std::vector<float> events;
  for (int e = 1; e <= 21; ++e) events.push_back(float(e));
  run.Feed(22.0, events);
  // The twenty-first epoch begins a third average that never fills, so it gives no output.
  ASSERT_EQ(run.outputs.size(), 2u);
  EXPECT_NEAR(run.outputs[0][0], 10.5, 0.1) << "with the tenth epoch";
  EXPECT_NEAR(run.outputs[1][0], 20.5, 0.1) << "with the twentieth";
  // The ramp less the mean of its 25 pre-event samples: 13 at the event.
  EXPECT_FLOAT_EQ(run.outputs[0][26], 13.0f);
}

TEST(EventAveragesTest, WorkedExamples) {
  SetPrevTime(0.0);
  // With input 2 constant at 5, the comparator outputs the time at which its condition last became
  // true: 4, 6, 7, 3, 8 turns true at indices 1 and 4, giving 0.1 and 0.4, and the time is kept in
  // between.
  RunCases({
      {"average without an output rule", 54, [](S& s) { s.TimePeriod = 0; }, {1}, {N}, {kUntouched}, 3},
      {"epoch shorter than two samples", 54, [](S& s) { s.Coefficient1 = 0; s.Coefficient2 = 0; s.Option = 1; },
       {1}, {N}, {kUntouched}, 3},
      {"comparator turning true", 56, nullptr, {4, 6, 7, 3, 8}, {5}, {0, 0.1f, 0.1f, 0.1f, 0.4f}, 0, 10},
      {"comparator below, missing left untouched", 56, [](S& s) { s.Option = 1; }, {6, 4, N, 6, 3}, {5},
       {0, 0.1f, kUntouched, 0.1f, 0.4f}, 0, 10},
  });
}

TEST(EventAveragesTest, StepStartEpochsAverageOverSteps) {
  SetPrevTime(0.0);
  Channel average(59, 10);
  average.settings.Coefficient1 = 0;  // no pre-event part here
  average.settings.Coefficient2 = 0.5f;
  average.settings.Option = 1;
  average.settings.AveragingFactor = 2;
  const size_t length = size_t(GetRequiredBufferLength(59, &average.settings, 10, 0));
  ASSERT_EQ(length, 6u);
  // The epoch is five samples long, so the two nines after it must not enter the average. Result 2
  // shows that one epoch of the two required is not enough.
  average.Run({1, 2, 3, 4, 5, 9, 9}, {}, length);
  EXPECT_EQ(average.result(), 2);
  // Set by hand before each new epoch, because Run clears it after every call.
  average.state()->resetAll = 1;  // the next script step starts
  std::vector<float> out = average.Run({3, 4, 5, 6, 7}, {}, length);
  EXPECT_EQ(average.result(), 0);
  ExpectSamples(out, {0, 2, 3, 4, 5, 6}, "two epochs averaged");
  average.state()->resetAll = 1;
  average.Run({1, N, 1}, {}, length);
  EXPECT_EQ(average.result(), 2) << "a missing sample discards the epoch";
}

TEST(EventAveragesTest, TrialCounterReadsTheRecordsIntegers) {
  std::vector<float> record(15, 0.0f);
  // Above 2^31, so it must be read as unsigned. Floats near 3e9 are 256 apart, which is why the
  // sum 3000000007 also comes out as 3e9.
  const uint32_t a = 7, b = 3000000000u;  // beyond a float's exact integers only in its bits
  std::memcpy(&record[13], &a, 4);
  std::memcpy(&record[14], &b, 4);
  Channel counter(85);
  ExpectSamples(counter.Run(record, {}, 3), {7, 3e9f, 3e9f}, "A, B and their sum");
  counter.Run({0}, {}, 3);
  EXPECT_EQ(counter.result(), 2) << "no record";
}

}  // namespace
}  // namespace vcl_test
