#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "io/BluetoothSource.h"
#include "io/ComPortMap.h"
#include "io/D2xx.h"
#include "io/FakeFtdi.h"
#include "io/PseudoTerminal.h"
#include "io/SerialPortSource.h"
#include "io/SerialDevice.h"
#include "io/Socket.h"
#include "ScopedEnvironment.h"
#include "win32/KernelObject.h"
#include "win32/Sync.h"
#include "win32/Wait.h"

namespace {

TEST(ComPortMap, NamesAndPaths) {
  struct Case {
    std::u16string name;
    std::optional<int> number;
  } cases[] = {{u"COM3", 3}, {u"com12", 12}, {u"\\\\.\\COM12", 12}, {u"COM", std::nullopt},
               {u"COM0", std::nullopt}, {u"COMX", std::nullopt}, {u"USB:1", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(io::ComPortNumber(c.name), c.number);
  EXPECT_EQ(io::ComPortPath(u"COM1"), "/dev/ttyS0");
  io::SetComPortPath(5, "/dev/pts/77");
  EXPECT_EQ(io::ComPortPath(u"COM5"), "/dev/pts/77");
  // An empty path drops the override, and COM5 falls back to its default, the ttyS number one
  // lower.
  io::SetComPortPath(5, "");
  EXPECT_EQ(io::ComPortPath(u"COM5"), "/dev/ttyS4");
  EXPECT_EQ(io::ComPortPath(u"TCP:x:1"), std::nullopt);
}

TEST(ComPortMap, PortOfAPathAndTheSystemSources) {
  io::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  io::SetComPortPath(41, pty.SlavePath());
  io::SetComPortPath(3, "/dev/ttyUSB7");
  // /dev/ttyS2 would be COM3 by default, but COM3 is mapped to /dev/ttyUSB7 above, so no port
  // leads to it. /dev/ttyS11 has no such override and stays COM12.
  const std::pair<std::string, std::optional<int>> cases[] = {
      {pty.SlavePath(), 41}, {"/dev/ttyS0", 1}, {"/dev/ttyS11", 12}, {"/dev/ttyS2", std::nullopt},
      {"/dev/ttyUSB7", 3},   {"/dev/ttyS", std::nullopt}, {"/dev/ttySx", std::nullopt}, {"/dev/null", std::nullopt},
  };
  for (const auto& [path, port] : cases) EXPECT_EQ(io::ComPortOfPath(path), port) << path;

  // udev knows nothing of a pseudo-terminal; the map's own entry lists it.
  const auto ports = io::UdevSerialPortSource().PresentPorts();
  ASSERT_TRUE(ports.has_value()) << "udev cannot be asked";
  const bool listed = std::any_of(ports->begin(), ports->end(), [](const auto& p) { return p.portName == u"COM41"; });
  EXPECT_TRUE(listed);
  const bool missing = std::none_of(ports->begin(), ports->end(), [](const auto& p) { return p.portName == u"COM3"; });
  EXPECT_TRUE(missing) << "a mapped path that does not exist";
  // The map outlives this test; a leftover entry would change what later tests see for COM41 and
  // COM3.
  io::SetComPortPath(41, "");
  io::SetComPortPath(3, "");
  // Without a Bluetooth stack BlueZ simply has no devices; with one, only
  // RFCOMM links with a remote address are listed.
  for (const auto& link : io::BluezSource().SerialLinks()) EXPECT_EQ(link.entryName.size(), 22u);
  // Nothing is asserted about the result, which depends on the machine; the call just has to
  // return.
  io::BluezSource().AuthenticatedDevices();
}

// The environment's stand-ins: a tty listed as a converter reports the USB
// ids its name gives, or a plain converter's; a tty listed as a Bluetooth
// serial port is a present port, the serial link of a paired device, and
// that device's serial port service.
TEST(ListedStandIns, ConvertersReportTheirIdsAndBluetoothPortsArePairedDevicesLinks) {
  io::PseudoTerminal unit, plain, bluetooth;
  ASSERT_TRUE(unit.Open() && plain.Open() && bluetooth.Open());
  ScopedEnvironment environment;
  // "0403:FF20" parses as two hexadecimal words and gives 0x0403 << 16 | 0xFF20 = 0x0403FF20, and
  // the suffix leaves the description. "12" is not nine characters long, so "Meter@12" stays whole
  // and keeps the default id 0x04036001.
  environment.Set("AURELON_FTDI_TTYS", "QZ-USB@0403:FF20=" + unit.SlavePath() + ";Meter@12=" + plain.SlavePath());
  environment.Set("AURELON_BLUETOOTH_PORTS", "COM47=" + bluetooth.SlavePath());
  const std::pair<uint32_t, const char*> expected[] = {{0x0403FF20, "QZ-USB"}, {0x04036001, "Meter@12"}};
  // Device indexes follow the order of the entries in the variable.
  for (int index = 0; index < 2; ++index) {
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(index, &handle), FT_OK);
    DWORD id = 0;
    char serial[16] = {}, description[64] = {};
    ASSERT_EQ(FT_GetDeviceInfo(handle, nullptr, &id, serial, description, nullptr), FT_OK);
    EXPECT_EQ(id, expected[index].first);
    EXPECT_STREQ(description, expected[index].second);
    FT_Close(handle);
  }

  EXPECT_EQ(io::ComPortPath(u"COM47"), bluetooth.SlavePath());
  const auto ports = io::CurrentSerialPortSource().PresentPorts();
  ASSERT_TRUE(ports.has_value());
  const auto port = std::find_if(ports->begin(), ports->end(), [](const auto& p) { return p.portName == u"COM47"; });
  ASSERT_NE(port, ports->end());
  EXPECT_EQ(port->description, u"Standard Serial over Bluetooth link");
  io::BluetoothSource& source = io::CurrentBluetoothSource();
  const std::vector<uint64_t> paired = source.AuthenticatedDevices();
  ASSERT_FALSE(paired.empty());
  const uint64_t address = paired.back();
  char key[16];
  // The low 32 bits of the address, in capital hexadecimal without leading zeros, then an
  // underscore: 0x1A gives "1A_". As the search is for a substring, a zero-padded address in the
  // entry name matches too.
  std::snprintf(key, sizeof key, "%X_", static_cast<unsigned>(address & 0xFFFFFFFFu));
  const auto links = source.SerialLinks();
  const bool linked = std::any_of(links.begin(), links.end(), [&](const io::BluetoothSerialLink& link) {
    return link.portName == u"COM47" && link.entryName.find(std::u16string(key, key + std::strlen(key))) != std::u16string::npos;
  });
  EXPECT_TRUE(linked) << "the port is the serial link of the paired device";
  int error = 0;
  // The descriptor belongs to the caller, hence the close at the end. A byte written to it must
  // come out at the master of the listed pseudo-terminal, which shows that the address leads to
  // that tty.
  const int fd = source.ConnectSerialPort(address, &error);
  ASSERT_GE(fd, 0) << error;
  ASSERT_EQ(::write(fd, "Z", 1), 1);
  pollfd arrival{bluetooth.MasterFd(), POLLIN, 0};
  ASSERT_EQ(::poll(&arrival, 1, 5000), 1);
  char got = 0;
  EXPECT_EQ(bluetooth.Read(&got, 1), 1);
  EXPECT_EQ(got, 'Z');
  ::close(fd);
}

TEST(SerialDevice, PseudoTerminalCarriesBytesBothWays) {
  io::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  io::SerialDevice port;
  ASSERT_TRUE(port.Open(pty.SlavePath()));
  DCB settings;
  settings.BaudRate = 19200;
  EXPECT_TRUE(port.Apply(settings));
  // 12345 is not a standard line speed, and Apply must report that instead of picking a near one.
  settings.BaudRate = 12345;
  EXPECT_FALSE(port.Apply(settings));

  // There is no newline in these bytes. A terminal in canonical mode would hold them back, so
  // seeing four of them queued also shows that the port has left that mode.
  const uint8_t out[] = {0xC0, 0x01, 0x55, 0x00};
  ASSERT_TRUE(pty.Write(out, sizeof out));
  long waiting = 0;
  // Bytes cross the pseudo-terminal with some delay, so the queue is polled up to 200 times, 5 ms
  // apart: about a second before the test gives up.
  for (int i = 0; i < 200 && waiting < 4; ++i) {
    waiting = port.QueueLength();
    if (waiting < 4) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(waiting, 4);
  uint8_t in[8] = {};
  EXPECT_EQ(port.Read(in, sizeof in), 4);
  EXPECT_EQ(0, std::memcmp(in, out, 4));
  EXPECT_EQ(port.Read(in, sizeof in), 0);  // nothing waits: no blocking

  EXPECT_EQ(port.Write("\x1D", 1), 1);
  uint8_t echo = 0;
  long got = 0;
  // The master's read may come before the byte does and then gives 0, so it is retried within the
  // same limit of about a second.
  for (int i = 0; i < 200 && got == 0; ++i) {
    got = pty.Read(&echo, 1);
    if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(got, 1);
  EXPECT_EQ(echo, 0x1D);
}

TEST(SerialDevice, ALineHasOneOwnerAtATime) {
  io::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  io::SerialDevice first, second;
  ASSERT_TRUE(first.Open(pty.SlavePath()));
  // The refusal holds within one process as well, so two SerialDevice objects cannot share a line
  // by accident.
  EXPECT_FALSE(second.Open(pty.SlavePath()));
  EXPECT_EQ(second.LastErrno(), EBUSY);
  EXPECT_FALSE(second.IsOpen());
  // Programs that do not lock are kept out too, also after the refused
  // open (a privileged one may look, and sees the line marked exclusive).
  const int other = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (other < 0) {
    EXPECT_EQ(errno, EBUSY);
  } else {
    int exclusive = 0;
    EXPECT_EQ(::ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    ::close(other);
  }

  // A tty hands a byte to one reader only. Had the refused opens left a reader behind, the owner
  // could find fewer than three bytes.
  const uint8_t out[] = {0xC0, 0x01, 0x55};
  ASSERT_TRUE(pty.Write(out, sizeof out));
  long waiting = 0;
  for (int i = 0; i < 200 && waiting < 3; ++i) {
    waiting = first.QueueLength();
    if (waiting < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(waiting, 3) << "the owner gets the whole stream";

  first.Close();
  EXPECT_TRUE(second.Open(pty.SlavePath())) << "a closed line can be taken again";
}

TEST(SerialDevice, MissingDeviceFailsWithErrno) {
  io::SerialDevice port;
  EXPECT_FALSE(port.Open("/dev/aurelon-no-such-port"));
  EXPECT_EQ(port.LastErrno(), ENOENT);
}

// Puts one fake unit behind the FT_ calls. The test holds the unit too, and so plays the hardware
// side: it pushes bytes, answers writes and pulls the plug.
class FakeFtdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unit = std::make_shared<io::FakeFtdiUnit>(io::FtdiDeviceInfo{0x0403FF20, "QZ123456", "Unit"});
    backend.Add(unit);
    io::SetFtdiBackend(&backend);
  }
  // SetFtdiBackend was given the address of a fixture member, so it is cleared here, before the
  // fixture is destroyed and the pointer would dangle.
  void TearDown() override { io::SetFtdiBackend(nullptr); }

  io::FakeFtdiBackend backend;
  std::shared_ptr<io::FakeFtdiUnit> unit;
};

TEST_F(FakeFtdiTest, ListOpenReadWrite) {
  DWORD count = 0;
  ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
  EXPECT_EQ(count, 1u);
  char serial[64] = {};
  // With FT_LIST_BY_INDEX the first argument carries the index itself in a pointer, so this
  // null-looking value means device 0.
  ASSERT_EQ(FT_ListDevices(reinterpret_cast<PVOID>(0), serial, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER), FT_OK);
  EXPECT_STREQ(serial, "QZ123456");

  FT_HANDLE handle = nullptr;
  EXPECT_NE(FT_Open(1, &handle), FT_OK);
  ASSERT_EQ(FT_Open(0, &handle), FT_OK);
  FT_HANDLE second = nullptr;
  EXPECT_NE(FT_Open(0, &second), FT_OK) << "a device opens once";

  DWORD id = 0;
  char description[64] = {};
  ASSERT_EQ(FT_GetDeviceInfo(handle, nullptr, &id, serial, description, nullptr), FT_OK);
  EXPECT_EQ(id, 0x0403FF20u);
  EXPECT_STREQ(description, "Unit");

  // The unit answers command 15 with four bytes, as a device would. The handler has to be in place
  // before the write that triggers it.
  unit->SetWriteHandler([this](const uint8_t* bytes, size_t n) {
    if (n == 1 && bytes[0] == 15) unit->Push(reinterpret_cast<const uint8_t*>("\x01\x02\x03\x04"), 4);
  });
  uint8_t command = 15;
  DWORD written = 0;
  ASSERT_EQ(FT_Write(handle, &command, 1, &written), FT_OK);
  EXPECT_EQ(written, 1u);
  DWORD rx = 0;
  ASSERT_EQ(FT_GetStatus(handle, &rx, nullptr, nullptr), FT_OK);
  EXPECT_EQ(rx, 4u);
  uint8_t answer[8] = {};
  DWORD read = 0;
  // Reads two of the four queued bytes, so that the purge below has two left to discard; otherwise
  // the zero count after it would prove nothing.
  ASSERT_EQ(FT_Read(handle, answer, 2, &read), FT_OK);
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(answer[1], 2);
  ASSERT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
  ASSERT_EQ(FT_GetStatus(handle, &rx, nullptr, nullptr), FT_OK);
  EXPECT_EQ(rx, 0u);

  EXPECT_EQ(FT_Close(handle), FT_OK);
  EXPECT_FALSE(unit->IsOpen());
  // A closed handle is recognised and refused, not closed twice.
  EXPECT_EQ(FT_Close(handle), FT_INVALID_HANDLE);
  // Opening by serial number also shows that the close gave the unit back, since a second open was
  // refused while it was held.
  EXPECT_EQ(FT_OpenEx(const_cast<char*>("QZ123456"), FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK);
  FT_Close(handle);
}

// The receive-character event wakes a waiting reader as bytes arrive, and
// once more when the device fails; a pulled plug fails the queue query.
TEST_F(FakeFtdiTest, ArrivalEventAndUnplug) {
  FT_HANDLE handle = nullptr;
  ASSERT_EQ(FT_Open(0, &handle), FT_OK);
  // The event resets itself and starts unsignalled, so a successful wait uses up the signal. The
  // wait after Unplug therefore needs a new one and cannot pass on that of the arrival.
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(FT_SetEventNotification(handle, FT_EVENT_RXCHAR, nullptr), FT_INVALID_PARAMETER);
  ASSERT_EQ(FT_SetEventNotification(handle, FT_EVENT_RXCHAR, event), FT_OK);
  EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT) << "no bytes, no signal";
  const uint8_t bytes[3] = {1, 2, 3};
  unit->Push(bytes, 3);
  ASSERT_EQ(WaitForSingleObject(event, 2000), WAIT_OBJECT_0);
  DWORD queued = 0;
  ASSERT_EQ(FT_GetQueueStatus(handle, &queued), FT_OK);
  EXPECT_EQ(queued, 3u);

  unit->Unplug();
  ASSERT_EQ(WaitForSingleObject(event, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(FT_GetQueueStatus(handle, &queued), FT_IO_ERROR);
  // The handle outlives the plug: queries fail with an I/O error, yet it still has to be closed.
  EXPECT_EQ(FT_Close(handle), FT_OK);
  // Closed after the device, which was given this event to signal.
  CloseHandle(event);
  EXPECT_EQ(FT_SetBitMode(handle, 0, 0), FT_INVALID_HANDLE);
}

TEST(Socket, TcpLoopbackAndUdpTruncation) {
  int error = 0;
  io::Socket listener = io::Socket::ListenTcp(0, &error);
  ASSERT_TRUE(listener.IsOpen()) << error;
  // Port 0 let the system choose, so the number the client needs has to be asked for.
  const uint16_t port = listener.LocalPort();
  // The system completes the connection from the listen queue before Accept is called, which lets
  // one thread play both ends.
  io::Socket client = io::Socket::ConnectTcp("localhost", port, &error);
  ASSERT_TRUE(client.IsOpen()) << error;
  io::Socket server = listener.Accept(5000);
  ASSERT_TRUE(server.IsOpen());
  ASSERT_EQ(server.Send("abc", 3), 3);
  ASSERT_TRUE(client.WaitReadable(5000));
  char buffer[8] = {};
  EXPECT_EQ(client.Receive(buffer, sizeof buffer), 3);
  server.Close();
  // A closed stream counts as readable, so this wait ends at once; Receive then gives -1, because
  // 0 already means that nothing waits.
  ASSERT_TRUE(client.WaitReadable(5000));
  EXPECT_EQ(client.Receive(buffer, sizeof buffer), -1) << "the peer's close is a failure";
  // The .invalid domain is reserved and has no hosts, so resolving the name fails.
  EXPECT_FALSE(io::Socket::ConnectTcp("no-such-host.invalid", port, &error).IsOpen());

  io::Socket udp = io::Socket::BindUdp(0, &error);
  ASSERT_TRUE(udp.IsOpen());
  ASSERT_EQ(udp.SendToSelf("0123456789", 10), 10);
  ASSERT_TRUE(udp.WaitReadable(5000));
  // Four of the ten bytes fit. The other six go with the datagram, so the next call finds an empty
  // queue and gives 0, not "4567".
  EXPECT_EQ(udp.Receive(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(udp.Receive(buffer, 4), 0) << "the rest of a datagram is dropped";
}

}  // namespace
