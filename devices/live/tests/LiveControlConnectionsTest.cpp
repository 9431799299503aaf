// Opening connections: a scan by command bits over loopback TCP simulators
// and a fake USB interface unit, forced protocols, a silent port, and a
// Zentr encoder behind a Bluetooth serial port.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "LiveControlSettings.h"
#include "devices/live/CQZRLiveControl.h"
#include "devices/live/tests/FakeBluetoothLink.h"
#include "devices/live/tests/FakeComClass.h"
#include "devices/live/tests/FakePortSources.h"
#include "devices/live/tests/LiveControlSupport.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/ZentrStream.h"
#include "io/ComPortMap.h"
#include "io/D2xx.h"
#include "io/FakeFtdi.h"
#include "io/PseudoTerminal.h"
#include "io/SerialDevice.h"
#include "io/Socket.h"
#include "win32/HResult.h"
#include "win32/Message.h"
#include "win32/Registry.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

using live_test::RegistryScope;

sim::AurelonSettings Model(sim::AurelonModel model, const char* serial) {
  sim::AurelonSettings settings;
  settings.model = model;
  settings.serial = serial;
  return settings;
}

std::u16string SerialOf(CQZRLiveControl& control, int32_t handle) {
  std::u16string serial;
  control.WithEncoder(handle, [&](CQZREncoder& e) {
    serial = e.GetSerialNumber() ? e.GetSerialNumber() : u"";
    return S_OK;
  });
  return serial;
}

// Three loopback servers on consecutive ports: a Flex encoder, a Pro encoder
// and a port that accepts and stays silent.
class ThreeTcpPorts {
 public:
  ThreeTcpPorts() : flex_(flexStream_), pro_(proStream_) {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50 && base_ == 0; ++attempt) {
      const auto base = static_cast<uint16_t>(20000 + random() % 30000);
      int error = 0;
      if (!flex_.Start(base)) continue;
      if (!pro_.Start(static_cast<uint16_t>(base + 1))) {
        flex_.Stop();
        continue;
      }
      silent_ = io::Socket::ListenTcp(static_cast<uint16_t>(base + 2), &error);
      if (!silent_.IsOpen()) {
        flex_.Stop();
        pro_.Stop();
        continue;
      }
      base_ = base;
    }
  }
  ~ThreeTcpPorts() {
    flex_.Stop();
    pro_.Stop();
  }
  uint16_t Base() const { return base_; }

 private:
  sim::AurelonStream flexStream_{Model(sim::AurelonModel::Flex, "TF000001")};
  sim::AurelonStream proStream_{Model(sim::AurelonModel::Pro, "TP000002")};
  sim::TcpEncoderServer flex_;
  sim::TcpEncoderServer pro_;
  io::Socket silent_;
  uint16_t base_ = 0;
};

// A fake USB interface unit with an eight-input Pro encoder behind it.
class FakeUsb {
 public:
  FakeUsb() {
    backend_.Add(unit_.Device());
    io::SetFtdiBackend(&backend_);
  }
  ~FakeUsb() { io::SetFtdiBackend(nullptr); }
  bool IsOpen() const { return unit_.Device()->IsOpen(); }

 private:
  sim::AurelonStream stream_{Model(sim::AurelonModel::Pro8, "UP000003")};
  sim::FakeUsbInterfaceUnit unit_{stream_};
  io::FakeFtdiBackend backend_;
};

