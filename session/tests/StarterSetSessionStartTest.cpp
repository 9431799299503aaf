// The older encoders' starter sets opened as a live session's start opens
// them: the encoder protocol stored in the set chooses the device family
// through the program's protocol table, the devices of that family are
// opened behind the real bridge with the encoder simulator on a serial line,
// the encoder list is split into the family's encoders and the others as
// the encoder check splits it, and a set whose encoder is among the
// family's records its signals into its starter screens' scales.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ChannelSetFiles.h"
#include "LiveControlSettings.h"
#include "LiveEncoders.h"
#include "MessageWindow.h"
#include "ScopedEnvironment.h"
#include "StarterSetRecording.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "devices/simulators/Corvix3Stream.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/PhysiologySignals.h"
#include "devices/simulators/VoradoriStream.h"
#include "session/SessionDevices.h"

// A namespace of its own: the folder's tests are built as one unit.
namespace starterstart {

using acqtest::LiveEncoders;

class StarterSetSessionStart : public acqtest::ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(encoders.SetUp());
    acq::SetComputationLibrary(nullptr);  // the real computation library
    CopyTemplate("Settings.emp", "Settings.emp");
  }
  void TearDown() override {
    encoders.TearDown();
    acqtest::StopStarterDelivery();
    Program().m_strCurrentChannelSetFile.Empty();
    ChannelSetFilesTest::TearDown();
  }

  LiveEncoders encoders{sim::PhysiologySample};
  acqtest::MessageWindow window;
};

// The session start asks for one stream by the set's protocol: the
// Somnexa's (19200 bit/s) for protocol 2, the Lumeric's (38400 bit/s) for
// protocol 3, the Corvix3 trainer's (9600 bit/s) for protocol 5. No
// protocol of a channel set asks for the Voradori's or the Brevant's
// stream: such an encoder answers, but as an encoder of another protocol,
// and the encoder check asks the user to set its switches to the expected
// one instead of starting.
TEST_F(StarterSetSessionStart, EachOlderSetFindsItsEncoderInTheFamilyOfItsProtocol) {
  sim::LegacySettings settings;
  settings.serialNumber = 321;
  const auto multiplexed = [&](sim::MultiplexedModel model, double ticks) {
    return [=]() -> std::unique_ptr<sim::EncoderStream> {
      return std::make_unique<sim::MultiplexedStream>(model, settings, sim::PhysiologyLegacySource(ticks));
    };
  };
  struct Case {
    const char* set;
    bool found;     // among the encoders of the session's family
    bool recorded;  // and its signals checked against its screens
    std::function<std::unique_ptr<sim::EncoderStream>()> stream;
  };
  const Case cases[] = {
      {"QuorvelSomnexa", true, true, multiplexed(sim::MultiplexedModel::Somnexa, 256)},
      {"QuorvelLumeric", true, true, multiplexed(sim::MultiplexedModel::Lumeric, 256)},
      {"QuorvelBrevant", false, false, multiplexed(sim::MultiplexedModel::Brevant, 200)},
      {"QuorvelVoradori", false, false,
       [&]() -> std::unique_ptr<sim::EncoderStream> {
         return std::make_unique<sim::VoradoriStream>(settings, sim::PhysiologyLegacySource(200));
       }},
      // The trainer's screens are not yet scaled to what it sends.
      {"Corvix3", true, false,
       [&]() -> std::unique_ptr<sim::EncoderStream> {
         return std::make_unique<sim::Corvix3Stream>(settings, false, sim::PhysiologyLegacySource(20, true));
       }},
  };
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    g_nCurrentEncoderProtocol = BYTE(acqtest::StoredProtocolOf(c.set));
    const int family = GetSessionDeviceFamily();
    ASSERT_NE(family, -1) << "a protocol the program has no devices for";
    const std::unique_ptr<sim::EncoderStream> stream = c.stream();
    sim::PtyEncoderServer line(*stream);
    ASSERT_TRUE(line.Start());
    ScopedEnvironment port;
    port.Set("AURELON_COM_PORTS", "COM3=" + line.SlavePath());
    const testsupport::SimulatorPortOnly ports;
    ASSERT_TRUE(table.OpenDevices(family));
    ASSERT_EQ(table.GetDeviceCount(), 1) << "the encoder does not answer in the family's stream";

    char16_t matchName[20] = {};
    char16_t otherName[20] = {};
    char16_t* matchNames[] = {matchName};
    char16_t* otherNames[] = {otherName};
    int32_t matching = 0, others = 0, handle = -1;
    table.ListDevices(1, family, &matching, &others, &handle, matchNames, 20, otherNames);
    EXPECT_EQ(matching, c.found ? 1 : 0);
    EXPECT_EQ(others, c.found ? 0 : 1);
    if (c.recorded) {
      ASSERT_EQ(table.AssignDeviceHandle(matchName, handle), 0);
      // Until the encoder's first status the inputs come in their sensors'
      // units, then in volts: the first two seconds are left out.
      acqtest::RecordStarterSet(c.set, dir, window, 2.0);
      acq::CloseAcquisition();
    }
    table.CloseDevices();
    line.Stop();
  }
}

}  // namespace starterstart
