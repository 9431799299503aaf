// The base's output forwarding: the bar graph, the line graph, the
// percentage instrument and the scale hand every block they show to the
// attached forwarder (a connection instrument's queue) while forwarding is
// on, and nothing otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ProgramControls.h"
#include "ScreenFiles.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CPercentageInstrument.h"
#include "instruments/CScaleInstrument.h"

namespace {

struct Recorder : OutputForwarder {
  struct Block {
    CInstrument* source;
    std::vector<float> values;
    std::uint32_t rate;
  };
  std::vector<Block> blocks;
  void QueueOutputBlock(CInstrument* source, const float* values, const BlockHeader& header, int count) override {
    blocks.push_back({source, std::vector<float>(values, values + count), header.effectiveRate});
  }
};

class OutputForwarding : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    ASSERT_GE(RegisterProgramControls(), 1);
    AddPhysical(1, u"EMG");
  }
  // A screen of the four forwarding instruments on channel 1, ids 1 to 4.
  CTestHost& LoadForwarders() {
    AddEmgGraphs();
    AddControl(3, CPercentageInstrument::kType, 0, 200, 90, 200);
    AddRow<CRecPercentage>(screenPath, [](CRecPercentage& r) {
      r.ControlID = 3;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.YMax = 100;
      r.SlidingWindow = 30;
    });
    AddControl(4, CScaleInstrument::kType, 100, 200, 300, 60);
    AddRow<CRecScale>(screenPath, [](CRecScale& r) {
      r.ControlID = 4;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.Max = 100;
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    return screen;
  }
};

TEST_F(OutputForwarding, ShownBlocksGoToTheAttachedForwarderWhileForwardingIsOn) {
  CTestHost& screen = LoadForwarders();
  ASSERT_EQ(screen.Instruments().size(), 4u);
  Recorder recorder;
  std::vector<float> block = {1, acq::kNoData, 3, 4};
  ConsumerBlockInfo info;
  info.time = 1.0;
  info.period = 1.0 / 256;
  info.effectiveRate = 256;
  for (int id = 1; id <= 4; ++id) {
    CInstrument& instrument = *screen.FindInstrument(-1, id, true);
    SCOPED_TRACE(id);
    instrument.m_outputForwarder = &recorder;
    instrument.StartDisplay();
    for (bool forwarding : {false, true}) {
      if (forwarding)
        instrument.EnableThreshold();
      recorder.blocks.clear();
      InputDescriptor input;
      // The bar graph's value input comes after its threshold signal's.
      for (int index = 0; index < 3; ++index) {
        if (!instrument.GetDataInput(index, input) || input.channel != 1 || !input.callback) continue;
        input.callback(block.data(), &info, static_cast<int>(block.size()), input.context);
        break;
      }
      if (!forwarding) {
        EXPECT_TRUE(recorder.blocks.empty());
        continue;
      }
      ASSERT_EQ(recorder.blocks.size(), 1u);
      EXPECT_EQ(recorder.blocks[0].source, &instrument);
      EXPECT_EQ(recorder.blocks[0].values, (std::vector<float>{1, 1, 3, 4}));  // the gap held at the last value
      EXPECT_EQ(recorder.blocks[0].rate, 256u);
    }
  }
}

// A block of channel 1 handed to the instrument's value input.
void DeliverValueBlock(CInstrument& instrument, std::vector<float> samples, ConsumerBlockInfo info) {
  InputDescriptor input;
  // The bar graph's value input comes after its threshold signal's.
  for (int index = 0; index < 3; ++index) {
    if (!instrument.GetDataInput(index, input) || input.channel != 1 || !input.callback) continue;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
    return;
  }
  ADD_FAILURE() << "no value input on channel 1";
}

TEST_F(OutputForwarding, AfterTheDataRestartTheOldValueNoLongerFillsTheGapsOfTheForwardedOutput) {
  CTestHost& screen = LoadForwarders();
  ASSERT_EQ(screen.Instruments().size(), 4u);
  ConsumerBlockInfo running;
  running.time = 1.0;
  running.period = 1.0 / 256;
  running.effectiveRate = 256;
  running.startSpan = 0.0f;
  // The buffer restarted: its mark is the no-data value until the new run
  // delivers, and the block begins with samples the new run has not filled.
  ConsumerBlockInfo restarted = running;
  restarted.time = 2.0;
  restarted.startSpan = acq::kNoData;
  for (int id = 1; id <= 4; ++id) {
    CInstrument& instrument = *screen.FindInstrument(-1, id, true);
    SCOPED_TRACE(id);
    Recorder recorder;
    instrument.m_outputForwarder = &recorder;
    instrument.StartDisplay();
    instrument.EnableThreshold();
    DeliverValueBlock(instrument, {75, 75}, running);
    DeliverValueBlock(instrument, {acq::kNoData, acq::kNoData, 40}, restarted);
    ASSERT_EQ(recorder.blocks.size(), 2u);
    EXPECT_EQ(recorder.blocks[0].values, (std::vector<float>{75, 75}));
    EXPECT_EQ(recorder.blocks[1].values, (std::vector<float>{acq::kNoData, acq::kNoData, 40}));
  }
}

}  // namespace
