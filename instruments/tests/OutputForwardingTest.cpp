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
};

TEST_F(OutputForwarding, ShownBlocksGoToTheAttachedForwarderWhileForwardingIsOn) {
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

}  // namespace
