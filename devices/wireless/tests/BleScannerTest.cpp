// The advertisement scanner and the enumeration over the simulated stack:
// only paired LE names are recorded, the kind mask, ageing on the stepped
// clock, the record a sensor's advertisement makes, and the order of items.
#include <gtest/gtest.h>

#include <thread>

#include "BleTestSensors.h"
#include "SteppedClock.h"
#include "devices/wireless/BleScanner.h"
#include "devices/wireless/DeviceEnumeration.h"

using namespace std::chrono_literals;

namespace {

struct BleScanner : ::testing::Test {
  BleScanner() {
    bluetooth.Add(zentrtest::BlePeripheral(0x30, "Zentr12"));
    bluetooth.Add(zentrtest::BlePeripheral(0x10, "Zentr34"));
    bluetooth.Add(zentrtest::BlePeripheral(0x20, "Vanth7"));
    auto classic = zentrtest::BlePeripheral(0x40, "Headset");
    classic.classic = true;
    bluetooth.Add(classic);
  }
  void Hear(uint64_t address, const std::string& name, int16_t rssi = -60, std::vector<uint8_t> data = {}) {
    bluetooth.Advertise({address, name, rssi, std::move(data)});
  }
  std::vector<ZentrDeviceRecord> Items(const QZR::BleScanner& scanner) {
    std::vector<ZentrDeviceRecord> items;
    ZentrDeviceRecord record{};
    for (uint32_t i = 0; scanner.Item(i, record); ++i) items.push_back(record);
    return items;
  }

  testsupport::SteppedClock clock;
  io::SimulatedBluetooth bluetooth;
};

TEST_F(BleScanner, OnlyPairedNamesAreRecordedAndTheMaskChoosesNewEntries) {
  const struct {
    int32_t mask;
    int32_t count;  // of Zentr12, Vanth7, and the unpaired Zentr99
  } cases[] = {{4, 1}, {2, 2}, {12, 2}, {8, 1}};
  QZR::BleScanner scanner;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    scanner.Start(c.mask);
    EXPECT_EQ(scanner.Count(), 0) << "a start empties the table";
    Hear(0x30, "Zentr12");
    Hear(0x20, "Vanth7");
    Hear(0x99, "Zentr99");
    EXPECT_EQ(scanner.Count(), c.count);
    scanner.Stop();
    EXPECT_EQ(scanner.Count(), c.count) << "a stop keeps the entries";
    scanner.Stop();
  }
}

// A start on a running scanner only empties the table: the first mask
// stands. Devices paired after the scanner was made are not known to it.
TEST_F(BleScanner, ARestartEmptiesTheTableAndKeepsTheFirstMaskAndThePairedList) {
  QZR::BleScanner scanner;
  bluetooth.Add(zentrtest::BlePeripheral(0x50, "Zentr56"));  // paired too late
  scanner.Start(4);
  Hear(0x30, "Zentr12");
  ASSERT_EQ(scanner.Count(), 1);
  scanner.Start(8);
  EXPECT_EQ(scanner.Count(), 0);
  Hear(0x30, "Zentr12");
  Hear(0x20, "Vanth7");
  Hear(0x50, "Zentr56");
  const auto items = Items(scanner);
  ASSERT_EQ(items.size(), 1u) << "still the Zentr mask";
  EXPECT_STREQ(items[0].name, "Zentr12");
  scanner.Stop();
}

TEST_F(BleScanner, ASensorsAdvertisementMakesItsRecord) {
  QZR::BleScanner scanner;
  scanner.Start(4);
  std::vector<uint8_t> data(200);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
  Hear(0x30, "Zentr12", -70, data);
  Hear(0x10, "Zentr34", -50);
  clock.Advance(350ms);
  Hear(0x30, "Zentr12", -65, {9});
  const auto items = Items(scanner);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].address, 0x10u) << "items by ascending address";
  const ZentrDeviceRecord& r = items[1];
  EXPECT_STREQ(r.serialNumber, "Ze12");
  EXPECT_STREQ(r.name, "Zentr12");
  EXPECT_STREQ(r.deviceId, "BluetoothLE#000000000030");
  EXPECT_EQ(r.linkType, 2);
  EXPECT_EQ(r.kind, 4);
  EXPECT_EQ(r.rssi, -65);
  EXPECT_EQ(r.advertisementInterval, 350);
  EXPECT_EQ(r.manufacturerData[127], 128) << "the first advertisement's data, cut at 128 bytes";
  EXPECT_EQ(items[0].manufacturerData[0], 0) << "no manufacturer data leaves the field zero";
  ZentrDeviceRecord untouched{};
  untouched.rssi = 5;
  EXPECT_FALSE(scanner.Item(2, untouched));
  EXPECT_EQ(untouched.rssi, 5);
}

TEST_F(BleScanner, AnEntryNotHeardForTwentySecondsGoesWithinTwoMore) {
  QZR::BleScanner scanner;
  scanner.Start(4);
  Hear(0x30, "Zentr12");
  auto countAfter = [&](std::chrono::milliseconds step) {
    clock.Advance(step);
    std::this_thread::sleep_for(20ms);  // the purge thread looks every millisecond of real time
    return scanner.Count();
  };
  for (int s = 0; s < 20; s += 2) EXPECT_EQ(countAfter(2000ms), 1) << s;
  EXPECT_EQ(countAfter(2001ms), 0);
}

TEST_F(BleScanner, WithoutAWatcherNothingIsReported) {
  bluetooth.SetWatcherAvailable(false);
  QZR::BleScanner scanner;
  scanner.Start(2);
  Hear(0x30, "Zentr12");
  EXPECT_EQ(scanner.Count(), 0);
  scanner.Stop();
}

TEST_F(BleScanner, EnumerationListsLeThenClassicThenSerial) {
  const auto records = QZR::EnumerateDevices();
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[0].linkType, 2);
  EXPECT_EQ(records[0].kind, 4);
  EXPECT_STREQ(records[1].name, "Vanth7");
  EXPECT_EQ(records[1].kind, 8);
  EXPECT_EQ(records[2].linkType, 2);
  EXPECT_STREQ(records[3].name, "Headset");
  EXPECT_EQ(records[3].linkType, 4);
  EXPECT_EQ(records[3].kind, 1);
  for (size_t i = 4; i < records.size(); ++i) EXPECT_EQ(records[i].linkType, 1);
}

}  // namespace
