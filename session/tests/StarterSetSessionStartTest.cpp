// Each starter channel set opened as a live session's start opens it: the
// encoder protocol stored in the set chooses the device family through the
// program's protocol table, the devices of that family are opened behind
// the real bridge with an encoder simulator of the set's model, and the
// encoder list, split into the family's encoders and the others as the
// encoder check splits it, has the encoder among the family's. The current
// encoders are reached behind the maker's USB interface unit, the older
// encoders and the trainer on a serial line, the Zentr on a Bluetooth
// serial port, as their families scan. The Oskr headset, which reports
// itself as a Pro but streams on a serial line, is found by a detection over
// the serial line and must still fall among the family of its set's
// protocol. A set that is recorded connects
// every input to the sensor the device reports there, and delivers its
// signals into its starter screens' scales and across its bars' thresholds
// (its slow signals hurried, so that the seconds recorded span their
// cycles), every screen naming each figure with its unit.
// And every starter set on the encoders the run command serves, each where
// its family looks: its session finds the one encoder of its family, and
// every input delivers. Two sessions in a row on the Pro, the eight-input
// Pro's set and then the Pro's, read a steady heart rate wherever in the
// pulse's beat the second begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChannelSetFiles.h"
#include "ChildProcess.h"
#include "LiveControlSettings.h"
#include "LiveEncoders.h"
#include "MessageWindow.h"
#include "ScopedEnvironment.h"
#include "StarterSetRecording.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/AcquisitionValues.h"
#include "com/ServerFolder.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "devices/bridge/Devbridge.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/Corvix3Stream.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/PhysiologySignals.h"
#include "devices/simulators/VoradoriStream.h"
#include "devices/simulators/ZentrStream.h"
#include "io/D2xx.h"
#include "io/FakeFtdi.h"
#include "session/SessionDevices.h"
#include "win32/Path.h"
#include "win32/Utf.h"

// A namespace of its own: the folder's tests are built as one unit.
namespace starterstart {

using StreamMaker = std::function<std::unique_ptr<sim::EncoderStream>()>;

// How the session's family reaches the encoder.
enum class Road {
  UsbUnit,     // the family's own scan, behind the USB interface unit
  SerialLine,  // the family's own scan, on a serial line (COM3)
  Bluetooth,   // the family's own scan, on a Bluetooth serial port (COM12)
  Detected,    // a detection over a serial line, then listed by the family
};

// One encoder started as a session of a starter set starts it.
struct Case {
  const char* name;  // the case's test name
  const char* set;
  Road road;
  bool found;     // among the encoders of the session's family
  bool recorded;  // and its signals checked against its screens
  StreamMaker stream;
};

// The bridge loaded as a session start loads it, the live control registered.
class StarterSetDevices : public acqtest::ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    responder.OnMessageBox(u"", IDOK);
    // The live control is a server of the program folder, as at the program's start.
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
    ASSERT_NO_FATAL_FAILURE(acqtest::LoadDeviceBridge(bridge));
    acq::SetComputationLibrary(nullptr);  // the real computation library
    CopyTemplate("Settings.emp", "Settings.emp");
    io::SetFtdiBackend(&usb);  // no USB interface unit but a case's own
  }
  void TearDown() override {
    acq::StopAcquisitionThread(true);
    acq::CloseAcquisition();
    acqtest::UnloadDeviceBridge(bridge);
    io::SetFtdiBackend(nullptr);
    acqtest::StopStarterDelivery();
    Program().m_strCurrentChannelSetFile.Empty();
    ChannelSetFilesTest::TearDown();
  }

  // Whether the one encoder the devices have is among the session's family's
  // own, as `found` expects; its name in `name`.
  bool ExpectOneEncoderOfTheFamily(int family, bool found, char16_t (&name)[20], int32_t& handle) {
    char16_t otherName[20] = {};
    char16_t* matchNames[] = {name};
    char16_t* otherNames[] = {otherName};
    int32_t matching = 0, others = 0;
    acq::Acquisition().m_deviceFunctions.ListDevices(1, family, &matching, &others, &handle, matchNames, 20,
                                                     otherNames);
    EXPECT_EQ(matching, found ? 1 : 0) << "the session's family is " << family;
    EXPECT_EQ(others, found ? 0 : 1);
    return matching == 1;
  }

  TempDir registry;
  ScopedEnvironment environment;
  win32::ScriptedResponder responder;
  io::FakeFtdiBackend usb;
  HMODULE bridge = nullptr;
  acqtest::MessageWindow window;
};

class StarterSetSessionStart : public StarterSetDevices, public ::testing::WithParamInterface<Case> {};

