// The starter channel sets in a live session against the encoder simulator
// behind the real device bridge, as the README's run command serves it: the
// Aurelon Pro over its network link, reporting the sensors that carry its
// physiology, and the older eight-input encoders on a serial line, which
// report none and deliver volts. Each set connects, every one of its
// channels delivers through the real computation library, each input's
// signal lies inside the scale its starter screen shows it in, and the bars
// cross their thresholds.
#include "ChannelSetFiles.h"
#include "LiveControlSettings.h"
#include "LiveEncoders.h"
#include "StarterSetRecording.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/PhysiologySignals.h"
#include "devices/simulators/VoradoriStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

  LiveEncoders encoders{sim::PhysiologySample};
  MessageWindow window;
};

TEST_F(StarterSetLive, TheProSetRunsOnTheSimulatorAndItsSignalsFillTheirScreensScales) {
  encoders.ProSettings().sensorTypes = sim::kPhysiologySensorTypes;
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  RecordStarterSet("AurelonPro", dir, window);
}

// The older eight-input encoders on a serial line (a pseudo-terminal the
// program knows as COM3), the run command's Lumeric among them. They report
// no sensor types, so their inputs come in the encoder's volts. Each is
// opened in its own stream, so that every decoder is run; which stream the
// session start asks for by a set's protocol the session tests check.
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
    int32_t family;  // the encoder's own stream, forced on the devices' opening
    std::function<std::unique_ptr<sim::EncoderStream>()> stream;
  };
  const Case cases[] = {
      {"QuorvelSomnexa", 2, multiplexed(sim::MultiplexedModel::Somnexa, 256)},
      {"QuorvelLumeric", 4, multiplexed(sim::MultiplexedModel::Lumeric, 256)},
      {"QuorvelBrevant", 3, multiplexed(sim::MultiplexedModel::Brevant, 200)},
      {"QuorvelVoradori", 1,
       [&]() -> std::unique_ptr<sim::EncoderStream> {
         return std::make_unique<sim::VoradoriStream>(settings, sim::PhysiologyLegacySource(200));
       }},
  };
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    g_nCurrentEncoderProtocol = BYTE(StoredProtocolOf(c.set));
    const std::unique_ptr<sim::EncoderStream> stream = c.stream();
    sim::PtyEncoderServer line(*stream);
    ASSERT_TRUE(line.Start());
    ScopedEnvironment port;
    port.Set("AURELON_COM_PORTS", "COM3=" + line.SlavePath());
    const testsupport::SimulatorPortOnly ports;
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
