// The Bluetooth road without a radio: BlueZ's paired list from a stand-in
// BlueZ on a private bus, a recorder behind a fake Bluetooth source found by
// name and opened as kind 0, and the RFCOMM socket's failure on a machine
// without the Bluetooth address family.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cerrno>

#include "OrvoTestSupport.h"
#include "FakeBluetooth.h"
#include "StandInBluez.h"
#include "devices/wearable/transport/BlueTooth.h"
#include "devices/wearable/transport/SocketDiscovery.h"
#include "io/BluetoothSource.h"

namespace {

using namespace orvotest;
using namespace std::chrono_literals;

// Each entry tests one filter: a name that begins with a token, one that holds a token further in,
// one that only an empty token takes, and one that would match but is not paired.
const std::vector<StandInDevice> kPaired = {
    {"00:11:22:33:44:01", "Tessaly_0001"},
    {"00:11:22:33:44:02", "Kitchen ORVO_unit"},
    {"00:11:22:33:44:03", "Headset"},
    {"00:11:22:33:44:04", "Tessaly_0004", false},  // known, not paired
};

// Keeps the order of the records, so comparing the result also checks the order in which devices
// are found.
std::vector<std::string> Names(const std::vector<QZR::Utils::ConnectionRecord>& records) {
  std::vector<std::string> names;
  for (const auto& record : records) names.emplace_back(record.name);
  return names;
}

TEST(BluetoothLayer, BluezListsThePairedDevicesWithTheirNames) {
  StandInBluez bluez(kPaired);
  ASSERT_TRUE(bluez.Ready()) << "dbus-daemon runs and the stand-in owns org.bluez";
  io::BluezSource source;
  const auto devices = source.PairedDevices();
  ASSERT_EQ(devices.size(), 3u);
  // The six hex pairs of the text form one number with the first pair highest, so
  // "00:11:22:33:44:01" reads as 0x001122334401.
  EXPECT_EQ(devices[0].address, 0x001122334401u);
  EXPECT_EQ(devices[1].name, "Kitchen ORVO_unit");
  EXPECT_EQ(source.AuthenticatedDevices().size(), 3u);

  // Starting from -1 shows that the later 0 was written by the call.
  int32_t error = -1;
  EXPECT_EQ(Names(QZR::Utils::FindSocketDevices("Tessaly_;ORVO_", QZR::Utils::kBluetooth, &error, false)),
            (std::vector<std::string>{"Tessaly_0001", "Kitchen ORVO_unit"}));
  EXPECT_EQ(error, 0);
  // Splitting at the semicolons leaves an empty middle token, which is part of any name, so
  // "Headset" joins the two recorders and the count is 3.
  EXPECT_EQ(QZR::Utils::FindSocketDevices("Tessaly_;;ORVO_", QZR::Utils::kBluetooth, &error, false).size(), 3u)
      << "an empty token takes every name";
  const auto records = QZR::Utils::FindSocketDevices("Tessaly_", QZR::Utils::kBluetooth, &error, false);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_STREQ(records[0].address, "73588229121") << "the address as a decimal number";
}

TEST(BluetoothLayer, ARecorderFoundByNameOpensAsABluetoothDevice) {
  FastClock clock;
  // The constructor installs this object as the process's Bluetooth source, so it must exist
  // before the library scans. Library is declared last and is therefore destroyed first, while the
  // source and the monitor it calls back are still alive.
  FakeBluetooth bluetooth;
  ScopedEnvironment environment;
  environment.Set("AURELON_ORVO_EMULATOR", std::nullopt);
  Monitor monitor;
  Library orvo;
  ASSERT_TRUE(orvo.Loaded());
  orvo.ORVO_SetCallBack(&Monitor::Callback, &monitor);
  orvo.ORVO_Init();
  orvo.ORVO_ResumeScan();
  orvo.ORVO_PauseScan();
  int32_t count = 0;
  // The count is read with no wait in between, so the test relies on the scan's result being there
  // once PauseScan has returned.
  orvo.ORVO_GetAvailableDevicesCount(&count);
  // The fake pairs a recorder and a speaker, and only the recorder's name may count.
  ASSERT_EQ(count, 1);
  OrvoConnectionInfo info{};
  ASSERT_EQ(orvo.ORVO_GetDeviceConnectionInfo(0, &info), 0u);
  EXPECT_STREQ(info.name, "Tessaly_BT0001");
  EXPECT_EQ(info.kind, 0);
  ASSERT_EQ(orvo.ORVO_DeviceOpen(0), 0u);
  EXPECT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 1));
  int32_t status = -1;
  EXPECT_EQ(orvo.ORVO_DeviceGetStatus(0, &status), 0u);
  EXPECT_EQ(status, 0);
  // Every successful connect makes a new simulated recorder, so Last is the one behind the newest
  // link, here the link of the open device. It needs at least one earlier connect, because it
  // takes the back of the list.
  bluetooth.Last().CloseClient();
  EXPECT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 0)) << "the link's end reaches the caller";
  orvo.ORVO_End();
}

// Asks the running machine what creating such a socket gives, so the test below can expect that
// very error instead of a fixed one. Answers 0 where the socket can be created.
int BluetoothFamilyError() {
  const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM, 3);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  return errno;
}

TEST(BluetoothLayer, WithoutTheAddressFamilyAnOpenFailsCleanly) {
  StandInBluez bluez(std::vector<StandInDevice>{{"00:11:22:33:44:09", "Tessaly_0009"}});
  ASSERT_TRUE(bluez.Ready());
  FastClock clock;
  QZR::Utils::BlueTooth transport;
  QZR::Utils::ConnectionRecord record;
  record.kind = QZR::Utils::kBluetooth;
  // The record carries the address as decimal text, the same form that FindSocketDevices fills in.
  std::snprintf(record.address, sizeof record.address, "%llu", 0x001122334409ull);
  transport.SetRecord(record);
  const auto start = win32::CurrentClock().Steady();
  const int32_t error = transport.Open();
  // Both readings must come from win32::CurrentClock, because the 500 ms are counted on that
  // clock.
  EXPECT_GE(win32::CurrentClock().Steady() - start, 500ms) << "the wait before connecting";
  EXPECT_NE(error, 0);
  const int expected = BluetoothFamilyError();
  // On a machine that has the address family the open must still fail, but for another reason, so
  // only a nonzero error is required there.
  if (expected != 0) {
    EXPECT_EQ(error, expected);
  }
  EXPECT_FALSE(transport.IsOpen());
  EXPECT_EQ(transport.Write(reinterpret_cast<const uint8_t*>("x"), 1), 6);

  ScopedEnvironment environment;
  environment.Set("AURELON_ORVO_EMULATOR", std::nullopt);
  Library orvo;
  ASSERT_TRUE(orvo.Loaded());
  orvo.ORVO_Init();
  orvo.ORVO_ResumeScan();
  orvo.ORVO_PauseScan();
  int32_t count = -1;
  orvo.ORVO_GetAvailableDevicesCount(&count);
  EXPECT_EQ(count, 0) << "the probe leaves the device out";
  orvo.ORVO_End();
}

}  // namespace