StreamMaker Aurelon(sim::AurelonModel model, const char* serial) {
  return [=]() -> std::unique_ptr<sim::EncoderStream> {
    sim::AurelonSettings settings = acqtest::SimulatorSettings(model, serial);
    settings.sensorTypes = sim::kPhysiologySensorTypes;
    return std::make_unique<sim::AurelonStream>(settings, acqtest::HurriedPhysiologySample);
  };
}

sim::LegacySettings OlderEncoder() {
  sim::LegacySettings settings;
  settings.serialNumber = 321;
  return settings;
}

StreamMaker Multiplexed(sim::MultiplexedModel model, double ticks) {
  return [=]() -> std::unique_ptr<sim::EncoderStream> {
    return std::make_unique<sim::MultiplexedStream>(
        model, OlderEncoder(), sim::PhysiologyLegacySource(ticks, false, acqtest::HurriedPhysiologySample));
  };
}

StreamMaker Wireless(sim::ZentrModel model, const char* serial) {
  return [=]() -> std::unique_ptr<sim::EncoderStream> {
    sim::ZentrSettings settings;
    settings.model = model;
    settings.serial = serial;
    return std::make_unique<sim::ZentrStream>(settings, model == sim::ZentrModel::OskrEEG
                                                            ? sim::ZentrSource(sim::PhysiologyOskrSample)
                                                            : sim::ZentrSource(acqtest::HurriedZentrSample));
  };
}

const Case kCases[] = {
    {"Flex", "AurelonFlex", Road::UsbUnit, true, true, Aurelon(sim::AurelonModel::Flex, "BF000002")},
    {"Pro", "AurelonPro", Road::UsbUnit, true, true, Aurelon(sim::AurelonModel::Pro, "BP000001")},
    {"Pro8", "AurelonPro8", Road::UsbUnit, true, true, Aurelon(sim::AurelonModel::Pro8, "BP000003")},
    {"Somnexa", "QuorvelSomnexa", Road::SerialLine, true, true, Multiplexed(sim::MultiplexedModel::Somnexa, 256)},
    {"Lumeric", "QuorvelLumeric", Road::SerialLine, true, true, Multiplexed(sim::MultiplexedModel::Lumeric, 256)},
    {"Corvix3", "Corvix3", Road::SerialLine, true, true,
     []() -> std::unique_ptr<sim::EncoderStream> {
       return std::make_unique<sim::Corvix3Stream>(OlderEncoder(), false, sim::PhysiologyLegacySource(20, true));
     }},
    {"Oskr", "OskrEEG", Road::Detected, true, true, Wireless(sim::ZentrModel::OskrEEG, "OK000001")},
    {"Zentr", "Zentr", Road::Bluetooth, true, true, Wireless(sim::ZentrModel::Zentr, "ZT000001")},
    // No set asks for the Voradori's or the Brevant's stream: such an
    // encoder answers at its line speed as an encoder of another protocol,
    // and the encoder check asks the user to switch it to the expected one.
    {"VoradoriUnderTheLegacyMode", "QuorvelSomnexa", Road::SerialLine, false, false,
     []() -> std::unique_ptr<sim::EncoderStream> {
       return std::make_unique<sim::VoradoriStream>(OlderEncoder(), sim::PhysiologyLegacySource(200));
     }},
    {"BrevantUnderOtherMakersEquipment", "QuorvelLumeric", Road::SerialLine, false, false,
     Multiplexed(sim::MultiplexedModel::Brevant, 200)},
};

TEST_P(StarterSetSessionStart, EachSetFindsItsEncoderInTheFamilyOfItsProtocol) {
  const Case& c = GetParam();
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  g_nCurrentEncoderProtocol = BYTE(acqtest::StoredProtocolOf(c.set));
  const int family = GetSessionDeviceFamily();
  ASSERT_NE(family, -1) << "a protocol the program has no devices for";
  const std::unique_ptr<sim::EncoderStream> stream = c.stream();
  std::unique_ptr<sim::FakeUsbInterfaceUnit> unit;
  std::unique_ptr<sim::PtyEncoderServer> line;
  ScopedEnvironment port;
  const testsupport::SimulatorPortOnly ports(c.road == Road::Bluetooth ? u"COM12" : u"COM3");
  if (c.road == Road::UsbUnit) {
    auto* aurelon = dynamic_cast<sim::AurelonStream*>(stream.get());
    ASSERT_NE(aurelon, nullptr);
    unit = std::make_unique<sim::FakeUsbInterfaceUnit>(*aurelon);
    usb.Add(unit->Device());
  } else {
    line = std::make_unique<sim::PtyEncoderServer>(*stream);
    ASSERT_TRUE(line->Start());
    if (c.road == Road::Bluetooth)
      port.Set("AURELON_BLUETOOTH_PORTS", "COM12=" + line->SlavePath());
    else
      port.Set("AURELON_COM_PORTS", "COM3=" + line->SlavePath());
  }
  ASSERT_TRUE(table.OpenDevices(c.road == Road::Detected ? kBridgeFamilyAutodetect : family));
  ASSERT_EQ(table.GetDeviceCount(), 1) << "the encoder does not answer where the family looks";

  char16_t matchName[20] = {};
  int32_t handle = -1;
  const bool matched = ExpectOneEncoderOfTheFamily(family, c.found, matchName, handle);
  if (c.recorded && matched) {
    ASSERT_EQ(table.AssignDeviceHandle(matchName, handle), 0);
    // Until the older encoders' first status their inputs come in their
    // sensors' units, then in volts: the first two seconds are left out.
    const size_t messages = responder.Requests().size();
    acqtest::RecordStarterSet(c.set, dir, window, 2.0);
    // Each input finds the sensor it was set up for ("Wrong sensor type" otherwise).
    for (size_t k = messages; k < responder.Requests().size(); ++k)
      ADD_FAILURE() << "a message while recording: " << win32::ToUtf8(responder.Requests()[k].text);
    acq::CloseAcquisition();
  }
  table.CloseDevices();
  if (line) line->Stop();
  usb.Clear();
}

