// Telling Bluetooth serial ports from wired ones over fake port and
// Bluetooth sources.
#include <gtest/gtest.h>

#include "devices/live/CCommDev.h"
#include "devices/live/CSerialPortDiscriminator.h"
#include "devices/live/IQZRLive.h"
#include "devices/live/tests/FakePortSources.h"
#include "win32/Utf.h"

namespace {

using live_test::FakePortSources;

// COM12 and COM4 are links of the paired device; COM1 is wired; the other
// two entries are not ports a client can name.
void StandardPorts(FakePortSources& sources) {
  sources.AddPort(u"COM12", true);
  sources.AddPort(u"COM4", true);
  sources.AddPort(u"COM1", false);
  // COM3X has a description but a letter after its digits, and COM7 has digits but no description,
  // so each entry fails exactly one of the two conditions for being listed.
  sources.ports->push_back({u"COM3X", u"Odd Port"});
  sources.ports->push_back({u"COM7", std::nullopt});
  // A link of an unpaired device naming COM1.
  sources.links.push_back({u"BTHENUM_00AA99887766_C00000002", u"COM1"});
}

TEST(SerialPortDiscriminator, ListsOnlyComPortsWithDigitsAndADescription) {
  FakePortSources sources;
  StandardPorts(sources);
  COMPortList list;
  ASSERT_TRUE(CSerialPortDiscriminator().EnumerateComPorts(list));
  std::vector<int32_t> numbers;
  for (const auto& port : list) numbers.push_back(port.number);
  // The order is that of the port source, not sorted by number.
  EXPECT_EQ(numbers, (std::vector<int32_t>{12, 4, 1}));
  // The list still holds the three ports of the call before, so finding it empty also shows that
  // the call clears what it is given.
  EXPECT_TRUE(CSerialPortDiscriminator().EnumeratePorts(GUID_NULL, list));
  EXPECT_TRUE(list.empty()) << "no other device class has ports";

  // No enumeration at all is a different case from an empty one: the call itself returns false.
  sources.ports.reset();
  EXPECT_FALSE(CSerialPortDiscriminator().EnumerateComPorts(list)) << "the enumeration cannot start";
  EXPECT_FALSE(CSerialPortDiscriminator().IsBluetoothComPort(u"COM12", false));
}

TEST(SerialPortDiscriminator, PortCheck) {
  FakePortSources sources;
  StandardPorts(sources);
  struct Case {
    const char16_t* name;
    bool pairedOnly;
    bool expected;
  };
  // The flag decides only for COM1, whose link belongs to an unpaired device: it counts with
  // pairedOnly false and not with true. COM012 is matched by its number, 12, while XCOM12 shows
  // that the prefix must open the name.
  const Case cases[] = {
      {u"COM12", true, true},        {u"\\\\.\\COM12", true, true}, {u"com12", true, true},
      {u"COM12:", true, true},       {u"COM1", false, true},        {u"COM1", true, false},
      {u"COM", false, false},        {u"COMA", false, false},       {u"COM3", false, false},
      {u"COM3X", false, false},      {u"COM7", false, false},       {u"XCOM12", true, false},
      {u"\\\\.\\COM", false, false}, {u"COM012", true, true},
  };
  // The same object is asked again after the devices are cleared below, so its answers must follow
  // the sources as they are at each call.
  const CSerialPortDiscriminator ports;
  for (const Case& c : cases)
    EXPECT_EQ(ports.IsBluetoothComPort(c.name, c.pairedOnly), c.expected)
        << win32::ToUtf8(c.name) << (c.pairedOnly ? " paired" : " present");

  EXPECT_EQ(GetConnectionKind(u"COM12"), kKindBluetoothCom);
  EXPECT_EQ(GetConnectionKind(u"\\\\.\\COM12"), kKindBluetoothCom);
  EXPECT_EQ(GetConnectionKind(u"COM1"), kKindCom);
  // The port flags are successive bits: COM1 shifted by n - 1 names COMn, here 4 - 1 = 3.
  EXPECT_TRUE(ports.IsCommandPortBluetooth(QZRAPI_OCCMD_COM1 << 3)) << "COM4";
  EXPECT_FALSE(ports.IsCommandPortBluetooth(QZRAPI_OCCMD_COM1));
  EXPECT_TRUE(ports.IsCommandPortPresent(QZRAPI_OCCMD_COM1, false));
  EXPECT_FALSE(ports.IsCommandPortPresent(QZRAPI_OCCMD_QZUSB0, false));
  // COM1 alone was present two checks above; joined with COM8 in one command it no longer is.
  EXPECT_FALSE(ports.IsCommandPortPresent(QZRAPI_OCCMD_COM1 | QZRAPI_OCCMD_COM8, false));

  // Only the devices go. COM12 is still a listed port, so its kind falls back to a plain COM port.
  sources.devices.clear();
  EXPECT_FALSE(ports.IsBluetoothComPort(u"COM12")) << "no longer paired";
  EXPECT_EQ(GetConnectionKind(u"COM12"), kKindCom);
}

}  // namespace
