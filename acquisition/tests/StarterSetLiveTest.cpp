// The starter Aurelon Pro set in a live session against the encoder
// simulator behind the real device bridge, over its network link, reporting
// the sensors that carry its physiology: the set connects, every one of its
// channels delivers through the real computation library, each input's
// signal lies inside the scale its starter screen shows it in, and the bars
// cross their thresholds. The sets opened through their own protocols, the
// serial-line ones among them, are run by the session start's tests.
#include "ChannelSetFiles.h"
#include "LiveControlSettings.h"
#include "LiveEncoders.h"
#include "StarterSetRecording.h"
#include "devices/simulators/PhysiologySignals.h"

#include <gtest/gtest.h>

namespace acqtest {
namespace {

class StarterSetLive : public ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(encoders.SetUp());
    acq::SetComputationLibrary(nullptr);  // the real computation library
    CopyTemplate("Settings.emp", "Settings.emp");
  }
  void TearDown() override {
    encoders.TearDown();
    StopStarterDelivery();
    Program().m_strCurrentChannelSetFile.Empty();
    ChannelSetFilesTest::TearDown();
  }

  LiveEncoders encoders{HurriedPhysiologySample};
  MessageWindow window;
};

TEST_F(StarterSetLive, TheProSetRunsOnTheSimulatorAndItsSignalsFillTheirScreensScales) {
  encoders.ProSettings().sensorTypes = sim::kPhysiologySensorTypes;
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  RecordStarterSet("AurelonPro", dir, window);
}

}  // namespace
}  // namespace acqtest