INSTANTIATE_TEST_SUITE_P(Sets, StarterSetSessionStart, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The encoders of the run command: its script that serves them, started with
// a command that writes out the environment the script gives it and then
// waits; the ports named there become this process's.
class StarterSetOnTheRunCommand : public StarterSetDevices, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    StarterSetDevices::SetUp();
    io::SetFtdiBackend(nullptr);  // the converters the run command lists
  }

  void ServeTheRunCommandsEncoders() {
    const std::filesystem::path named = dir.path() / "ports";
    encoders.emplace(AURELON_SERVE_ENCODERS,
                     std::vector<std::string>{AURELON_BUILD_DIR, "/bin/sh", "-c",
                                              "env > \"$0.part\" && mv \"$0.part\" \"$0\" && exec sleep 100000",
                                              named.string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(named) && std::chrono::steady_clock::now() < deadline && !encoders->WaitFor({}))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(named)) << "the run command's encoders did not start";
    std::ifstream lines(named);
    for (std::string line; std::getline(lines, line);)
      for (const char* name : {"AURELON_COM_PORTS", "AURELON_FTDI_TTYS", "AURELON_BLUETOOTH_PORTS"})
        if (line.starts_with(std::string(name) + "=")) environment.Set(name, line.substr(std::strlen(name) + 1));
  }

  std::optional<testx::ChildProcess> encoders;
};

// The Oskr headset reports itself as a Pro: its set's session looks for it
// where the Pro's does, behind the USB interface unit and on the Bluetooth
// link component, and takes the first Pro it finds there. The run command
// serves the Pro; the headset, which streams on a Bluetooth serial port,
// has no road of its own to its set.
std::vector<std::string> StarterSetNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(starter::kContent / "Channels"))
    if (entry.path().stem() != "OskrEEG") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The seconds each set records, and those of them that come before every
// input has delivered: the older encoders' first status, the Zentr's first
// skin readings.
constexpr double kShortSession = 2.0;
constexpr double kFirstDeliveries = 1.0;

TEST_P(StarterSetOnTheRunCommand, EveryStarterSetStartsASessionOnTheRunCommandsEncoders) {
  const std::string& set = GetParam();
  ASSERT_NO_FATAL_FAILURE(ServeTheRunCommandsEncoders());
  g_nCurrentEncoderProtocol = BYTE(acqtest::StoredProtocolOf(set));
  const int family = GetSessionDeviceFamily();
  ASSERT_NE(family, -1) << "a protocol the program has no devices for";
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  ASSERT_TRUE(table.OpenDevices(family));
  ASSERT_EQ(table.GetDeviceCount(), 1) << "no encoder where the family looks";
  char16_t name[20] = {};
  int32_t handle = -1;
  ASSERT_TRUE(ExpectOneEncoderOfTheFamily(family, true, name, handle));
  ASSERT_EQ(table.AssignDeviceHandle(name, handle), 0);
  const size_t messages = responder.Requests().size();
  acqtest::Collector collector;
  std::vector<starter::StoredChannel> channels;
  ASSERT_NO_FATAL_FAILURE(acqtest::RecordStarterChannels(set, dir, window, kShortSession, collector, channels));
  for (size_t k = messages; k < responder.Requests().size(); ++k)
    ADD_FAILURE() << "a message while recording: " << win32::ToUtf8(responder.Requests()[k].text);
  for (size_t i = 0; i < channels.size(); ++i)
    if (channels[i].sensor >= 0)
      EXPECT_TRUE(acqtest::AnyNonZero(acqtest::ValidSamples(collector.Samples(i), kFirstDeliveries, kShortSession)))
          << "input " << channels[i].number << " delivers nothing";
  acq::CloseAcquisition();
  table.CloseDevices();
}

