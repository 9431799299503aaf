// Channel numbers, the no-data threshold, the set's lists and transport,
// and what the encoder object decides while opening.
#include "MessageWindow.h"
#include "TestSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace acqtest {
namespace {

// Drives a channel set against fake devices and checks the channels it holds, the commands it
// sends and the samples it delivers. Encoders and channels are added first, then the set is
// connected, given a data buffer and started. The fake bridge produces samples, and AcquireBlock
// moves a block of them into the channels' data. The bridge and the encoder protocol are global,
// so a test that changes them does so before it adds encoders.
TEST(ChannelTest, NumbersChooseTheKindAndMissingValuesAreAboveTheThreshold) {
  EXPECT_TRUE(acq::IsPhysicalNumber(100));
  EXPECT_TRUE(acq::IsVirtualNumber(101));
  EXPECT_TRUE(acq::IsVirtualNumber(500));
  EXPECT_TRUE(acq::IsConstantNumber(501));
  EXPECT_FALSE(acq::IsValid(5e36f));
  EXPECT_TRUE(acq::IsValid(4.9e36f));
  EXPECT_FALSE(acq::IsValid(acq::kFiller));
  CGenConstantChannel constant(501, u"k", 1.0f);
  EXPECT_EQ(constant.blockReady, 1) << "a constant always has its block";
}

class ChannelSetTest : public ::testing::Test {
 protected:
  // Declared before the set, so it is destroyed after it and the devices are still there while the
  // set goes down.
  FakeDevices fakes;
  CDBChannelSet set;
};

TEST_F(ChannelSetTest, ListsRefuseDuplicateNumbersAndFindByRange) {
  AddEncoder(set, 1, {{1, 256}});
  AddEncoder(set, 2, {{11, 256}});
  AddVirtual(set, {101, FakeComputation::kSum, 1, 11, 256});
  auto duplicate = std::make_unique<CVirtChannel>(101, FakeComputation::kSum, 1, 0, nullptr, u"again", 256, 0);
  EXPECT_FALSE(set.AddVirtChannel(duplicate));
  EXPECT_TRUE(duplicate) << "the caller keeps what was refused";
  EXPECT_EQ(set.VirtualCount(), 1u);
  auto constant = std::make_unique<CGenConstantChannel>(501, u"k", 2.0f);
  EXPECT_TRUE(set.AddConstantChannel(constant));
  // The number's range picks the list: up to 100 physical, 101 to 500 virtual, from 501 constant.
  // 12 is in the physical range but in no encoder, so it gives null.
  EXPECT_EQ(set.FindChannel(11)->kind, kPhysicalChannel);
  EXPECT_EQ(set.FindChannel(101)->kind, kVirtualChannel);
  EXPECT_EQ(set.FindChannel(501)->kind, kConstantChannel);
  EXPECT_EQ(set.FindChannel(12), nullptr);
  EXPECT_EQ(set.GetEncoderCount(), 2);
  EXPECT_EQ(set.GetEncoder(5), nullptr);
}

// A statistic or a script condition on a general constant reads the value
// the user or the script set last, never 0.
TEST_F(ChannelSetTest, AGeneralConstantsCurrentValueIsItsValue) {
  auto constant = std::make_unique<CGenConstantChannel>(501, u"k", 2.5f);
  ASSERT_TRUE(set.AddConstantChannel(constant));
  float value = 0.0f;
  ASSERT_TRUE(set.GetCurrentValue(501, value, 0, 0));
  EXPECT_FLOAT_EQ(value, 2.5f);
  ASSERT_TRUE(set.SetChannelValue(501, -7.0f));
  ASSERT_TRUE(set.GetCurrentValue(501, value, 0, 0));
  EXPECT_FLOAT_EQ(value, -7.0f);
}

TEST_F(ChannelSetTest, ConnectingResolvesInputsOrFailsOnAMissingOne) {
  AddEncoder(set, 1, {{1, 256}});
  AddVirtual(set, {101, FakeComputation::kSum, 1, 501, 256});
  AddVirtual(set, {102, FakeComputation::kSum, 101, 0, 256});
  AddVirtual(set, {103, FakeComputation::kSum, 7, 0, 256});
  set.SetProcessingMode(acq::kModeStored);
  EXPECT_FALSE(set.ConnectEncoders(false)) << "input 7 and constant 501 do not exist";
  EXPECT_FALSE(set.connected);
}

TEST_F(ChannelSetTest, TransportStatesAndPositions) {
  AddEncoder(set, 1, {{1, 256}, {2, 256}});
  ConnectLive(set);
  EXPECT_FALSE(set.Pause()) << "not running";
  EXPECT_FALSE(set.Resume());
  EXPECT_FALSE(set.Start(true)) << "a live start needs its recording";
  EXPECT_FALSE(set.running);
  std::vector<uint8_t> data(4096);
  set.SetDataBuffer(data.data(), data.size());
  ASSERT_TRUE(set.Start(true));
  EXPECT_FALSE(set.Start(true)) << "running already";
  EXPECT_FALSE(set.Resume()) << "not paused";
  EXPECT_TRUE(set.Pause());
  EXPECT_TRUE(set.Resume());
  // A target past the end is taken, not refused, and cut to the 4096 bytes of the buffer.
  EXPECT_TRUE(set.SeekTo(100.0, false));
  EXPECT_EQ(set.position, data.size()) << "limited to the data";
  set.SetPlayRange(0, 0, 0);
  EXPECT_EQ(set.blockLimit, -1);
  EXPECT_TRUE(set.Stop(true));
  // Compared whole and in order. A start and stop pair comes before the run that holds; the calls
  // refused while running, the seek and the play range add nothing.
  EXPECT_EQ(FakeBridge::Instance().Commands(),
            (std::vector<BridgeWord>{acq::kStreamStart, acq::kStreamStop, acq::kStreamStart, acq::kStreamPause,
                                       acq::kStreamResume, acq::kStreamStop}));
}

TEST_F(ChannelSetTest, AFixedChannelIsNeverConnectedAndDeliversItsLevel) {
  AddEncoder(set, 1, {{1, 256}, {2, 256}});
  // Has to come before connecting, which decides the inputs to open. Bit 0 of the mask stands for
  // channel 1 and bit 1 for channel 2, so leaving out channel 2 gives 0x1 and not 0x3.
  ASSERT_TRUE(set.SetFixedChannel({2, 7.5f, 256}));
  ConnectLive(set);
  EXPECT_FALSE(FakeBridge::Instance().Connected(2));
  EXPECT_EQ(set.GetEncoder(0)->channelMask, 0x1) << "left out of the inputs opened";
  std::vector<uint8_t> data(1 << 16);
  set.SetDataBuffer(data.data(), data.size());
  ASSERT_TRUE(set.Start(true));
  FakeBridge::Instance().Produce(1);
  ASSERT_EQ(set.AcquireBlock(false, false), 0);
  const CPhysChannel* fixed = set.FindPhysChannel(2);
  EXPECT_EQ(std::vector<float>(fixed->data.begin(), fixed->data.begin() + 16), std::vector<float>(16, 7.5f));
}

// Two synchronised encoders of a family that counts ticks: the second
// one, when the query finds it ahead, drops that many samples from the end
// of its block (one a tick at the tick rate), and when behind stretches its
// last step over the missing ones; the samples dropped are not read again.
// A query that cannot tell is reported and corrects nothing.
TEST_F(ChannelSetTest, TicksAheadDropOrStretchTheEncodersSamples) {
  struct Case {
    const char* name;
    int ticks;
    bool valid;
    std::vector<double> offsets;  // the block's samples, as sample indexes
    uint64_t next;                // the index the next block starts at
  };
  std::vector<double> plain(16);
  for (int i = 0; i < 16; ++i) plain[size_t(i)] = i;
  // Two behind leaves 14 samples, 0 to 13, for 16 places. 0 to 12 stay as they are, the step to 13
  // goes through 12.5, and 13 is held in the last place, so the next block starts at 14.
  std::vector<double> stretched(plain.begin(), plain.begin() + 13);
  stretched.insert(stretched.end(), {12.5, 13, 13});
  const Case cases[] = {
      {"in step", 0, true, plain, 16},
      {"three ahead", 3, true, plain, 19},
      {"two behind", -2, true, stretched, 14},
      {"not told", 5, false, plain, 16},
  };
  MessageWindow window;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the fixture's set, so each case starts with no earlier corrections. The shared bridge
    // is reset for the same reason, since Consumed is compared with counts from 0.
    CDBChannelSet set;
    FakeBridge::Instance().Reset();
    g_nCurrentEncoderProtocol = 0;
    AddEncoder(set, 1, {{1, 256}});
    AddEncoder(set, 2, {{11, 256}});
    ConnectLive(set);
    // Set directly after connecting. With a tick rate equal to the sample rate of 256, one tick is
    // one sample.
    set.encodersSynchronised = 1;
    set.encoderTickRate = 256;
    std::vector<uint8_t> data(1 << 16);
    set.SetDataBuffer(data.data(), data.size());
    ASSERT_TRUE(set.Start(true));
    ASSERT_TRUE(set.CheckSensors(window.hwnd()));
    FakeBridge::Instance().SetTicksAhead(1, c.ticks, c.valid);  // the second encoder
    FakeBridge::Instance().Produce(1);
    // Three ahead uses up 16 + 3 = 19 samples, and Produce gives a block of 16, so the extra ones
    // are added here; max turns being behind into none.
    FakeBridge::Instance().ProduceSamples(11, std::max(c.ticks, 0));
    const size_t told = window.Received(acq::kMsgSyncQueryFailed).size();
    ASSERT_EQ(set.AcquireBlock(false, false), 0);
    const CPhysChannel* channel = set.FindPhysChannel(11);
    std::vector<double> block;
    // Taking off sample 0 leaves sample indexes, as the fake's samples rise by one.
    for (int i = 0; i < 16; ++i) block.push_back(channel->data[size_t(i)] - FakeBridge::Sample(11, 0));
    EXPECT_EQ(block, c.offsets);
    EXPECT_EQ(FakeBridge::Instance().Consumed(11), c.next);
    EXPECT_EQ(FakeBridge::Instance().Consumed(1), 16u) << "the master reads its block";
    EXPECT_EQ(window.Received(acq::kMsgSyncQueryFailed).size() - told, c.valid ? 0u : 1u);
    ASSERT_TRUE(set.Stop(true));
  }
  g_nCurrentEncoderProtocol = 6;
}

TEST_F(ChannelSetTest, WirelessSensorsRunTheirInputsAtTheirOwnRates) {
  g_nCurrentEncoderProtocol = 10;
  // The inputs ask for 2048, but under protocol 10 connecting replaces that rate input by input:
  // 12 gets 32 while 11 and 14 get 256.
  AddEncoder(set, 2, {{11, 2048}, {12, 2048}, {14, 2048}});
  ConnectLive(set);
  EXPECT_EQ(set.FindPhysChannel(11)->rate, 256u);
  EXPECT_EQ(set.FindPhysChannel(12)->rate, 32u);
  EXPECT_EQ(set.FindPhysChannel(14)->rate, 256u);
}

}  // namespace
}  // namespace acqtest
