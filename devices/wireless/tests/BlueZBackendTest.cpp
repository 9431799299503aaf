// The BlueZ back end of the Bluetooth layer against a stand-in BlueZ on a
// private bus: the paired LE and classic lists, discovery with RSSI and
// manufacturer data, and a sensor opened through its GATT objects whose
// notifications and link changes reach the LE transport's callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "BleTestSensors.h"
#include "devices/wearable/tests/StandInBluez.h"
#include "devices/wireless/BleScanner.h"
#include "devices/wireless/DeviceEnumeration.h"
#include "devices/wireless/DeviceTransports.h"
#include "io/BluetoothSource.h"

using namespace std::chrono_literals;

namespace {

const std::vector<orvotest::StandInDevice> kDevices = {
    {"00:11:22:33:44:01", "Zentr01", true, 0, true},
    {"00:11:22:33:44:02", "Headset", true, 0x240404},
    {"00:11:22:33:44:03", "Zentr03", false},
};

template <class Ready>
bool WaitUntil(Ready ready) {
  for (int i = 0; i < 2000 && !ready(); ++i) std::this_thread::sleep_for(1ms);
  return ready();
}

struct BlueZBackend : ::testing::Test {
  orvotest::StandInBluez bluez{kDevices};
  io::BluezSource source;
};

TEST_F(BlueZBackend, ListsPairedLeAndClassicDevices) {
  ASSERT_TRUE(bluez.Ready()) << "dbus-daemon runs and the stand-in owns org.bluez";
  const auto le = source.PairedLowEnergyDevices();
  ASSERT_EQ(le.size(), 1u);
  EXPECT_EQ(le[0].address, 0x001122334401u);
  EXPECT_EQ(le[0].name, "Zentr01");
  EXPECT_EQ(le[0].id, "/org/bluez/hci0/dev_0");
  const auto classic = source.PairedClassicDevices();
  ASSERT_EQ(classic.size(), 1u);
  EXPECT_EQ(classic[0].name, "Headset");

  io::SetBluetoothSource(&source);
  const auto records = QZR::EnumerateDevices();
  io::SetBluetoothSource(nullptr);
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].linkType, 2);
  EXPECT_EQ(records[0].kind, 4);
  EXPECT_STREQ(records[0].deviceId, "/org/bluez/hci0/dev_0");
  EXPECT_EQ(records[1].linkType, 4);
}

TEST_F(BlueZBackend, DiscoveryReportsAdvertisementsWithRssiAndManufacturerData) {
  ASSERT_TRUE(bluez.Ready());
  auto watcher = source.CreateAdvertisementWatcher();
  ASSERT_NE(watcher, nullptr);
  std::mutex lock;
  std::vector<io::BluetoothAdvertisement> heard;
  ASSERT_TRUE(watcher->Start([&](const io::BluetoothAdvertisement& a) {
    std::lock_guard guard(lock);
    heard.push_back(a);
  }));
  EXPECT_TRUE(bluez.Discovering());
  EXPECT_EQ(bluez.DiscoveryTransport(), "le");
  bluez.Advertise(0, -55, {'1', 2, 3});
  bluez.Announce("00:11:22:33:44:09", "Zentr09", -70);
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard guard(lock);
    return heard.size() == 2;
  }));
  EXPECT_EQ(heard[0].address, 0x001122334401u);
  EXPECT_EQ(heard[0].name, "Zentr01");
  EXPECT_EQ(heard[0].rssi, -55);
  EXPECT_EQ(heard[0].manufacturerData, (std::vector<uint8_t>{'1', 2, 3}));
  EXPECT_EQ(heard[1].name, "Zentr09");
  EXPECT_EQ(heard[1].rssi, -70);
  EXPECT_TRUE(heard[1].manufacturerData.empty());
  watcher->Stop();
  EXPECT_FALSE(bluez.Discovering());

  // The scanner over it records the paired sensor only.
  io::SetBluetoothSource(&source);
  {
    QZR::BleScanner scanner;
    scanner.Start(4);
    bluez.Advertise(0, -50, {});
    bluez.Announce("00:11:22:33:44:09", "Zentr09", -70);
    EXPECT_TRUE(WaitUntil([&] { return scanner.Count() == 1; }));
    ZentrDeviceRecord record{};
    ASSERT_TRUE(scanner.Item(0, record));
    EXPECT_STREQ(record.serialNumber, "Ze01");
    EXPECT_STREQ(record.deviceId, "/org/bluez/hci0/dev_0");
  }
  io::SetBluetoothSource(nullptr);
}

TEST_F(BlueZBackend, ASensorOpensThroughItsGattObjectsAndStreams) {
  ASSERT_TRUE(bluez.Ready());
  io::SetBluetoothSource(&source);
  auto transport = QZR::MakeTransport(zentrtest::BleRecord(0x001122334401, "Ze01"));
  std::mutex lock;
  std::vector<std::vector<uint8_t>> received;
  std::atomic<int> reports{0};
  transport->dataCallback = [&](QZR::CommunicationInterface*, const uint8_t* bytes, int32_t count, void*) {
    std::lock_guard guard(lock);
    received.emplace_back(bytes, bytes + count);
  };
  transport->statusCallback = [&](QZR::CommunicationInterface*, int32_t, void*) { ++reports; };
  ASSERT_EQ(transport->Open(), 0);
  EXPECT_TRUE(bluez.Connected(0)) << "the device is connected to";
  EXPECT_TRUE(transport->IsConnected());
  EXPECT_TRUE(WaitUntil([&] { return reports == 1; })) << "the state after Open";
  ASSERT_TRUE(transport->SetNotifications(true));
  EXPECT_TRUE(bluez.Notifying(0));
  EXPECT_TRUE(transport->NotificationsEnabled()) << "read back from Notifying";
  ASSERT_TRUE(bluez.Notify(0, {8, 7, 6, 5, 4, 3, 2, 1}));
  ASSERT_TRUE(bluez.Notify(0, {}));
  EXPECT_TRUE(WaitUntil([&] {
    std::lock_guard guard(lock);
    return received.size() == 2;
  }));
  EXPECT_EQ(received[0].size(), 8u);
  EXPECT_EQ(received[0][0], 8);
  EXPECT_TRUE(received[1].empty());

  bluez.SetConnected(0, false);
  EXPECT_TRUE(WaitUntil([&] { return reports == 2; })) << "the drop";
  EXPECT_FALSE(transport->IsConnected());
  EXPECT_EQ(transport->Close(), 0);

  auto absent = QZR::MakeTransport(zentrtest::BleRecord(0x0011223344FF, "Ze99"));
  EXPECT_EQ(absent->Open(), 6) << "no device at the address";
  transport.reset();
  absent.reset();
  io::SetBluetoothSource(nullptr);
}

}  // namespace
