#include "ChannelHarness.h"

#include "vcl/GeneratorRecord.h"

#include <cstring>

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

// A protocol generator's record as its readers get it on input 2.
// `finished` is the flag the shown stimulus was planned with, `finishedNow`
// the generator's flag at the time (the last stimulus carries both).
std::vector<float> Record(uint32_t type, uint32_t kind, float first, float second, uint32_t finished = 0,
                          uint32_t finishedNow = 0) {
  std::vector<float> r(60, 0.0f);
  const auto put = [&r](vcl::GeneratorField f, uint32_t v) { std::memcpy(&r[f], &v, 4); };
  put(vcl::kProtocolType, type);
  put(vcl::kRunState, 2);
  put(vcl::kCurrentKind, kind);
  put(vcl::kNextKind, kind);
  put(vcl::kFinished, finished | finishedNow);
  put(vcl::kFinishedWhenPlanned, finished);
  r[vcl::kFirstStimulusTime] = first;
  r[vcl::kSecondStimulusTime] = second;
  r[vcl::kCycleEnd] = second + 1.0f;
  return r;
}

// Runs a reaction channel one 16-sample block per call at 256 per second,
// the response (input 1) and the record given per block.
struct ReactionRun {
  explicit ReactionRun(uint32_t algorithm) : channel(algorithm) {
    channel.settings.TimePeriod = 1.0f;
    channel.settings.Coefficient1 = 0.1f;
    channel.settings.Coefficient2 = 0.0f;
    SetChannelProcessingMode(0);
  }
  std::vector<float> Block(double start, float response, const std::vector<float>& record, size_t outputs = 16) {
    SetPrevTime(start);
    SetCurrentTime(start + 16.0 / 256);
    return channel.Run(std::vector<float>(16, response), record, outputs);
  }
  Channel channel;
};

TEST(ReactionsTest, ResponseTimeCountsTheFirstResponseInTheWindow) {
  ReactionRun run(72);
  const std::vector<float> stimulus = Record(2, 0, 0.5f, 1.0f);
  std::vector<float> out = run.Block(0.0, N, {});
  EXPECT_EQ(run.channel.result(), 2) << "no record";
  out = run.Block(1.0, 1.05f, stimulus);
  EXPECT_EQ(run.channel.result(), 0);
  ExpectSamples(out, std::vector<float>(16, N), "0.05 s is below the shortest latency");
  out = run.Block(1.25, 1.3f, stimulus);
  EXPECT_NEAR(out[0], 0.3f, 1e-6f);
  EXPECT_EQ(out[1], H) << "one response per stimulus";
  out = run.Block(1.5, 1.55f, stimulus);
  ExpectSamples(out, std::vector<float>(16, H), "a second response to the same stimulus");
  const std::vector<float> last = Record(2, 0, 0.5f, 1.0f, 1);
  out = run.Block(2.5, 2.6f, last);
  ExpectSamples(out, std::vector<float>(16, H), "the final stimulus timed out");
}

// The response time ends once the last stimulus's window has passed: a
// later stimulus's response shows only while it has not ended.
TEST(ReactionsTest, ResponseTimeEndsAfterTheLastStimulus) {
  struct Row {
    const char* name;
    uint32_t plannedFinished, finishedNow;
    float later;
  };
  const Row rows[] = {
      {"finished while more stimuli come", 0, 1, 0.3f},
      {"the last stimulus", 1, 1, H},
      {"a protocol still running", 0, 0, 0.3f},
  };
  for (const Row& row : rows) {
    ReactionRun run(72);
    run.Block(1.25, 1.3f, Record(2, 0, 0.5f, 1.0f, row.plannedFinished, row.finishedNow));
    run.Block(2.5, 1.3f, Record(2, 0, 0.5f, 1.0f, row.plannedFinished, row.finishedNow));
    const std::vector<float> out = run.Block(3.25, 3.3f, Record(2, 0, 2.5f, 3.0f));
    EXPECT_NEAR(out[0], row.later, 1e-6f) << row.name;
  }
}

TEST(ReactionsTest, ResponseTimeIgnoresTheOtherKind) {
  ReactionRun run(72);
  run.channel.settings.Order = 2;  // B stimuli
  const std::vector<float> out = run.Block(1.25, 1.3f, Record(3, 0, 0.5f, 1.0f));
  ExpectSamples(out, std::vector<float>(16, N), "a response to an A stimulus");
}

TEST(ReactionsTest, ReactionProcessingCountsTheResponses) {
  ReactionRun run(73);
  run.Block(0.0, N, Record(0, 0, 0.5f, 1.0f), 6);
  EXPECT_EQ(run.channel.result(), 3) << "single stimuli of one kind";
  // A stimulus answered, an A stimulus missed, a B stimulus answered and a
  // response far from any stimulus.
  run.Block(1.25, 1.3f, Record(3, 0, 0.5f, 1.0f), 6);
  run.Block(3.0, N, Record(3, 0, 2.5f, 3.0f), 6);
  run.Block(4.5, N, Record(3, 1, 4.5f, 5.0f), 6);
  run.Block(5.25, 5.3f, Record(3, 1, 4.5f, 5.0f), 6);
  const std::vector<float> out = run.Block(7.5, 7.5f, Record(3, 1, 4.5f, 5.0f), 6);
  EXPECT_EQ(run.channel.result(), 0);
  ExpectSamples(out, {1, 1, 50, 50, 1, 1}, "outside, missed, correct %, other kind %, correct, other kind");
}

TEST(ReactionsTest, ProtocolAverageCutsEpochsAroundSelectedStimuli) {
  Channel channel(71);
  channel.settings.Coefficient1 = 0.1f;
  channel.settings.Coefficient2 = 0.5f;
  channel.settings.Option = 1;
  channel.settings.AveragingFactor = 1;
  const size_t length = size_t(GetRequiredBufferLength(71, &channel.settings, 256, 0));
  ASSERT_EQ(length, 154u);
  SetChannelProcessingMode(0);
  std::vector<std::vector<float>> outputs;
  for (size_t sample = 0; sample < 512; sample += 16) {
    SetPrevTime(double(sample) / 256);
    SetCurrentTime(double(sample + 16) / 256);
    std::vector<float> ramp;
    for (size_t n = sample; n < sample + 16; ++n) ramp.push_back(float(n));
    // A stimulus at 1 s once it has been shown; pairs, so the first
    // stimulus time is the event.
    const std::vector<float> record = sample >= 256 ? Record(2, 0, 1.0f, 1.5f) : Record(2, 0, 0.0f, 0.0f);
    const std::vector<float> out = channel.Run(ramp, record, length);
    if (channel.result() == 0) outputs.push_back(out);
  }
  ASSERT_EQ(outputs.size(), 1u);
  for (size_t k = 0; k < 153; ++k) ASSERT_EQ(outputs[0][k + 1], float(256 - 25 + k)) << k;
}

}  // namespace
}  // namespace vcl_test
