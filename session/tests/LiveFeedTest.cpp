// The session window wires instrument inputs to the channel set's consumer
// buffers and delivers each block to them.
#include <gtest/gtest.h>

#include <vector>

#include "TestSet.h"
#include "ProbeInstrument.h"
#include "SessionWindowSupport.h"

namespace {

using acqtest::FakeBridge;

class LiveFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheReviewState() = ReviewState{};
    acqtest::AddEncoder(set, 1, {{1, 256}, {2, 256}});
    acqtest::ConnectLive(set);
    data.resize(1 << 20);
    set.SetDataBuffer(data.data(), data.size());
  }
  void TearDown() override { TheReviewState() = ReviewState{}; }

  void Step() {
    FakeBridge::Instance().Produce(1);
    ASSERT_EQ(set.AcquireBlock(false, false), 0);
    set.SwapConsumers();
    frame.DeliverPendingData();
  }

  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  std::vector<uint8_t> data;
  BoundChannelSet bound{set};
  TestSessionWindow frame;
};

TEST_F(LiveFeedTest, InputsReceiveTheirChannelsSamplesAndClockInputsTheTime) {
  CProbeInstrument numeric(&frame, 2, {1});
  CProbeInstrument bar(&frame, 5, {-1, 2});     // a bar without Y1 still wires Y2
  CProbeInstrument counter(&frame, 3, {0});     // channel 0: the delivery clock
  CProbeInstrument missing(&frame, 2, {-1, 2});  // other types stop at the first unset input
  CProbeInstrument unknown(&frame, 2, {77});     // the set lacks channel 77
  EXPECT_EQ(frame.WireInputs(), 3);
  ASSERT_TRUE(set.Start(true));
  Step();
  Step();

  std::vector<float> expected1, expected2;
  for (int i = 0; i < 32; ++i) {
    expected1.push_back(FakeBridge::Sample(1, i));
    expected2.push_back(FakeBridge::Sample(2, i));
  }
  EXPECT_EQ(numeric.samples, expected1);
  EXPECT_EQ(bar.samples, expected2);
  EXPECT_TRUE(missing.samples.empty());
  ASSERT_EQ(counter.ticks.size(), 2u);
  EXPECT_DOUBLE_EQ(counter.ticks[1], set.deliveredTime);
  EXPECT_EQ(frame.GetChannelValue(77, 0.1), 0.0);  // no such channel
}

TEST_F(LiveFeedTest, InputsOfOneChannelShareABufferAndADeletedInstrumentGetsNothing) {
  auto first = std::make_unique<CProbeInstrument>(&frame, 2, std::vector<int>{1});
  CProbeInstrument second(&frame, 2, {1});
  EXPECT_EQ(frame.WireInputs(), 2);
  EXPECT_EQ(set.ConsumerCount(), 1u);
  ASSERT_TRUE(set.Start(true));
  first.reset();
  Step();
  EXPECT_EQ(second.samples.size(), 16u);
}

}  // namespace