TEST(LiveConnections, ScanFindsEachSimulatorUnderItsHandle) {
  RegistryScope registry;
  ThreeTcpPorts tcp;
  ASSERT_NE(tcp.Base(), 0) << "no three consecutive loopback ports";
  FakeUsb usb;
  testsupport::UseLoopbackEncoders(tcp.Base(), 3);
  CQZRLiveControl control;
  ASSERT_EQ(control.Initialize(), S_OK);
  ASSERT_EQ(control.TcpScanNames().size(), 3u);
  EXPECT_EQ(control.TcpScanNames()[0], u"TCP:127.0.0.1:" + win32::FromUtf8(std::to_string(tcp.Base())));

  uint32_t scanned = 77;
  uint32_t detected = 77;
  const uint32_t command = QZRAPI_OCCMD_TCP | QZRAPI_OCCMD_QZUSB0 | QZRAPI_OCCMD_QZUSB1;
  ASSERT_EQ(control.OpenConnections(command, 100, &scanned, &detected), S_OK);
  // The TCP ports are opened one by one on the caller's thread and leave no
  // bits; the USB unit is scanned by a worker, which adopts after them.
  EXPECT_EQ(scanned, static_cast<uint32_t>(QZRAPI_OCCMD_QZUSB0)) << "USB:1 does not open";
  EXPECT_EQ(detected, static_cast<uint32_t>(QZRAPI_OCCMD_QZUSB0));
  EXPECT_EQ(control.EncoderCount(), 3) << "the silent port gave no encoder";
  EXPECT_EQ(SerialOf(control, 0), u"TF000001");
  EXPECT_EQ(SerialOf(control, 1), u"TP000002");
  EXPECT_EQ(SerialOf(control, 2), u"UP000003");
  const int32_t expectedProtocols[] = {QZRAPI_PROT_AURELON_FLEX, QZRAPI_PROT_AURELON_PRO, QZRAPI_PROT_AURELON_PRO};
  const int32_t expectedInputs[] = {10, 10, 8};
  for (int32_t h = 0; h < 3; ++h) {
    control.WithEncoder(h, [&](CQZREncoder& e) {
      EXPECT_EQ(e.GetProtocolType(), expectedProtocols[h]) << "handle " << h;
      EXPECT_EQ(e.GetPhysicalChannelCount(), expectedInputs[h]) << "handle " << h;
      EXPECT_EQ(e.GetState(), QZRAPI_ES_ONLINE);
      return S_OK;
    });
  }
  EXPECT_EQ(control.GlobalTickRate(), 2048);
  EXPECT_EQ(control.GetMasterEncoderHND(), 0);
  EXPECT_EQ(control.TrayState(), 0);

  // Without keep-existing a scan closes what was open first.
  ASSERT_EQ(control.OpenConnections(QZRAPI_OCCMD_QZUSB0, 100, &scanned, &detected), S_OK);
  EXPECT_EQ(control.EncoderCount(), 1);
  EXPECT_EQ(SerialOf(control, 0), u"UP000003");
}

