/*
 * Drives the triplet algorithms 106, 107 and 108 through Channel, a block at a time, and checks
 * their samples, result codes and, for 107, the private state. The poll rate is shared by the
 * whole process and fixes the block length (sampling rate divided by poll rate), so a test sets it
 * before it runs a channel. TripletBlock builds the input; TiltResponse runs a whole
 * rest-then-tilt session and relies on its caller for the poll rate.
 */
#include "ChannelHarness.h"
#include "vcl/TPrivateData20.h"

#include <string>

namespace vcl_test {
namespace {

// One block of 16 samples at 256 per second: five triplets, then padding.
std::vector<float> TripletBlock(std::array<float, 3> v) {
  std::vector<float> block(16, 0.0f);
  for (size_t k = 0; k < 5; ++k)
    for (size_t a = 0; a < 3; ++a) block[3 * k + a] = v[a];
  return block;
}

TEST(MovementTest, AxisStretchesFiveValuesToSixteen) {
  SetProcessingPollRate(16);
  // The filler of -1 would show in the output if the other two axes or the padding were read.
  std::vector<float> block(16, -1.0f);
  const float x[] = {0, 4, 8, 12, 15};
  for (size_t k = 0; k < 5; ++k) block[3 * k] = x[k];
  Channel axis(108);
  std::vector<float> expected;
  for (int i = 0; i < 16; ++i) expected.push_back(float(i));
  ExpectSamples(axis.Run(block), expected, "x axis");
  EXPECT_EQ(axis.result(), 0);
  // 20 values are one full block of 16 and 4 left over.
  axis.Run(std::vector<float>(20, 0.0f));
  EXPECT_EQ(axis.result(), 2) << "the input ends inside a block";
}

// Blocks of rate / poll rate values, two to a call: each block's sixteen
// stretched values at its start, the rest of the block not written.
TEST(MovementTest, EveryBlockOfTheCallIsStretched) {
  struct Row {
    uint32_t rate;
    int32_t pollRate;
  };
  // Every row gives a block of 32 values, so 16 stay untouched behind the stretched ones.
  for (const Row row : {Row{512, 16}, Row{256, 8}, Row{1024, 32}}) {
    SetProcessingPollRate(row.pollRate);
    const size_t block = row.rate / uint32_t(row.pollRate);
    std::vector<float> input(2 * block, -1.0f), expected(2 * block, kUntouched);
    const float x[] = {0, 4, 8, 12, 15};
    for (size_t b = 0; b < 2; ++b) {
      for (size_t k = 0; k < 5; ++k) input[b * block + 3 * k] = x[k] + 100.0f * float(b);
      for (size_t i = 0; i < 16; ++i) expected[b * block + i] = float(i) + 100.0f * float(b);
    }
    Channel axis(108, row.rate);
    const std::string name = "rate " + std::to_string(row.rate) + ", poll rate " + std::to_string(row.pollRate);
    ExpectSamples(axis.Run(input), expected, name);
    EXPECT_EQ(axis.result(), 0) << name;
  }
  // The last row leaves a poll rate of 32 behind.
  SetProcessingPollRate(16);
}

TEST(MovementTest, SensitivitySetsTheThresholds) {
  SetProcessingPollRate(16);
  for (const auto& [sensitivity, threshold] : {std::pair{0.0f, 0.5f}, std::pair{1.0f, 0.08f}}) {
    Channel movement(107);
    movement.settings.Coefficient2 = sensitivity;
    movement.Run(TripletBlock({0, 0, 1}));
    const auto* state = dynamic_cast<TPrivateData20*>(movement.state());
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->movementThreshold, threshold);
    EXPECT_EQ(state->confirmation, 51);
  }
}

// A sensor at rest, then tilted by 90 degrees and held there.
std::vector<float> TiltResponse(uint32_t algorithm, float smoothing, size_t blocksAfter) {
  Channel channel(algorithm);
  channel.settings.Coefficient1 = smoothing;
  for (int b = 0; b < 4; ++b) {
    const std::vector<float> rest = channel.Run(TripletBlock({0, 0, 1}));
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(rest[i], 0.0f, 1e-6) << "at rest";
  }
  std::vector<float> out;
  for (size_t b = 0; b < blocksAfter; ++b) {
    const std::vector<float> y = channel.Run(TripletBlock({1, 0, 0}));
    out.insert(out.end(), y.begin(), y.end());
  }
  return out;
}

TEST(MovementTest, TiltDecaysAsTheReferenceFollows) {
  SetProcessingPollRate(16);
  const std::vector<float> slow = TiltResponse(106, 0.99f, 8), fast = TiltResponse(106, 0.9f, 8);
  // The two directions lie sqrt(2) apart, and one step leaves 0.99 of that, about 1.400.
  EXPECT_NEAR(slow[0], std::sqrt(2.0f) * 0.99f, 1e-4) << "the reference moved one step toward the tilt";
  for (size_t i = 16; i < slow.size(); i += 16) {
    EXPECT_LT(slow[i], slow[i - 16]);
    EXPECT_LT(fast[i], slow[i]) << "a smaller Coefficient1 follows faster";
  }
}

TEST(MovementTest, StateTurnsMovingAfterTheConfirmationLength) {
  SetProcessingPollRate(16);
  const std::vector<float> state = TiltResponse(107, 0.999f, 6);
  // Index 50 is the third value of the fourth tilted block (3 * 16 + 2), so the confirmation count
  // must carry over from call to call.
  for (size_t i = 0; i < 50; ++i) ASSERT_EQ(state[i], 0.0f) << i;
  EXPECT_EQ(state[50], 100.0f) << "the 51st value at or above the threshold";
  EXPECT_EQ(state.back(), 100.0f);
}

}  // namespace
}  // namespace vcl_test
