// Consumer buffers: rate conversion, sizing, the swap that the delivery
// timer makes, and value lookups.
#include "TestSet.h"
#include "acquisition/CVirtChannel.h"
#include "acquisition/ResampleCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace acqtest {
namespace {

// Builds a live channel set on a fake bridge, lets consumer buffers read its channels and checks
// what they hand out. AcquireBlock takes data from the bridge into the set and on to the
// consumers, each at its own rate, and SwapConsumers then makes it readable, so a test has to step
// before it swaps. The review tests skip acquisition: they write frames straight into a virtual
// channel, append them by hand and use lookups and seeks without a swap. The rate conversion is
// also tested alone, on plain arrays.
constexpr float F = acq::kFiller;
// Both marks have to be ordinary numbers, since the tests compare them for equality; a NaN never
// equals itself and would fail those checks.
constexpr float N = acq::kNoData;

// The two counts set the step. Shrinking 7 to 3 steps by 7 / 3 = 2 and reads samples 0, 2 and 4,
// leaving 6 unused. Growing 3 to 6 gives each sample two places: a valid one is followed by a
// filler, a missing one puts kNoData in both.
TEST(ResampleCopyTest, DecimatesCopiesAndUpSamplesSparsely) {
  struct Case {
    const char* name;
    std::vector<float> source;
    size_t destination;
    std::vector<float> expected;
  } cases[] = {
      {"whole steps", {0, 1, 2, 3, 4, 5, 6, 7}, 2, {0, 4}},
      {"uneven steps take the floor", {0, 1, 2, 3, 4, 5, 6}, 3, {0, 2, 4}},
      {"equal counts", {1, 2, 3}, 3, {1, 2, 3}},
      {"fillers after valid samples", {1, 2}, 6, {1, F, F, 2, F, F}},
      {"a missing sample stays missing", {1, N, 3}, 6, {1, F, N, N, 3, F}},
      {"nothing to copy", {}, 4, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // With an empty source these zeros must still be there afterwards, not fillers or missing
    // marks.
    std::vector<float> out(c.destination, 0.0f);
    acq::ResampleCopy(c.source.data(), out.data(), int64_t(c.source.size()), int64_t(out.size()));
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

class ConsumerBufferTest : public ::testing::Test {
 protected:
  // A block is a sixteenth of a second: 128 samples of channel 1 and 16 of channel 2. Channel 101
  // reads channel 1 and gives four values a block. The set is already running when a test adds its
  // consumers.
  void SetUp() override {
    AddEncoder(set, 1, {{1, 2048}, {2, 256}});
    AddVirtual(set, {101, FakeComputation::kBands, 1});
    auto constant = std::make_unique<CGenConstantChannel>(501, u"k", 2.5f);
    ASSERT_TRUE(set.AddConstantChannel(constant));
    ConnectLive(set);
    data.resize(1 << 20);
    set.SetDataBuffer(data.data(), data.size());
    ASSERT_TRUE(set.Start(true));
  }

  // A rate of 0 leaves the choice to the channel, as the tests do for 101 and 501. The set is
  // given the buffer, and the tests never delete it themselves.
  CDataConsumerBuffer* Consumer(int number, uint32_t rate, int blockRateFlag = 0, double seconds = 10.0) {
    auto* consumer = new CDataConsumerBuffer(rate, uint8_t(blockRateFlag));
    EXPECT_TRUE(set.AddConsumer(consumer, number, seconds, blockRateFlag));
    return consumer;
  }

  // AcquireBlock runs once, whatever the number of blocks produced, and has to return 0, its
  // answer when a block was processed.
  void Step(int blocks = 1) {
    FakeBridge::Instance().Produce(blocks);
    ASSERT_EQ(set.AcquireBlock(false, false), 0);
  }

  std::vector<float> Ready(const CDataConsumerBuffer& c) {
    return {c.ReadBuffer(), c.ReadBuffer() + c.ReadyCount()};
  }

  FakeDevices fakes;
  CDBChannelSet set;
  std::vector<uint8_t> data;
};

// Ten seconds are 160 blocks, and the capacity has two more: 162 x 16 = 2592 values at 256/s, 162
// x 4 = 648 for the bands. Without a duration no blocks are added: 512/s gives just 512.
TEST_F(ConsumerBufferTest, CapacityHoldsTheAskedSecondsAtTheConsumerRate) {
  struct Case {
    const char* name;
    int number;
    uint32_t rate;
    int blockRateFlag;
    double seconds;
    uint32_t capacity;
    uint32_t rateUsed;
  } cases[] = {
      {"256/s for 10 s: (160 + 2) x 256 / 16", 2, 256, 0, 10.0, 2592, 256},
      {"2048/s read at 256/s", 1, 256, 0, 10.0, 2592, 256},
      {"asking more than the channel has gives the channel's rate", 2, 2048, 0, 10.0, 2592, 256},
      {"one value per block", 1, 0, 1, 10.0, 162, 16},
      {"array output: frames of its four items", 101, 0, 0, 10.0, 648, 64},
      {"no duration: one second at the rate", 1, 512, 0, -1.0, 512, 512},
  };
  for (const Case& c : cases) {
    // The cases share one set, so the first and third both put a buffer at 256/s on channel 2;
    // AddConsumer has to accept the second as well.
    CDataConsumerBuffer* consumer = Consumer(c.number, c.rate, c.blockRateFlag, c.seconds);
    EXPECT_EQ(consumer->Capacity(), c.capacity) << c.name;
    EXPECT_EQ(consumer->Rate(), c.rateUsed) << c.name;
  }
}

TEST_F(ConsumerBufferTest, StepsAreConvertedAndSwappedOnTheTimer) {
  CDataConsumerBuffer* decimated = Consumer(1, 256);
  CDataConsumerBuffer* direct = Consumer(2, 256);
  CDataConsumerBuffer* perBlock = Consumer(1, 0, 1);
  CDataConsumerBuffer* constant = Consumer(501, 0);
  CDataConsumerBuffer* bands = Consumer(101, 0);
  Step();
  Step();
  EXPECT_EQ(decimated->ReadyCount(), 0u) << "nothing is handed out before the swap";
  set.SwapConsumers();

  std::vector<float> expected;
  // Two blocks of channel 1 are samples 0 to 255. The last one taken is 248, well before Sample's
  // sequence wraps at 997.
  for (int i = 0; i < 32; ++i) expected.push_back(FakeBridge::Sample(1, uint64_t(i) * 8));
  EXPECT_EQ(Ready(*decimated), expected) << "2048 to 256: every eighth sample";
  expected.clear();
  for (int i = 0; i < 32; ++i) expected.push_back(FakeBridge::Sample(2, uint64_t(i)));
  EXPECT_EQ(Ready(*direct), expected);
  // Samples 127 and 255 end the two blocks of 128, giving 1127 and 1255, whereas the decimating
  // consumer takes the first sample of each step.
  EXPECT_EQ(Ready(*perBlock), (std::vector<float>{FakeBridge::Sample(1, 127), FakeBridge::Sample(1, 255)}))
      << "a physical channel's block value is its latest sample";
  EXPECT_EQ(Ready(*constant), (std::vector<float>{2.5f, 2.5f}));
  EXPECT_EQ(Ready(*bands).size(), 8u) << "four items per block";
  EXPECT_DOUBLE_EQ(direct->BlockInfo().time, 1.0 / 256)
      << "the first sample handed out follows the fill's start by one period";

  set.SwapConsumers();
  EXPECT_EQ(direct->ReadyCount(), 0u) << "a swap without a new step hands out nothing";
}

TEST_F(ConsumerBufferTest, UpSampledBlocksCarryFillersThatLookupsSkip) {
  CDataConsumerBuffer* consumer = Consumer(2, 256, 0, 10.0);
  // The channel now runs at 64/s (as a recording's header may say) while
  // its consumer still asks 256/s.
  CPhysChannel* channel = set.FindPhysChannel(2);
  // Each sample now covers 256 / 64 = 4 places of the consumer, so a block of 4 samples fills 16.
  channel->rate = 64;
  ASSERT_TRUE(channel->AllocateBlockBuffer(4));
  channel->data = {1.0f, acq::kNoData, 3.0f, 4.0f};
  // The block is written by hand and marked ready, and Append is called directly, in place of a
  // step through AcquireBlock.
  channel->blockReady = 1;
  set.lastFilledTime = 0.0;
  consumer->Reset();
  consumer->Append();
  // A time t means place t x 256. Place 2 is a filler and leads back to place 0, and 14 leads back
  // to 12. Place 5 is missing, so the search does not go on to the 1 before it. Place 16 is one
  // past the end. None of this needs a swap.
  EXPECT_EQ(consumer->GetValueAt(2.0 / 256), 1.0f) << "fillers are skipped back to the sample";
  EXPECT_EQ(consumer->GetValueAt(5.0 / 256), N) << "a true gap ends the lookup";
  EXPECT_EQ(consumer->GetValueAt(14.0 / 256), 4.0f);
  EXPECT_EQ(consumer->GetValueAt(16.0 / 256), N) << "after the last appended sample";
  set.SwapConsumers();
  EXPECT_EQ(Ready(*consumer), (std::vector<float>{1, F, F, F, N, N, N, N, 3, F, F, F, 4, F, F, F}));
}

TEST_F(ConsumerBufferTest, InputsReadingOneChannelAtOneRateShareABuffer) {
  CDataConsumerBuffer* first = Consumer(2, 256);
  EXPECT_EQ(set.FindConsumer(2, 256, false), first);
  EXPECT_EQ(set.FindConsumer(2, 0, false), first) << "rate 0: the channel's own rate";
  EXPECT_EQ(set.FindConsumer(2, 256, true), nullptr) << "block-rate consumers are kept apart";
  EXPECT_EQ(set.FindConsumer(1, 256, false), nullptr);
  EXPECT_TRUE(set.RemoveConsumer(first));
  EXPECT_EQ(set.ConsumerCount(), 0u);
}

// A review's buffers of virtual channels with frames, filled as the
// review's reading fills them, frame by frame.
class ReviewFramesTest : public ::testing::Test {
 protected:
  static constexpr int kItems = 201;
  static constexpr int kAverage = 202;
  void SetUp() override {
    AddEncoder(set, 1, {{1, 256}});
    AddVirtual(set, {kItems, FakeComputation::kItems, 1});
    AddVirtual(set, {kAverage, FakeComputation::kEventAverage, 1, 0, 16});
    ConnectLive(set);
    set.SetProcessingMode(acq::kModeStored);
  }
  CDataConsumerBuffer* ReviewConsumer(int number) {
    auto* consumer = new CDataConsumerBuffer(0, 0);
    EXPECT_TRUE(set.AddConsumer(consumer, number, 10.0, 0));
    EXPECT_TRUE(consumer->ResizeForReview(10.0));
    return consumer;
  }
  // Appends the frames as blocks of the channel.
  void AppendFrames(CDataConsumerBuffer& consumer, int number, const std::vector<std::vector<float>>& frames) {
    CVirtChannel* channel = set.FindVirtChannel(number);
    ASSERT_NE(channel, nullptr);
    for (const std::vector<float>& frame : frames) {
      ASSERT_EQ(frame.size(), size_t(channel->samplesPerBlock));
      std::copy(frame.begin(), frame.end(), channel->data.begin());
      // Set again for each frame, as AcquireBlock is not there to announce a new block.
      channel->blockReady = 1;
      consumer.Append();
    }
  }

  FakeDevices fakes;
  CDBChannelSet set;
};

// A channel whose first frames are missing: a lookup at the review's start
// finds the first frame that has a value within the span asked for, and
// its time.
TEST_F(ReviewFramesTest, ALookupBeforeTheFirstValidFrameFindsItWithinTheSpan) {
  CDataConsumerBuffer* consumer = ReviewConsumer(kItems);
  ASSERT_NO_FATAL_FAILURE(AppendFrames(*consumer, kItems, {{N, N, N}, {N, N, N}, {5, 6, 7}, {8, 9, 10}}));
  const double rate = consumer->Rate();
  ASSERT_EQ(rate, 48.0) << "three values a block";
  struct Case {
    const char* name;
    double t, span;
    float first;  // 0: nothing found
    double time;
  } cases[] = {
      {"from the start, the third frame within the span", 0.0, 0.25, 5.0f, 7.0 / rate},
      {"inside the second frame, forward to the third", 4.0 / rate, 0.1, 5.0f, 7.0 / rate},
      {"at a valid frame, that frame", 9.0 / rate, 0.1, 8.0f, 10.0 / rate},
      {"a span too short to reach a valid frame", 0.0, 2.0 / rate, 0.0f, 0.0},
  };
  // The frames take places 0-2, 3-5, 6-8 and 9-11. From 0, a span of 0.25 s is 12 places and
  // reaches the 5 at place 6, while 2 / 48 s ends before it. From place 4, 0.1 s is 4.8 places,
  // which is enough. The time reported is one period after the place, so 7 / 48 for place 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t count = 0;
    ConsumerBlockInfo info{};
    const float* found = consumer->GetBlock(c.t, c.span, count, &info, 0, false);
    if (c.first == 0.0f) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(count, 0);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, c.first);
    EXPECT_DOUBLE_EQ(info.time, c.time);
  }
}

// An event average is shown as the last average made: a seek of the review
// hands it out, whatever the time sought and however many empty frames
// follow it.
TEST_F(ReviewFramesTest, ASeekHandsOutTheLastEventAverageMade) {
  CDataConsumerBuffer* consumer = ReviewConsumer(kAverage);
  ASSERT_NO_FATAL_FAILURE(AppendFrames(*consumer, kAverage,
                                       {{0.5f, 1, 2, 3}, {1.5f, 4, 5, 6}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
  // Four frames last a quarter of a second, so 3.0 lies far past the data. The second frame is the
  // last with a time made other than zero; from there three frames of four values are ready, the
  // empty ones included.
  for (const double t : {0.0, 0.1, 3.0}) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(consumer->SeekTo(t));
    ASSERT_EQ(consumer->ReadyCount(), 12u) << "from the second frame on";
    EXPECT_EQ(std::vector<float>(consumer->ReadBuffer(), consumer->ReadBuffer() + 4),
              (std::vector<float>{1.5f, 4, 5, 6}));
  }
}

}  // namespace
}  // namespace acqtest