TEST(LiveConnections, ForcedProtocolChoosesThePorts) {
  RegistryScope registry;
  FakeUsb usb;
  CQZRLiveControl control;
  ASSERT_EQ(control.Initialize(), S_OK);
  struct Case {
    const char* what;
    uint32_t command;
    int32_t forced;
    uint32_t detected;
    int32_t encoders;
  };
  const Case cases[] = {
      // The EMG trainer's HID devices are opened in turn; none answers here.
      {"EMG trainer only", QZRAPI_OCCMD_FORCE_AURELON_CORVIX | QZRAPI_OCCMD_AUTODETECT, 9, 0, 0},
      {"Zentr scans no USB unit", QZRAPI_OCCMD_FORCE_ZENTR | QZRAPI_OCCMD_QZUSB0, 10, 0, 0},
      {"Aurelon Pro scans the USB units", QZRAPI_OCCMD_FORCE_AURELON_PRO | QZRAPI_OCCMD_AUTODETECT, 6,
       QZRAPI_OCCMD_QZUSB0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t scanned = 0;
    uint32_t detected = 0;
    ASSERT_EQ(control.OpenConnections(c.command, 100, &scanned, &detected), S_OK);
    EXPECT_EQ(control.ForcedProtocol(), c.forced);
    EXPECT_EQ(detected, c.detected);
    EXPECT_EQ(control.EncoderCount(), c.encoders);
  }
}

TEST(LiveConnections, SilentPortGivesNoHandleAndASecondInitialisationFreesPorts) {
  RegistryScope registry;
  int error = 0;
  io::Socket silent = io::Socket::ListenTcp(0, &error);
  ASSERT_TRUE(silent.IsOpen());
  FakeUsb usb;
  CQZRLiveControl control;
  ASSERT_EQ(control.Initialize(), S_OK);
  int32_t handle = 5;
  const std::u16string name = u"TCP:127.0.0.1:" + win32::FromUtf8(std::to_string(silent.LocalPort()));
  EXPECT_EQ(control.OpenConnection(name.c_str(), 100, &handle), S_OK);
  EXPECT_EQ(handle, -1) << "nothing answered within the probe time";
  EXPECT_EQ(control.EncoderCount(), 0);

  EXPECT_EQ(control.OpenConnection(u"USB:0", 100, &handle), S_OK);
  EXPECT_EQ(handle, 0);
  EXPECT_TRUE(usb.IsOpen());
  ASSERT_EQ(control.Initialize(), S_OK);
  EXPECT_FALSE(usb.IsOpen()) << "the first initialisation's encoder let its port go";
  EXPECT_EQ(control.EncoderCount(), 0);
  EXPECT_EQ(control.OpenConnection(u"USB:0", 100, &handle), S_OK);
  EXPECT_EQ(handle, 0) << "and the port opens again";
}

// A serial port that another reader holds does not open, and no encoder
// shares its bytes.
TEST(LiveConnections, ASerialPortHeldElsewhereDoesNotOpen) {
  RegistryScope registry;
  io::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  io::SetComPortPath(7, pty.SlavePath());
  io::SerialDevice holder;
  ASSERT_TRUE(holder.Open(pty.SlavePath()));
  CQZRLiveControl control;
  ASSERT_EQ(control.Initialize(), S_OK);
  int32_t handle = 5;
  EXPECT_EQ(control.OpenConnection(u"COM7", 100, &handle), QZRResult(QZRAPI_E_OPEN_CONNECTION));
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(control.EncoderCount(), 0);
  io::SetComPortPath(7, "");
}

// A program told to quit while it opens a connection still leaves its
// message loop once the open is over, with the exit code it was given.
TEST(LiveConnections, QuitDuringAnOpenReachesTheClientsMessageLoop) {
  RegistryScope registry;
  int error = 0;
  io::Socket silent = io::Socket::ListenTcp(0, &error);
  ASSERT_TRUE(silent.IsOpen());
  CQZRLiveControl control;
  ASSERT_EQ(control.Initialize(), S_OK);
  const std::u16string name = u"TCP:127.0.0.1:" + win32::FromUtf8(std::to_string(silent.LocalPort()));
  PostQuitMessage(7);  // waiting in the queue when the open starts its waits
  int32_t handle = 5;
  EXPECT_EQ(control.OpenConnection(name.c_str(), 100, &handle), S_OK);
  EXPECT_EQ(handle, -1);
  MSG message{};
  bool quit = false;
  while (!quit && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    quit = message.message == WM_QUIT;
    if (!quit) DispatchMessage(&message);
  }
  ASSERT_TRUE(quit) << "the quit was lost inside the open";
  EXPECT_EQ(message.wParam, 7u);
}

// A Zentr encoder behind the Bluetooth serial port COM12 (and COM4), which
// the Bluetooth link component also reaches over HCI.
TEST(LiveConnections, BluetoothSerialPortsAndTwins) {
  RegistryScope registry;
  live_test::FakePortSources sources;
  sources.AddPort(u"COM12", true);
  sources.AddPort(u"COM4", true);
  sim::ZentrStream stream(sim::ZentrSettings{});
  sim::PtyEncoderServer server(stream);
  ASSERT_TRUE(server.Start());
  live_test::RegisteredFake<live_test::FakeBluetoothLink> link(CLSID_QZRBluetoothLink);
  link->serialText = u"ZT000001";
  CQZRLiveControl control;
  ASSERT_EQ(control.Initialize(), S_OK);
  struct Case {
    const char* what;
    int port;  // where the encoder is served
    uint32_t command;
    uint32_t detected;
    int32_t connectionType;
  };
  const Case cases[] = {
      // A Bluetooth serial port reports the Bluetooth serial bit, whichever bit scanned it.
      {"Zentr forced, COM4 bit", 4, QZRAPI_OCCMD_FORCE_ZENTR | (QZRAPI_OCCMD_COM1 << 3), QZRAPI_OCCMD_BT_COM,
       QZRAPI_CT_COM},
      {"Zentr forced, \\\\.\\COM12", 12, QZRAPI_OCCMD_FORCE_ZENTR | QZRAPI_OCCMD_COM9_256, QZRAPI_OCCMD_BT_COM,
       QZRAPI_CT_COM},
      {"Voradori forced skips Bluetooth ports", 4, QZRAPI_OCCMD_FORCE_VORADORI | (QZRAPI_OCCMD_COM1 << 3), 0, 0},
      {"HCI and serial port: one encoder", 12, QZRAPI_OCCMD_HCIBT | QZRAPI_OCCMD_COM9_256, QZRAPI_OCCMD_BT_COM,
       QZRAPI_CT_COM},
      {"HCI alone", 12, QZRAPI_OCCMD_HCIBT, QZRAPI_OCCMD_HCIBT, QZRAPI_CT_HCIBT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control.SetForcedProtocol(0);
    io::SetComPortPath(c.port, server.SlavePath());
    uint32_t scanned = 0;
    uint32_t detected = 0;
    ASSERT_EQ(control.OpenConnections(c.command, 100, &scanned, &detected), S_OK);
    io::SetComPortPath(c.port, "");
    EXPECT_EQ(detected, c.detected);
    ASSERT_EQ(control.EncoderCount(), c.detected ? 1 : 0);
    if (!c.detected) continue;
    EXPECT_EQ(SerialOf(control, 0), u"ZT000001");
    control.WithEncoder(0, [&](CQZREncoder& e) {
      EXPECT_EQ(e.GetConnectionType(), c.connectionType);
      return S_OK;
    });
  }
}

}  // namespace
