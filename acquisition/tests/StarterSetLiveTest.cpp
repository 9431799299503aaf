// The starter Aurelon Pro set in a live session against the encoder
// simulator behind the real device bridge, over its network link, reporting
// the sensors that carry its physiology: the set connects, every one of its
// channels delivers through the real computation library, each input's
// signal lies inside the scale its starter screen shows it in, and the bars
// cross their thresholds. And the session it stores, replayed, holds the
// skin, the breath and the heart in the figures a clinician knows. The sets
// opened through their own protocols, the serial-line ones among them, are
// run by the session start's tests.
#include "ChannelSetFiles.h"
#include "LiveControlSettings.h"
#include "LiveEncoders.h"
#include "StarterSetRecording.h"
#include "devices/simulators/PhysiologySignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>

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

// The figures a clinician accepts of an input's sensor over a session of
// minutes (the skin's slow signals come hurried, so that the seconds
// recorded span them): every value within its range and, for the ECG, the
// R waves' height.
struct StarterClinicalFigure {
  short sensor;
  const char* what;
  double lowest, highest;
  std::optional<std::pair<double, double>> peak;
};
constexpr StarterClinicalFigure kStarterClinicalFigures[] = {
    {kStarterTemperature, "skin temperature (°C)", 30, 36, std::nullopt},
    {kStarterSkinConductance, "skin conductance (µS)", 1, 20, std::nullopt},
    {kStarterPulse, "pulse (%)", 0, 100, std::nullopt},
    {kStarterBreathing, "breathing (%)", 0, 100, std::nullopt},
    {kStarterEcg, "ECG (mV)", -1, 2, std::pair{0.5, 2.0}},
};

// The values the recording stored of every input, replayed from its file.
std::vector<std::vector<float>> StoredInputValues(const TempDir& dir,
                                                  const std::vector<starter::StoredChannel>& inputs) {
  CDBChannelSet replay;
  replay.SetProcessingMode(acq::kModePacedReplay);
  replay.SetReplayPace(0);
  replay.OpenDataFile(CString(dir.File("Session.dat").c_str()));
  std::vector<std::vector<float>> stored;
  const std::filesystem::path set = dir.path() / "Channels" / "AurelonPro.chs";
  EXPECT_TRUE(replay.ConnectChannelSet(starter::Windows(set), true, nullptr, nullptr));
  Collector replayed;
  for (const starter::StoredChannel& input : inputs) replayed.Add(replay, input.number, uint32_t(input.rate));
  EXPECT_TRUE(replay.Start(false));
  EXPECT_NO_FATAL_FAILURE(ReplayToEnd(replay, replayed));
  replay.CloseDataFile(false, false);
  for (size_t i = 0; i < inputs.size(); ++i) stored.push_back(ValidSamples(replayed.Samples(i), 0, kStarterSeconds));
  return stored;
}

TEST_F(StarterSetLive, TheProSetsSessionStoresTheSkinBreathAndHeartInTheFiguresAClinicianKnows) {
  encoders.ProSettings().sensorTypes = sim::kPhysiologySensorTypes;
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  Collector live;
  std::vector<starter::StoredChannel> channels;
  ASSERT_NO_FATAL_FAILURE(RecordStarterChannels("AurelonPro", dir, window, kStarterSeconds, live, channels));
  std::vector<starter::StoredChannel> inputs;
  std::copy_if(channels.begin(), channels.end(), std::back_inserter(inputs),
               [](const starter::StoredChannel& c) { return c.sensor >= 0; });
  const std::vector<std::vector<float>> stored = StoredInputValues(dir, inputs);
  for (const StarterClinicalFigure& figure : kStarterClinicalFigures) {
    SCOPED_TRACE(figure.what);
    const auto input = std::find_if(inputs.begin(), inputs.end(),
                                    [&](const starter::StoredChannel& c) { return c.sensor == figure.sensor; });
    ASSERT_NE(input, inputs.end()) << "the set has no such input";
    const std::vector<float>& values = stored[size_t(input - inputs.begin())];
    ASSERT_FALSE(values.empty()) << "nothing stored";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    EXPECT_GE(*low, figure.lowest);
    EXPECT_LE(*high, figure.highest);
    if (!figure.peak) continue;
    EXPECT_GE(*high, figure.peak->first) << "the R wave";
    EXPECT_LE(*high, figure.peak->second) << "the R wave";
  }
}

}  // namespace
}  // namespace acqtest
