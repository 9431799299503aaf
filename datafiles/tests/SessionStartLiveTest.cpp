// The session start checks against the real device bridge (loaded by name,
// its table filled into the program's) and live encoder control, with an
// Aurelon Flex simulator on a loopback TCP port.
#include <gtest/gtest.h>

#include <random>

#include "LiveControlSettings.h"
#include "ScopedEnvironment.h"
#include "SessionFixtures.h"
#include "com/Activation.h"
#include "com/ServerFolder.h"
#include "acquisition/SessionStartChecks.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "devices/live/IQZRLive.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

using namespace testenv;

namespace {

// Inputs A and B carry EEG sensors, C an EKG sensor, D a heart rate/BVP
// sensor; input E has none connected.
sim::AurelonSettings FlexWithSensors() {
  sim::AurelonSettings settings;
  settings.model = sim::AurelonModel::Flex;
  settings.serial = "BF000007";
  settings.sensorTypes = {2, 2, 6, 4, 2, 5, 17, 10, 8, 13};
  settings.sensorStates = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
  return settings;
}

class SessionStartLiveTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    registry_.Set("AURELON_REGISTRY_DIR", (DataRoot() / "registry").string());
    std::mt19937 random(std::random_device{}());
    uint16_t port = 0;
    for (int attempt = 0; attempt < 50 && port == 0; ++attempt) {
      const auto candidate = static_cast<uint16_t>(20000 + random() % 30000);
      if (server_.Start(candidate)) port = candidate;
    }
    ASSERT_NE(port, 0) << "no free loopback port";
    testsupport::UseLoopbackEncoders(port, 1);
    // The live control is a server of the program folder, as at the program's start.
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);

    // What the session start does: load the bridge, have it fill the
    // program's table, open the devices and set up their channels.
    bridge_ = LoadLibrary((win32::WindowsPath(AURELON_DEVBRIDGE_DIR) + u"\\Devbridge.dll").c_str());
    ASSERT_NE(bridge_, nullptr);
    const auto api = reinterpret_cast<APIFUNCTION>(GetProcAddress(bridge_, kAPIFunctionExport));
    ASSERT_NE(api, nullptr);
    DeviceFunctionTable& devices = acq::Acquisition().m_deviceFunctions;
    ASSERT_EQ(api(0, kBridgeFillFunctionTable, &devices), 0);
    ASSERT_TRUE(devices.OpenDevices(kBridgeFamilyAutodetect));
    ASSERT_EQ(devices.GetDeviceCount(), 1);
    ASSERT_EQ(devices.AssignDeviceHandle(u"BF000007", 0), 0);
    ASSERT_TRUE(devices.AutoSetupChannels());

    set_ = MakeChannelSet();
    g_nNumberOfEncoders = 1;
    g_nCurrentEncoderProtocol = QZRAPI_PROT_AURELON_FLEX;  // one that reports its sensor kinds
  }
  void TearDown() override {
    DeviceFunctionTable& devices = acq::Acquisition().m_deviceFunctions;
    if (devices.CloseDevices) devices.CloseDevices();
    devices = {};
    if (bridge_) FreeLibrary(bridge_);
    server_.Stop();
    SessionTest::TearDown();
  }
  // Inputs of encoder 1, in channel order, with the sensor types the set
  // expects; the needed-input mask follows them.
  void UseInputs(std::initializer_list<std::pair<char, int>> inputs) {
    short mask = 0;
    for (const auto& [letter, sensorType] : inputs) {
      AddRow<CRecPhysChan>(set_, [&, letter = letter, sensorType = sensorType](CRecPhysChan& r) {
        r.PChannelNumber = static_cast<short>(letter - 'A' + 1);
        r.EncoderNumber = 1;
        r.EncoderChannel = CString(static_cast<TCHAR>(letter));
        r.SensorType = static_cast<short>(sensorType);
      });
      mask = static_cast<short>(mask | (1 << (letter - 'A')));
    }
    g_nNeededInputMask[0] = mask;
  }

  ScopedEnvironment registry_;
  testsupport::NoMachineSerialPorts machinePorts_;
  sim::AurelonStream stream_{FlexWithSensors()};
  sim::TcpEncoderServer server_{stream_};
  HMODULE bridge_ = nullptr;
  CString set_;
};

TEST_F(SessionStartLiveTest, TheSimulatorsSensorsSatisfyTheSet) {
  UseInputs({{'A', 3}, {'B', 3}, {'C', 4}, {'D', 5}});
  MessageLog messages;
  bool reminded = false;
  EXPECT_TRUE(CheckEncoderInputsConnected(nullptr, reminded, nullptr));
  // No sensor calibration object is set up: there are no schemes to compare.
  EXPECT_EQ(CheckChannelUnitsMatch(nullptr, 1, 1, 1), 0);
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SessionStartLiveTest, AWrongSensorIsNamed) {
  UseInputs({{'A', 3}, {'B', 3}, {'C', 6}});  // skin conductance asked where an EKG sensor is
  MessageLog messages;
  bool reminded = false;
  EXPECT_FALSE(CheckEncoderInputsConnected(nullptr, reminded, nullptr));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(478) + _T("1C"));
}

TEST_F(SessionStartLiveTest, AnInputWithoutSensorIsNamed) {
  UseInputs({{'A', 3}, {'E', 3}});
  MessageLog messages;
  bool reminded = false;
  EXPECT_FALSE(CheckEncoderInputsConnected(nullptr, reminded, nullptr));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(751) + _T("1E"));
}

}  // namespace
