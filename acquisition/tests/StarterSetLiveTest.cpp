// The starter channel set of the Aurelon Pro in a live session against the
// encoder simulator behind the real device bridge, as the README's run
// command serves it: the simulator sends its physiology and reports the
// sensors that carry it, the set connects, every one of its channels
// delivers through the real computation library, and each input's signal
// lies inside the scale its starter screen shows it in.
#include "ChannelSetFiles.h"
#include "LiveEncoders.h"
#include "StarterContentFiles.h"
#include "TestSet.h"
#include "datafiles/SessionSettingsTemp.h"
#include "devices/simulators/PhysiologySignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace acqtest {
namespace {

namespace fs = std::filesystem;

Collector* g_starterLive = nullptr;
void DeliverStarter() {
  if (g_starterLive) g_starterLive->Take();
}

constexpr short kTemperature = 7;
constexpr double kSeconds = 6.0;  // the heart rate comes with the third beat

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
    g_starterLive = nullptr;
    Program().m_strCurrentChannelSetFile.Empty();
    ChannelSetFilesTest::TearDown();
  }

  LiveEncoders encoders{sim::PhysiologySample};
  MessageWindow window;
};

TEST_F(StarterSetLive, TheProSetRunsOnTheSimulatorAndItsSignalsFillTheirScreensScales) {
  const fs::path set = dir.path() / "Channels" / "AurelonPro.chs";
  fs::copy_file(starter::kContent / "Channels" / "AurelonPro.chs", set);
  Program().m_strCurrentChannelSetFile = u"AurelonPro.chs";
  ASSERT_TRUE(CreateSessionSettingsTemp(nullptr, CString()));
  encoders.ProSettings().sensorTypes = sim::kPhysiologySensorTypes;
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());

  CDBChannelSet live;
  live.SetProcessingMode(acq::kModeLive);
  ASSERT_TRUE(live.ConnectChannelSet(starter::Windows(set), true, nullptr, nullptr));
  const std::vector<starter::StoredChannel> channels = starter::ChannelsOf(set);
  Collector collector;
  for (const starter::StoredChannel& channel : channels) collector.Add(live, channel.number, 0);
  int error = 15000;
  CString message;
  ASSERT_EQ(live.CreateSessionDataFile(error, message, dir.File("Session.dat").c_str()), 0);
  g_starterLive = &collector;
  acq::RunRecord run{&live, &DeliverStarter, 0, 0, window.hwnd()};
  ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
  const bool recorded = PumpUntil([&] { return live.GetSessionTime() >= kSeconds; }, 60000);
  acq::StopAcquisitionThread(true);
  ASSERT_TRUE(live.Stop(false));
  ASSERT_TRUE(live.CloseDataFile(true, true));
  ASSERT_TRUE(recorded);

  const auto scales = starter::LineScalesOf(starter::kContent / "Screens" / "AurelonPro" / "Senales.scr");
  for (size_t i = 0; i < channels.size(); ++i) {
    const starter::StoredChannel& channel = channels[i];
    SCOPED_TRACE("channel " + std::to_string(channel.number));
    std::vector<float> values;
    for (float v : collector.Samples(i))
      if (acq::IsValid(v)) values.push_back(v);
    ASSERT_TRUE(std::any_of(values.begin(), values.end(), [](float v) { return v != 0.0f; })) << "no data";
    const auto scale = scales.find(channel.number);
    if (scale == scales.end()) continue;  // a virtual channel, or an input the screen leaves out
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const auto [bottom, top] = scale->second;
    EXPECT_GE(*low, bottom);
    EXPECT_LE(*high, top);
    // The temperature drifts over minutes: in seconds it may stand still.
    if (channel.sensor != kTemperature) EXPECT_GT(*high - *low, 0.2 * (top - bottom)) << "a thin trace";
  }
}

}  // namespace
}  // namespace acqtest
