// The Wirelux library as its caller loads it: by name, its exports bound by
// ordinal, sessions and scanners through them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "WireluxLibrary.h"
#include "com/Activation.h"
#include "devices/wireless/WireluxApi.h"
#include "io/SerialPortSource.h"
#include "win32/Message.h"
#include "win32/Thread.h"
#include "win32/Utf.h"

namespace {

ZentrDeviceRecord Record(const char* serial, int32_t kind, int32_t link) {
  ZentrDeviceRecord record{};
  record.kind = kind;
  record.linkType = link;
  std::strcpy(record.serialNumber, serial);
  return record;
}

struct WireluxExports : ::testing::Test {
  zentrtest::Library library{AURELON_WIRELUX};
  // The session exports the tests of the stored list share, bound by ordinal.
  decltype(&QZR_NG_SessionCreate) create = library.Get<decltype(create)>(kOrdSessionCreate);
  decltype(&QZR_NG_SessionRelease) release = library.Get<decltype(release)>(kOrdSessionRelease);
  decltype(&QZR_NG_SessionStoreDevice) store = library.Get<decltype(store)>(kOrdSessionStoreDevice);
  decltype(&QZR_NG_SessionGetStoreDeviceCount) storedCount =
      library.Get<decltype(storedCount)>(kOrdSessionGetStoreDeviceCount);
  decltype(&QZR_NG_SessionGetStoreDevice) stored = library.Get<decltype(stored)>(kOrdSessionGetStoreDevice);
  decltype(&QZR_NG_SessionGetStoreDeviceByName) byName = library.Get<decltype(byName)>(kOrdSessionGetStoreDeviceByName);
  decltype(&QZR_NG_SessionAddDevice) add = library.Get<decltype(add)>(kOrdSessionAddDevice);
  decltype(&QZR_NG_SessionGetChannelStatus) status = library.Get<decltype(status)>(kOrdSessionGetChannelStatus);
};

TEST_F(WireluxExports, EveryOrdinalOfTheTableIsAnswered) {
  ASSERT_TRUE(library.Loaded());
  int count = 0;
  for (const auto* entry = kWireluxOrdinalTable; entry->name; ++entry, ++count)
    EXPECT_NE(library.Get<void (*)()>(entry->ordinal), nullptr) << entry->name;
  EXPECT_EQ(count, 28);
  EXPECT_NE(library.Get<void (*)()>(kOrdSessionReassignHandle), nullptr);
}

TEST_F(WireluxExports, TheLibraryLoadsWhateverItsKeyFileHolds) {
  for (const char* keys : std::initializer_list<const char*>{"", "not a key file\n", nullptr}) {
    TempDir dir;
    const auto copy = dir.path() / "Wirelux.so";
    std::filesystem::copy_file(AURELON_WIRELUX, copy);
    if (keys) std::ofstream(dir.path() / "WireluxKeys.txt") << keys;
    zentrtest::Library loaded(copy);
    EXPECT_TRUE(loaded.Loaded());
  }
}

// Init makes the calling thread a member of the component system: the
// thread's own start after it finds it already made.
TEST_F(WireluxExports, InitJoinsTheCallingThreadToTheComponentSystem) {
  const auto init = library.Get<int32_t (*)()>(kOrdInit);
  ASSERT_NE(init, nullptr);
  HRESULT first = E_FAIL;
  HRESULT afterInit = E_FAIL;
  std::thread([&] {
    first = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CoUninitialize();
    EXPECT_EQ(init(), 0);
    afterInit = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CoUninitialize();
    CoUninitialize();
  }).join();
  EXPECT_EQ(first, S_OK) << "a fresh thread starts outside it";
  EXPECT_EQ(afterInit, S_FALSE);
}

TEST_F(WireluxExports, SessionsThroughTheExports) {
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  const auto reassign = library.Get<decltype(&QZR_NG_SessionReassignHandle)>(kOrdSessionReassignHandle);
  const auto connect = library.Get<decltype(&QZR_NG_SessionConnectChannel)>(kOrdSessionConnectChannel);
  const auto start = library.Get<decltype(&QZR_NG_SessionStart)>(kOrdSessionStart);
  const auto stop = library.Get<decltype(&QZR_NG_SessionStop)>(kOrdSessionStop);
  const auto available = library.Get<decltype(&QZR_NG_SessionGetAvailableData)>(kOrdSessionGetAvailableData);
  const auto battery = library.Get<decltype(&QZR_NG_SessionGetDeviceBattery)>(kOrdSessionGetDeviceBattery);

  const QZR_NG_HANDLE session = create(GetCurrentThreadId());
  ASSERT_NE(session, 0u);
  store(session, Record("Ze000001", kZentrKindSensor, kZentrLinkBluetoothLE));
  store(session, Record("Ze000002", kZentrKindSensor, kZentrLinkBluetoothLE));
  int32_t count = 0;
  storedCount(session, &count);
  EXPECT_EQ(count, 2);
  ZentrDeviceRecord out{};
  EXPECT_EQ(stored(session, &out, 1), 0);
  EXPECT_STREQ(out.serialNumber, "Ze000002");
  EXPECT_EQ(stored(session, &out, 2), kZentrIndexOutOfRange);
  EXPECT_EQ(byName(session, &out, "Ze000009"), kZentrNotFound);
  ASSERT_EQ(byName(session, &out, "Ze000001"), 0);

  add(session, out, 0);
  reassign(session, 0, 3);
  int32_t mask = -1;
  status(session, 3, &mask);
  EXPECT_EQ(mask, 15);
  status(session, 0, &mask);
  EXPECT_EQ(mask, 0);
  int32_t rate = -1;
  uint64_t key = 77;
  EXPECT_EQ(connect(session, 9, 0, &rate, &key), kZentrNotFound);
  float percent = -1, volts = -1;
  battery(session, 3, &percent, &volts);
  EXPECT_EQ(percent, -1.0f) << "no device object: untouched";
  EXPECT_EQ(start(session), 0);
  EXPECT_EQ(start(session), kZentrAlready);
  EXPECT_EQ(available(session, 0, &count), kZentrNotFound);
  EXPECT_EQ(stop(session), 0);
  EXPECT_EQ(release(session), 0);
}

// The stored list keeps every copy in the order stored; a name finds the
// first record holding exactly it.
TEST_F(WireluxExports, TheStoredListKeepsEveryCopyAndANameFindsTheFirstExactMatch) {

  const QZR_NG_HANDLE session = create(GetCurrentThreadId());
  ZentrDeviceRecord out = Record("untouched", 0, 0);
  EXPECT_EQ(stored(session, &out, 0), kZentrIndexOutOfRange) << "an empty list";
  EXPECT_STREQ(out.serialNumber, "untouched");

  EXPECT_EQ(store(session, Record("Ze000001", kZentrKindSensor, kZentrLinkBluetoothLE)), 0);
  EXPECT_EQ(store(session, Record("Ze000001", 1, kZentrLinkBluetoothLE)), 0);
  int32_t count = 0;
  storedCount(session, &count);
  EXPECT_EQ(count, 2) << "no duplicate check";
  EXPECT_EQ(stored(session, &out, 1), 0);
  EXPECT_EQ(out.kind, 1);
  ASSERT_EQ(byName(session, &out, "Ze000001"), 0);
  EXPECT_EQ(out.kind, kZentrKindSensor) << "the first of the two";
  EXPECT_EQ(byName(session, &out, "ze000001"), kZentrNotFound) << "case counts";
  EXPECT_EQ(byName(session, &out, "Ze00000"), kZentrNotFound);

  // Only an entered sensor of the Zentr kind reports its four channels.
  add(session, Record("Va000001", 1, kZentrLinkBluetoothLE), 2);
  int32_t mask = -1;
  status(session, 2, &mask);
  EXPECT_EQ(mask, 0);
  EXPECT_EQ(release(session), 0);
}

// The enumeration lists the serial ports the system knows.
class TwoPorts final : public io::SerialPortSource {
 public:
  std::optional<std::vector<io::PresentSerialPort>> PresentPorts() override {
    return std::vector<io::PresentSerialPort>{{u"COM3", u"Zentr receiver"}, {u"ttyUSB1", std::nullopt}};
  }
};

TEST_F(WireluxExports, EnumerationListsSerialPorts) {
  TwoPorts ports;
  io::SetSerialPortSource(&ports);
  const auto enumerate = library.Get<decltype(&QZR_NG_EnumDevices)>(kOrdEnumDevices);
  const auto free = library.Get<decltype(&QZR_NG_EnumDevicesRelease)>(kOrdEnumDevicesRelease);
  ZentrDeviceRecord* records = nullptr;
  uint32_t count = 0;
  enumerate(&records, &count);
  io::SetSerialPortSource(nullptr);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(records[0].linkType, kZentrLinkSerial);
  EXPECT_EQ(records[0].kind, 1);
  EXPECT_STREQ(records[0].deviceId, "COM3");
  EXPECT_STREQ(records[0].name, "Zentr receiver");
  EXPECT_STREQ(records[1].name, "ttyUSB1");
  free(records);
}

}  // namespace