INSTANTIATE_TEST_SUITE_P(Sets, StarterSetOnTheRunCommand, ::testing::ValuesIn(StarterSetNames()),
                         [](const auto& info) { return info.param; });

}  // namespace starterstart


namespace starterstart {

// Two sessions in a row on the Pro the run command serves: one on the
// eight-input Pro's set, then one on the Pro's. The encoder streams on
// between them, so the second begins wherever in the pulse's beat the
// first left it; each case begins it at another point of the beat. From its
// third beat on, each session's heart rate reads the pulse's 68 a minute.
class StarterSetTwoSessions : public StarterSetDevices, public ::testing::WithParamInterface<double> {
 protected:
  // The simulator's beat, in frames of its stream.
  static constexpr double kBeatFrames = 2048.0 * 60.0 / 68.0;

  // Records the set for `seconds` once the stream stands `share` of a beat
  // past the point where the last session began; answers the heart rate's
  // values from the third beat on.
  std::vector<float> HeartRateOf(const std::string& set, double seconds, double share) {
    DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
    g_nCurrentEncoderProtocol = BYTE(acqtest::StoredProtocolOf(set));
    const int family = GetSessionDeviceFamily();
    EXPECT_TRUE(table.OpenDevices(family));
    char16_t name[20] = {};
    int32_t handle = -1;
    std::vector<float> rates;
    if (!ExpectOneEncoderOfTheFamily(family, true, name, handle) || table.AssignDeviceHandle(name, handle) != 0)
      return rates;
    std::filesystem::remove(dir.path() / "Channels" / (set + ".chs"));
    acqtest::Collector collector;
    std::vector<starter::StoredChannel> channels;
    const auto startInTheBeat = [&] {
      const auto next = [&] {
        uint32_t sequence = 0;
        unit->Pump().WithStream([&](sim::EncoderStream&) { sequence = stream->NextSequence(); });
        return sequence;
      };
      const uint32_t target = begun + uint32_t(std::ceil(share * kBeatFrames));
      while (std::fmod(double(next() - target), kBeatFrames) > 16.0) std::this_thread::yield();
      begun = next();
    };
    EXPECT_NO_FATAL_FAILURE(acqtest::RecordStarterChannels(set, dir, window, seconds, collector, channels, startInTheBeat));
    acq::CloseAcquisition();
    table.CloseDevices();
    for (size_t i = 0; i < channels.size(); ++i) {
      const starter::StoredChannel& channel = channels[i];
      const auto input = std::find_if(channels.begin(), channels.end(),
                                      [&](const starter::StoredChannel& c) { return c.number == channel.input; });
      // The rate the beats' intervals give, not a statistic taken over it.
      const bool heartRate = channel.sensor < 0 && !channel.statistic && input != channels.end() &&
                             input->sensor < 0 && !input->statistic &&
                             starter::SourceSensorOf(channels, channel) == kPulseSensor;
      if (!heartRate) continue;
      for (float value : acqtest::ValidSamples(collector.Samples(i), kThirdBeat, seconds)) rates.push_back(value);
    }
    return rates;
  }

  void SetUp() override {
    StarterSetDevices::SetUp();
    sim::AurelonSettings settings = acqtest::SimulatorSettings(sim::AurelonModel::Pro, "BP000001");
    settings.sensorTypes = sim::kPhysiologySensorTypes;
    stream = std::make_unique<sim::AurelonStream>(settings, sim::PhysiologySample);
    unit = std::make_unique<sim::FakeUsbInterfaceUnit>(*stream);
    usb.Add(unit->Device());
  }
  void TearDown() override {
    usb.Clear();
    unit.reset();
    StarterSetDevices::TearDown();
  }

  static constexpr short kPulseSensor = 5;
  static constexpr double kThirdBeat = 3.0;
  std::unique_ptr<sim::AurelonStream> stream;
  std::unique_ptr<sim::FakeUsbInterfaceUnit> unit;
  uint32_t begun = 0;
};

TEST_P(StarterSetTwoSessions, TheProSetAfterTheEightInputProSetReadsASteadyHeartRate) {
  for (const auto& [set, seconds, share] : {std::tuple{"AurelonPro8", 4.0, 0.0}, std::tuple{"AurelonPro", 7.0, GetParam()}}) {
    SCOPED_TRACE(set);
    const std::vector<float> rates = HeartRateOf(set, seconds, share);
    ASSERT_FALSE(rates.empty()) << "no heart rate";
    for (float rate : rates) ASSERT_NEAR(rate, 68.0f, 0.5f) << "beats a minute";
  }
}

INSTANTIATE_TEST_SUITE_P(PointsOfTheBeat, StarterSetTwoSessions, ::testing::Values(0.0, 0.25, 0.5, 0.75));

}  // namespace starterstart
