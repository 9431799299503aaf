// The starter channel sets in a live session against the encoder simulator
// behind the real device bridge, as the README's run command serves it: the
// Aurelon Pro over its network link, reporting the sensors that carry its
// physiology, and the older eight-input encoders on a serial line, which
// report none and deliver volts. Each set connects, every one of its
// channels delivers through the real computation library, each input's
// signal lies inside the scale its starter screen shows it in, and the bars
// cross their thresholds.
#include "ChannelSetFiles.h"
#include "LiveEncoders.h"
#include "StarterContentFiles.h"
#include "TestSet.h"
#include "datafiles/SessionSettingsTemp.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/PhysiologySignals.h"
#include "devices/simulators/VoradoriStream.h"
#include "io/SerialPortSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace acqtest {
namespace {

namespace fs = std::filesystem;

Collector* g_starterLive = nullptr;
void DeliverStarter() {
  if (g_starterLive) g_starterLive->Take();
}

constexpr short kTemperature = 7;
constexpr double kSeconds = 6.0;  // the heart rate comes with the third beat
// The older encoders' protocol of the channel sets, and its device family.
constexpr int kSerialLineProtocol = 3;
constexpr int32_t kSerialLineFamily = 4;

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

// Records the starter set `name` live for kSeconds from the devices the
// bridge has opened, and checks every channel against its starter screens:
// each input inside the scale of its line graph on "Senales.scr" and
// covering a fair part of it, and each bar of "BarrasLineas.scr" crossing
// its threshold. The first `settleSeconds` are left out.
void RecordStarterSet(const std::string& name, const TempDir& dir, const MessageWindow& window,
                      double settleSeconds = 0) {
  const fs::path set = dir.path() / "Channels" / (name + ".chs");
  fs::copy_file(starter::kContent / "Channels" / (name + ".chs"), set);
  Program().m_strCurrentChannelSetFile = CString(win32::FromUtf8(name + ".chs").c_str());
  ASSERT_TRUE(CreateSessionSettingsTemp(nullptr, CString()));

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

  const fs::path screens = starter::kContent / "Screens" / name;
  const auto scales = starter::LineScalesOf(screens / "Senales.scr");
  const auto thresholds = starter::BarThresholdsOf(screens / "BarrasLineas.scr");
  for (size_t i = 0; i < channels.size(); ++i) {
    const starter::StoredChannel& channel = channels[i];
    SCOPED_TRACE("channel " + std::to_string(channel.number));
    const std::vector<float>& samples = collector.Samples(i);
    std::vector<float> values;
    for (size_t k = size_t(double(samples.size()) * settleSeconds / kSeconds); k < samples.size(); ++k)
      if (acq::IsValid(samples[k])) values.push_back(samples[k]);
    ASSERT_TRUE(std::any_of(values.begin(), values.end(), [](float v) { return v != 0.0f; })) << "no data";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (const auto threshold = thresholds.find(channel.number); threshold != thresholds.end()) {
      EXPECT_LT(*low, threshold->second) << "the bar never falls below its threshold";
      EXPECT_GT(*high, threshold->second) << "the bar never crosses its threshold";
    }
    const auto scale = scales.find(channel.number);
    if (scale == scales.end()) continue;  // a virtual channel, or an input the screen leaves out
    const auto [bottom, top] = scale->second;
    EXPECT_GE(*low, bottom);
    EXPECT_LE(*high, top);
    // The temperature drifts over minutes: in seconds it may stand still.
    if (channel.sensor != kTemperature) EXPECT_GT(*high - *low, 0.2 * (top - bottom)) << "a thin trace";
  }
}

TEST_F(StarterSetLive, TheProSetRunsOnTheSimulatorAndItsSignalsFillTheirScreensScales) {
  encoders.ProSettings().sensorTypes = sim::kPhysiologySensorTypes;
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  RecordStarterSet("AurelonPro", dir, window);
}

// The machine's serial ports are the simulator's pseudo-terminal alone,
// mapped as COM3: the detection probes no real port.
class SimulatorPortOnly final : public io::SerialPortSource {
 public:
  SimulatorPortOnly() { io::SetSerialPortSource(this); }
  ~SimulatorPortOnly() override { io::SetSerialPortSource(nullptr); }
  std::optional<std::vector<io::PresentSerialPort>> PresentPorts() override {
    return std::vector<io::PresentSerialPort>{{u"COM3", u"Communications Port"}};
  }
};

// The older eight-input encoders on a serial line (a pseudo-terminal the
// program knows as COM3), the run command's Lumeric among them. They report
// no sensor types, so their inputs come in the encoder's volts.
TEST_F(StarterSetLive, TheSerialLineSetsRunOnTheSimulatorAndTheirSignalsFillTheirScreensScales) {
  sim::LegacySettings settings;
  settings.serialNumber = 321;
  const auto multiplexed = [&](sim::MultiplexedModel model, double ticks) {
    return [=]() -> std::unique_ptr<sim::EncoderStream> {
      return std::make_unique<sim::MultiplexedStream>(model, settings, sim::PhysiologyLegacySource(ticks));
    };
  };
  struct Case {
    const char* set;
    int32_t family;  // the protocol the devices are opened with
    std::function<std::unique_ptr<sim::EncoderStream>()> stream;
  };
  const Case cases[] = {
      {"QuorvelSomnexa", 2, multiplexed(sim::MultiplexedModel::Somnexa, 256)},
      {"QuorvelLumeric", kSerialLineFamily, multiplexed(sim::MultiplexedModel::Lumeric, 256)},
      {"QuorvelBrevant", 3, multiplexed(sim::MultiplexedModel::Brevant, 200)},
      {"QuorvelVoradori", 1,
       [&]() -> std::unique_ptr<sim::EncoderStream> {
         return std::make_unique<sim::VoradoriStream>(settings, sim::PhysiologyLegacySource(200));
       }},
  };
  g_nCurrentEncoderProtocol = kSerialLineProtocol;
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    const std::unique_ptr<sim::EncoderStream> stream = c.stream();
    sim::PtyEncoderServer line(*stream);
    ASSERT_TRUE(line.Start());
    ScopedEnvironment port;
    port.Set("AURELON_COM_PORTS", "COM3=" + line.SlavePath());
    const SimulatorPortOnly ports;
    ASSERT_TRUE(table.OpenDevices(c.family));
    ASSERT_EQ(table.GetDeviceCount(), 1);
    ASSERT_EQ(table.AssignDeviceHandle(u"PC+00321", 0), 0);
    // Until the encoder's first status the inputs come in their sensors'
    // units, then in volts: the values of the first two seconds are left
    // out (the slowest encoder's status comes about once a second).
    RecordStarterSet(c.set, dir, window, 2.0);
    acq::CloseAcquisition();
    table.CloseDevices();
    line.Stop();
  }
}

}  // namespace
}  // namespace acqtest
