// A Zentr receiver on a serial port: the sensor simulator streams into a
// pseudo-terminal that the serial transport opens as the port.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "WireluxLibrary.h"
#include "ZentrTestStream.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/wireless/BLEComm.h"
#include "devices/wireless/DeviceTransports.h"
#include "devices/wireless/SerialComm.h"
#include "devices/wireless/WireluxApi.h"
#include "devices/wireless/ZentrDevice.h"
#include "io/ComPortMap.h"
#include "win32/Message.h"
#include "win32/Thread.h"

using namespace std::chrono_literals;

namespace {

constexpr int kPort = 41;

struct WirelessSerial : ::testing::Test {
  WirelessSerial() {
    EXPECT_TRUE(server.Start());
    io::SetComPortPath(kPort, server.SlavePath());
  }
  ~WirelessSerial() override { io::SetComPortPath(kPort, ""); }

  static ZentrDeviceRecord Receiver(const char* port) {
    ZentrDeviceRecord record{};
    record.linkType = kZentrLinkSerial;
    record.kind = kZentrKindSensor;
    std::strcpy(record.deviceId, port);
    std::strcpy(record.serialNumber, "Ze123456");
    return record;
  }

  sim::ZentrSensorFrames sensor;
  sim::PtyEncoderServer server{sensor};
};

TEST_F(WirelessSerial, FramesOnThePortSynchroniseTheDevice) {
  QZR::ZentrKeyTable keys;
  ASSERT_TRUE(keys.Parse(zentrtest::KeyFileText(sensor.Settings())));
  auto transport = QZR::MakeTransport(Receiver("COM41"));
  ASSERT_NE(transport, nullptr);
  auto device = std::make_shared<QZR::ZentrDevice>(transport, Receiver("COM41"), keys);
  std::atomic<int> good{0};
  device->SetCallbacks([&](QZR::GenericDevice*, const QZR::FramePtr& f, void*) { good += f->primarySample == 900; },
                       nullptr, nullptr);
  ASSERT_EQ(device->Open(), 0);
  ASSERT_EQ(device->Connect(true), 0);
  for (int i = 0; i < 2000 && good < 30; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_GE(good, 30);
  EXPECT_EQ(device->Close(), 0);
  EXPECT_FALSE(transport->IsConnected());
}

TEST_F(WirelessSerial, AMissingPortAnswersTwo) {
  QZR::SerialComm serial;
  serial.SetSerialParameters({u"ttyNoSuchPort9", 8, 921600, 0, 0});
  EXPECT_EQ(serial.Open(), 2);
  EXPECT_FALSE(serial.IsConnected());
  EXPECT_EQ(serial.Write(reinterpret_cast<const uint8_t*>("x"), 1), 0);
}

// Either kind of parameters goes to any transport through the interface:
// each takes its own and ignores the other's.
TEST_F(WirelessSerial, EachTransportTakesItsOwnParametersAndIgnoresTheOthers) {
  QZR::SerialComm serial;
  QZR::CommunicationInterface& port = serial;
  EXPECT_EQ(port.SetSerialParameters({u"COM41", 8, 921600, 0, 0}), 0);
  EXPECT_EQ(port.SetBleParameters(QZR::BleParameters{0x112233445566, {}, {}, {}, {}}), 0);
  EXPECT_EQ(port.Open(), 0) << "the port named by its own parameters opens";
  EXPECT_TRUE(port.IsConnected());
  EXPECT_EQ(port.Close(), 0);

  QZR::BLEComm ble;
  QZR::CommunicationInterface& link = ble;
  EXPECT_EQ(link.SetSerialParameters({u"COM41", 8, 921600, 0, 0}), 0);
  EXPECT_FALSE(link.IsConnected());
}

// The library from a folder with the sensor's key file, streaming through
// its exports.
TEST_F(WirelessSerial, TheLibraryStreamsAReceiver) {
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  TempDir dir;
  std::filesystem::copy_file(AURELON_WIRELUX, dir.path() / "Wirelux.so");
  std::ofstream(dir.path() / "WireluxKeys.txt") << zentrtest::KeyFileText(sensor.Settings());
  zentrtest::Library library(dir.path() / "Wirelux.so");
  ASSERT_TRUE(library.Loaded());
  const auto session = library.Get<decltype(&QZR_NG_SessionCreate)>(kOrdSessionCreate)(GetCurrentThreadId());
  library.Get<decltype(&QZR_NG_SessionAddDevice)>(kOrdSessionAddDevice)(session, Receiver("COM41"), 2);
  int32_t rate = 0;
  uint64_t key = 9;
  ASSERT_EQ(library.Get<decltype(&QZR_NG_SessionConnectChannel)>(kOrdSessionConnectChannel)(session, 2, 0, &rate, &key),
            0);
  EXPECT_EQ(rate, 300);
  ASSERT_EQ(library.Get<decltype(&QZR_NG_SessionStart)>(kOrdSessionStart)(session), 0);
  const auto available = library.Get<decltype(&QZR_NG_SessionGetAvailableData)>(kOrdSessionGetAvailableData);
  int32_t count = 0;
  for (int i = 0; i < 3000 && count < 50; ++i) {
    available(session, key, &count);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_GE(count, 50);
  float values[50];
  uint32_t n = 50;
  ASSERT_EQ(library.Get<decltype(&QZR_NG_SessionGetData)>(kOrdSessionGetData)(session, key, values, &n), 0);
  EXPECT_EQ(n, 50u);
  for (const float v : values) EXPECT_FLOAT_EQ(v, 35.0f);
  float percent = 0, volts = 0;
  library.Get<decltype(&QZR_NG_SessionGetDeviceBattery)>(kOrdSessionGetDeviceBattery)(session, 2, &percent, &volts);
  EXPECT_FLOAT_EQ(volts, 3.9f);
  EXPECT_EQ(library.Get<decltype(&QZR_NG_SessionRelease)>(kOrdSessionRelease)(session), 0);
}

TEST_F(WirelessSerial, OnlySerialAndLeRecordsHaveALink) {
  ZentrDeviceRecord record = Receiver("");
  record.linkType = kZentrLinkBluetoothLE;
  ASSERT_NE(QZR::MakeTransport(record), nullptr);
  EXPECT_EQ(QZR::MakeTransport(record)->transportType, 2);
  record.linkType = kZentrLinkBluetooth;
  EXPECT_EQ(QZR::MakeTransport(record), nullptr);
}

}  // namespace
