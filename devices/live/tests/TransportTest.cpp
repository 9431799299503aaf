/*
 * Exercises the transport layer end to end: connection names, raw file replay, a serial port over
 * a pseudo-terminal, TCP over loopback, the status-byte handler, timers, error texts, encoder
 * information, detection and dumps. Where time decides the outcome and no other thread or device
 * is involved, a SteppedClockScope replaces real time, so a test moves the clock by hand and
 * checks both sides of a limit. Tests on real sockets and terminals poll with short sleeps
 * instead. COM port numbers are mapped to pseudo-terminal paths through a table that outlives each
 * port object, so every test that maps a number resets it at its end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "devices/live/CCircularBuffer.h"
#include "devices/live/CCommDev.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZREncoderDetection.h"
#include "devices/live/CQZREncoderInfo.h"
#include "devices/live/CQZRRecordedRawFile.h"
#include "devices/live/CQZRStopWatch.h"
#include "devices/live/CQZRTCP.h"
#include "devices/live/CQZRTimer.h"
#include "devices/live/CQZRTimer2.h"
#include "devices/live/CQZRZerODPort.h"
#include "devices/live/CSerialPort.h"
#include "devices/live/CStatusByteHandler.h"
#include "devices/live/tests/TestSupport.h"
#include "io/ComPortMap.h"
#include "io/D2xx.h"
#include "io/PseudoTerminal.h"
#include "io/Socket.h"
#include "ScopedEnvironment.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

using live_test::SteppedClockScope;
using live_test::TempDir;

TEST(Transport, ConnectionKinds) {
  // The first row has a port name inside a file path, so the file extension has to win over
  // "COM3". The last rows show that a name matching no prefix, port or known extension yields
  // kKindNone rather than an error.
  const std::pair<const char16_t*, int32_t> cases[] = {
      {u"C:\\Data\\COM3.RAW", kKindRaw},   {u"usb:2", kKindUsb},      {u"TCP:10.0.0.1:4000", kKindTcp},
      {u"UDP:5000", kKindUdp},             {u"COM3", kKindCom},       {u"\\\\.\\COM12", kKindCom},
      {u"HID:1", kKindHid},                {u"HCIBT:0", kKindHciBt},  {u"session.ssf", kKindSsf},
      {u"recording.dat", kKindNone},       {u"undefined_base", kKindNone},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(GetConnectionKind(name), kind) << win32::ToUtf8(name);
  CQZRTCP tcp;
  // The number is parsed from the name alone, on an object that was never opened. The digits after
  // the colon count, so "USB:3" gives 3, while "COM3" has no colon and gives 0.
  EXPECT_EQ(tcp.GetPortNumber(u"USB:3"), 3);
  EXPECT_EQ(tcp.GetPortNumber(u"COM3"), 0);
  EXPECT_EQ(std::u16string(tcp.GetNamePrefix()), u"TCP:");
}

// Replay is paced by the clock: bytes become available at 22528 per second, whatever the size of
// the file. The recording receives what Read hands out, not what the source file holds.
TEST(Transport, RawFileReplaysAtItsRateAndRecords) {
  TempDir dir;
  SteppedClockScope time;
  const std::string path = (dir.Path() / "in.RAW").string();
  {
    // The inner scope closes the stream, so all 40000 bytes are on disk before the replay opens
    // the file.
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 40000; ++i) out.put(static_cast<char>(i & 0xFF));
  }
  CQZRRecordedRawFile file;
  ASSERT_TRUE(file.Open(win32::FromUtf8(path).c_str()));
  const std::u16string recording = win32::FromUtf8((dir.Path() / "copy.RAW").string());
  ASSERT_TRUE(file.StartRecord(recording.c_str()));
  // Starting from 99 proves that the call itself stores the 0.
  DWORD available = 99;
  ASSERT_TRUE(file.BytesAvailable(available));
  EXPECT_EQ(available, 0u) << "the first check starts the clock";
  time.clock.Advance(std::chrono::milliseconds(500));
  ASSERT_TRUE(file.BytesAvailable(available));
  EXPECT_EQ(available, 11264u) << "half a second at 22528 bytes per second";
  std::vector<uint8_t> buffer(20000);
  // The count goes in as the room in the buffer and comes out as the bytes delivered. Asking for
  // 20000 yields only the 11264 that the clock has released so far.
  DWORD count = 20000;
  ASSERT_TRUE(file.Read(buffer.data(), count));
  EXPECT_EQ(count, 11264u);
  EXPECT_EQ(file.Statistics().BytesReceived(), 11264u);
  // Recording has to stop before the size is checked, so that the copy is complete on disk.
  ASSERT_TRUE(file.StopRecord());
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "copy.RAW"), 11264u);
  // Ten seconds would release 225280 bytes, far more than the file has left, so the answer is
  // capped at 40000 - 11264 = 28736.
  time.clock.Advance(std::chrono::seconds(10));
  ASSERT_TRUE(file.BytesAvailable(available));
  EXPECT_EQ(available, 40000u - 11264u) << "never past the end of the file";
}

TEST(Transport, SerialPortOverAPseudoTerminal) {
  io::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  // COM9 now leads to the slave end of the pseudo-terminal, and the test plays the device on the
  // master end.
  io::SetComPortPath(9, pty.SlavePath());
  CQZRZerODPort port;
  ASSERT_TRUE(port.Open(u"COM9"));
  DCB dcb;
  // No rate has been set yet, so these are the line settings that Open applied by itself.
  port.GetState(dcb);
  EXPECT_EQ(dcb.BaudRate, 19200u);
  EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_HANDSHAKE));
  EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
  EXPECT_TRUE(port.SetBaudRate(38400));
  ASSERT_TRUE(pty.Write("\xC0\x01\xC2", 3));
  DWORD available = 0;
  // The bytes cross the terminal asynchronously, so this polls in real time, for about a second at
  // most (200 turns of 5 ms), and leaves as soon as all three are there.
  for (int i = 0; i < 200 && available < 3; ++i) {
    port.BytesAvailable(available);
    if (available < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(available, 3u);
  uint8_t bytes[8];
  DWORD count = 8;
  ASSERT_TRUE(port.Read(bytes, count));
  EXPECT_EQ(count, 3u);
  // A value above 0x7F arriving unchanged shows that the line is in raw mode and passes all eight
  // bits.
  EXPECT_EQ(bytes[2], 0xC2);
  EXPECT_TRUE(port.WriteByte(0x1D));
  port.Close();
  io::SetComPortPath(9, "");

  // PortExists is asked only after the port object has closed, because a port that is still open
  // is reported as not existing.
  io::SetComPortPath(9, pty.SlavePath());
  EXPECT_TRUE(PortExists(u"COM9"));
  io::SetComPortPath(9, "");

  CQZRZerODPort missing;
  // The number is mapped but its path leads nowhere, so the failure comes from opening the device.
  // The port object keeps the code for GetLastError.
  io::SetComPortPath(10, "/dev/aurelon-no-such-port");
  EXPECT_FALSE(missing.Open(u"COM10"));
  EXPECT_EQ(missing.GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(PortExists(u"COM10"));
  io::SetComPortPath(10, "");
}

// An open port is exclusive, even against a second object in the same process.
TEST(Transport, ASerialPortInUseRefusesASecondOpen) {
  io::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  io::SetComPortPath(9, pty.SlavePath());
  CSerialPort first;
  ASSERT_TRUE(first.Open(u"COM9"));
  CSerialPort second;
  EXPECT_FALSE(second.Open(u"COM9"));
  EXPECT_EQ(second.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // A refused Open must leave the object closed, since the same object is used for a successful
  // Open further down.
  EXPECT_FALSE(second.IsOpened());
  // PortExists answers whether the port can be opened now, not whether the device is present.
  EXPECT_FALSE(PortExists(u"COM9")) << "the port check asks for the port alone";
  first.Close();
  // The check has to let go of the port again, or the Open on the next line would be refused.
  EXPECT_TRUE(PortExists(u"COM9"));
  EXPECT_TRUE(second.Open(u"COM9"));
  io::SetComPortPath(9, "");
}

TEST(Transport, TcpNamesAndReceiveRing) {
  int error = 0;
  // Port 0 lets the system pick a free port, which LocalPort then reports, so parallel runs do not
  // collide.
  io::Socket listener = io::Socket::ListenTcp(0, &error);
  ASSERT_TRUE(listener.IsOpen());
  CQZRTCP noPort;
  EXPECT_FALSE(noPort.Open(u"TCP:127.0.0.1"));
  CQZRTCP tcp;
  const std::u16string name = win32::FromUtf8("TCP:localhost:" + std::to_string(listener.LocalPort()));
  // Open can finish before Accept is called on this same thread, because the system completes the
  // connection in the listener's queue.
  ASSERT_TRUE(tcp.Open(name.c_str()));
  io::Socket server = listener.Accept(5000);
  ASSERT_TRUE(server.IsOpen());
  // The block is larger than the 65536 bytes of the receive ring, so the ring must wrap.
  std::vector<uint8_t> block(70000);
  // A period of 251 does not divide 65536, so a byte and the one that overwrites it differ: offset
  // 0 holds 0 and offset 65536 holds 25. A period of 256 would give both the same value.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i % 251);
  size_t sent = 0;
  // Send may take only part of the block, hence the running offset. Both ends live on this thread,
  // so without the BytesAvailable call nothing would empty the client's socket and sending could
  // stall.
  while (sent < block.size()) {
    const long put = server.Send(block.data() + sent, block.size() - sent);
    ASSERT_GE(put, 0);
    sent += static_cast<size_t>(put);
    DWORD ignored = 0;
    tcp.BytesAvailable(ignored);  // pump while the socket fills
  }
  DWORD available = 0;
  // The wait watches the total received, because the available count stops at 65536 and cannot
  // tell whether the last bytes have arrived.
  for (int i = 0; i < 200 && tcp.Statistics().BytesReceived() < block.size(); ++i) {
    tcp.BytesAvailable(available);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  tcp.BytesAvailable(available);
  EXPECT_EQ(available, 65536u);
  // 70000 - 65536 = 4464 bytes were lost, so the oldest byte left is number 4464 of the block,
  // whose value is 4464 % 251 = 197.
  EXPECT_EQ(tcp.ReceiveRingOverwrites(), 70000u - 65536u);
  uint8_t first = 0;
  DWORD count = 1;
  tcp.Read(&first, count);
  EXPECT_EQ(first, static_cast<uint8_t>((70000 - 65536) % 251)) << "the oldest bytes were overwritten";

  ASSERT_TRUE(tcp.WriteByte(0x1D));
  ASSERT_TRUE(server.WaitReadable(5000));
  uint8_t command = 0;
  EXPECT_EQ(server.Receive(&command, 1), 1);
  EXPECT_EQ(command, 0x1D);
}

// Pushing six bytes into a ring of four drops 1 and 2 and keeps 3 to 6. PushMany returns false
// because data was overwritten, and PopMany returns false because it got fewer bytes than asked
// for, yet it still delivers the four and corrects the count.
TEST(Transport, CircularBuffer) {
  CCircularBuffer ring;
  ring.Resize(4);
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(ring.PushMany(bytes, 6));
  EXPECT_EQ(ring.Overwritten(), 2u);
  uint8_t out[8] = {};
  size_t count = 8;
  EXPECT_FALSE(ring.PopMany(out, count));
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[3], 6);
}

// A transport that records what is written, for the status-byte handler.
class WriteLog final : public CQZRTCP {
 public:
  // The byte is logged before the result is decided, so the log also holds writes that were
  // reported as failed. Nothing touches a socket, and the link is never opened.
  bool WriteByte(uint8_t byte) override {
    written.push_back(byte);
    return !failWrites;
  }
  std::vector<uint8_t> written;
  bool failWrites = false;
};

// Keeps the switch events and failure reports in order of arrival. The remaining overrides only
// satisfy the interface with fixed answers.
class Listener final : public CQZREncoderIntimate {
 public:
  double GetChannelOffsetAdjustment(int32_t) override { return 0; }
  void OnEventSwitch(bool on) override { switches.push_back(on); }
  void OnEventOutputFailure(bool requested) override { failures.push_back(requested); }
  int32_t GetBufferLengthMs() const override { return 1000; }
  int32_t GetHandle() const override { return 0; }
  double GetCountsToVoltsGain() const override { return 1; }
  int32_t GetCurrentTickCount() const override { return 0; }
  std::vector<bool> switches, failures;
};

// A handler that tells its listener, on a stepped clock already past the
// 50 ms the handler waits between two switches.
struct ListenedHandler {
  ListenedHandler() {
    handler.SetListener(&listener);
    time.clock.Advance(std::chrono::milliseconds(60));
  }
  // Members are built in this order and destroyed in reverse: the stepped clock is in place before
  // the handler exists, and the listener outlives the handler that points to it. The tests also
  // unpack the members by position, so a new order here has to be repeated there.
  SteppedClockScope time;
  WriteLog link;
  Listener listener;
  CStatusByteHandler handler;
};

TEST(StatusByteHandler, ConfirmationThrottleTimeOutAndPulse) {
  ListenedHandler listened;
  auto& [time, link, listener, handler] = listened;

  handler.OnStatusByte(0x00);
  EXPECT_TRUE(handler.GetReportedState()) << "bit 3 clear: output on";
  // Only 20 ms have passed since the last change, so the next byte is dropped, not queued: the
  // output stays on until the same byte is sent again after the hold time.
  time.clock.Advance(std::chrono::milliseconds(20));
  handler.OnStatusByte(0x08);
  EXPECT_TRUE(handler.GetReportedState()) << "a second change within 50 ms is ignored";
  time.clock.Advance(std::chrono::milliseconds(60));
  handler.OnStatusByte(0x08);
  EXPECT_FALSE(handler.GetReportedState());
  // The dropped change was not reported either, so the listener saw one switch each way.
  EXPECT_EQ(listener.switches, (std::vector<bool>{true, false}));

  ASSERT_TRUE(handler.SetOutput(link, true));
  EXPECT_EQ(link.written, (std::vector<uint8_t>{0x1D}));
  // No status byte confirms the request, and 1001 ms is just past the time allowed for one. The
  // second Poll shows that the failure is reported once only.
  time.clock.Advance(std::chrono::milliseconds(1001));
  handler.Poll(link);
  handler.Poll(link);
  EXPECT_EQ(listener.failures, (std::vector<bool>{true})) << "one failure report, no retry";

  // A pulse from "off": on, then off again, each confirmed by the encoder.
  link.written.clear();
  time.clock.Advance(std::chrono::milliseconds(60));
  handler.OnStatusByte(0x08);
  handler.Poll(link);
  handler.Pulse(link);
  // The result is 1 while the pulse is running. It ends as 0 for a finished pulse and 2 for one
  // that could not finish.
  EXPECT_EQ(handler.GetPulseResult(), 1);
  // Each confirmation is preceded by 60 ms, since the handler would ignore a change that came
  // within 50 ms of the previous one.
  time.clock.Advance(std::chrono::milliseconds(60));
  handler.OnStatusByte(0x00);  // confirms on
  handler.Poll(link);          // confirmed: idle
  handler.Poll(link);          // next edge: off
  time.clock.Advance(std::chrono::milliseconds(60));
  handler.OnStatusByte(0x08);  // confirms off
  handler.Poll(link);
  handler.Poll(link);
  // One write for each edge, 0x1D for on and 0x1E for off. A repeated command would show up here
  // as an extra byte.
  EXPECT_EQ(link.written, (std::vector<uint8_t>{0x1D, 0x1E}));
  EXPECT_EQ(handler.GetPulseState(), 0);
  EXPECT_EQ(handler.GetPulseResult(), 0);

  link.failWrites = true;
  // A write that fails is known at once, so the state becomes kFailed without any wait or Poll.
  EXPECT_FALSE(handler.SetOutput(link, true));
  EXPECT_EQ(handler.GetSwitchState(), CStatusByteHandler::kFailed);
}

// A pulse that cannot finish ends as failed, never as still in progress:
// the control sends its next sync pulse only once the last one has ended.
TEST(StatusByteHandler, APulseThatCannotFinishReportsFailure) {
  struct Case {
    const char* name;
    bool outputOn;          // the output's state when the pulse starts
    bool confirmFirstEdge;  // the encoder confirms the pulse's first switch
    bool failLaterWrites;   // switches after the first cannot be sent
    int pulseState;
  };
  // A pulse first switches to the opposite of the present state and then back. From on, the second
  // edge is therefore the rising one, and from off the falling one.
  const Case cases[] = {
      {"first switch never confirmed, from on", true, false, false, CStatusByteHandler::kPulseTimedOut},
      {"first switch never confirmed, from off", false, false, false, CStatusByteHandler::kPulseTimedOut},
      {"rising edge cannot be sent, from on", true, true, true, CStatusByteHandler::kPulseFailed},
      {"falling edge cannot be sent, from off", false, true, true, CStatusByteHandler::kPulseFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListenedHandler listened;
    auto& [time, link, listener, handler] = listened;
    // Without this byte the handler has heard no status yet, which counts as off.
    if (c.outputOn) handler.OnStatusByte(0x00);
    handler.Pulse(link);
    ASSERT_EQ(handler.GetPulseResult(), 1);
    // Set only after Pulse, so that the first switch goes out and just the return switch can fail.
    link.failWrites = c.failLaterWrites;
    // 60 ms gets past the 50 ms hold so that the confirmation counts, and 1001 ms gets past the
    // time allowed for it.
    time.clock.Advance(std::chrono::milliseconds(c.confirmFirstEdge ? 60 : 1001));
    // The confirming byte shows the opposite of the starting state: 0x08 (off) if the output was
    // on, 0x00 (on) if it was off.
    if (c.confirmFirstEdge) handler.OnStatusByte(c.outputOn ? 0x08 : 0x00);
    // One poll settles the first switch and the next one attempts the second edge. The third shows
    // that the failed state stays put.
    for (int i = 0; i < 3; ++i) handler.Poll(link);
    EXPECT_EQ(handler.GetPulseState(), c.pulseState);
    EXPECT_EQ(handler.GetPulseResult(), 2);
  }
  SteppedClockScope time;
  WriteLog link;
  // Here even the first write fails, so the pulse has ended as failed when Pulse returns, with no
  // Poll needed.
  link.failWrites = true;
  CStatusByteHandler handler;
  handler.Pulse(link);
  EXPECT_EQ(handler.GetPulseState(), CStatusByteHandler::kPulseFailed);
  EXPECT_EQ(handler.GetPulseResult(), 2) << "a pulse that cannot start is no success";
}

TEST(Timers, CountdownsAndStopWatch) {
  SteppedClockScope time;
  CQZRTimer coarse;
  coarse.Start(500);
  time.clock.Advance(std::chrono::milliseconds(300));
  EXPECT_FALSE(coarse.Expired());
  // 300 + 200 ms is exactly the 500 ms asked for, so a timer counts as expired when the limit is
  // reached, not only once it is passed.
  time.clock.Advance(std::chrono::milliseconds(200));
  EXPECT_TRUE(coarse.Expired());

  CQZRTimer2 fine;
  fine.Start(100);
  EXPECT_TRUE(fine.IsRunning());
  time.clock.Advance(std::chrono::milliseconds(40));
  EXPECT_EQ(fine.RemainingMs(), 60);
  // Starting with 0 disarms the timer: it neither runs nor expires, so callers cannot use it to
  // get an immediate expiry.
  fine.Start(0);
  EXPECT_FALSE(fine.IsRunning());
  EXPECT_FALSE(fine.Expired());

  CQZRStopWatch watch;
  watch.Start();
  time.clock.Advance(std::chrono::milliseconds(2700));
  // Advance takes seconds and moves the start forward, which shortens the elapsed time: 2.7 - 0.5
  // = 2.2.
  watch.Advance(0.5);
  EXPECT_NEAR(watch.GetElapsed(), 2.2, 1e-9);
  watch.Stop();
  // After Stop the reading is frozen, so this extra second must not appear.
  time.clock.Advance(std::chrono::seconds(1));
  EXPECT_NEAR(watch.GetElapsed(), 2.2, 1e-9);
}

TEST(Errors, TextsOfTheControlsCodes) {
  // The exception picks up the thread's last error in its constructor, so no other call may come
  // between this line and the next, as it could replace the 5.
  SetLastError(5);
  const CQZRAPI_Exception fileError(u"CQZRLive", u"Open", QZRAPI_E_FILE_SYSTEM, 0);
  EXPECT_EQ(fileError.m_dwWin32Error, 5u) << "taken from the thread";
  // For the open-connection code the number passed in is not kept as a system error, so the stored
  // value is 0 and the text stays a plain sentence.
  const CQZRAPI_Exception openError(u"CQZRLive", u"Open", QZRAPI_E_OPEN_CONNECTION, 5);
  EXPECT_EQ(openError.m_dwWin32Error, 0u);
  EXPECT_EQ(BuildErrorText(openError), u"Error opening connection.");
  EXPECT_EQ(BuildErrorText(CQZRAPI_Exception(u"CQZRLive", u"", QZRAPI_E_ALLOC_MEMORY, 0)),
            u"Error allocating memory in CQZRLive.");
  EXPECT_EQ(BuildErrorText(CQZRAPI_Exception(u"CQZRLive", u"Run", QZRAPI_E_ALLOC_MEMORY, 0)),
            u"Error allocating memory in CQZRLive::Run.");
  EXPECT_EQ(BuildErrorText(CQZRAPI_Exception(u"", u"", QZRAPI_E_ALLOC_MEMORY, 0)), u"Error allocating memory .");
  // A code without a text of its own is printed in hex with the class name, and the method name
  // "x" is left out.
  EXPECT_EQ(BuildErrorText(CQZRAPI_Exception(u"CQZREncoder", u"x", 0x80040200u, 0)),
            u"QZRAPI unknown error 0x80040200 in class CQZREncoder.");
  // The constructor that takes a text instead of a code yields the internal error 0x3B. The
  // message shows the class on its second line, but not the text that was passed.
  EXPECT_EQ(BuildErrorText(CQZRAPI_Exception(u"CQZRSensor", u"Get", u"anything")),
            u"QZRAPI Internal error 0x0000003B.\nCQZRSensor");
  EXPECT_EQ(std::u16string(GetProtocolDisplayName(8)), u"Unknown");
  EXPECT_EQ(std::u16string(GetModelDisplayName(11)), u"Unknown");
  EXPECT_EQ(std::u16string(GetModelDisplayName(6)), u"Dravik Aurelon");
  // Results from the wait functions are named after the Windows constants: 258 is WAIT_TIMEOUT,
  // and small numbers are the index of the signalled object.
  EXPECT_EQ(FormatWaitResult(258), u"WAIT_TIMEOUT");
  EXPECT_EQ(FormatWaitResult(1), u"WAIT_OBJECT_1");
}

TEST(EncoderInfo, FlagsAndBattery) {
  CQZREncoderInfo info;
  int32_t value = 0;
  // A getter returns false until its value has been set, so callers must check the result before
  // using the number.
  EXPECT_FALSE(info.GetBatteryLevel(value));
  EXPECT_FALSE(info.GetModelType(value));
  // Ten characters go in and eight come back: longer serial numbers are cut, not refused.
  info.SetSerialNumber(u"ABCDEFGHIJ");
  const TCHAR* serial = nullptr;
  ASSERT_TRUE(info.GetSerialNumber(serial));
  EXPECT_EQ(std::u16string(serial), u"ABCDEFGH");
  info.SetRTCDateTime(nullptr);
  EXPECT_TRUE(info.IsClockZero());
  EXPECT_EQ(info.GetBatteryLevelVolt(), 0) << "no model yet";
  // Each model has its own battery scale, limited to 0 to 100. For model 6, 4700 lies halfway
  // between 3500 and 5900 and gives 50, while 6000 is held at 100. The two rows for model 3 run
  // the other way, with the larger raw value giving the lower percentage. Model 11 is unknown and
  // reads 0.
  const struct {
    int32_t model, raw;
    double percent;
  } cases[] = {{3, 2650, 88.25}, {10, 3875, 50}, {6, 4700, 50}, {6, 6000, 100}, {6, 3500, 0},
               {1, 3950, 100},   {4, 1950, 50},  {3, 4095, 0},  {7, 4150, 50},  {11, 5000, 0}};
  for (const auto& c : cases) {
    // One object serves all rows, so both the model and the raw level are replaced before the
    // percentage is read.
    info.SetModelType(c.model);
    info.SetBatteryLevel(c.raw);
    EXPECT_NEAR(info.GetBatteryLevelPct(), c.percent, 1e-9) << "model " << c.model << " raw " << c.raw;
  }
  info.SetModelType(6);
  info.SetBatteryLevel(5300);
  // The raw level is in millivolts here: 5300 reads as 5.3 V.
  EXPECT_DOUBLE_EQ(info.GetBatteryLevelVolt(), 5.3);
}

TEST(Detection, FailedDetectionWritesItsDumpAndCommandBits) {
  TempDir dir;
  // The dump dates itself in the user's own date and time form.
  ScopedEnvironment locale;
  locale.Set("AURELON_LOCALE", "es_ES.UTF-8");
  // A peer that sends noise: nothing there is an encoder.
  int error = 0;
  io::Socket listener = io::Socket::ListenTcp(0, &error);
  ASSERT_TRUE(listener.IsOpen());
  // Atomic because this thread sets it while the peer thread is reading it.
  std::atomic<bool> done{false};
  // The peer uses the listener and the flag by reference, so it must be joined before they go out
  // of scope. It stops when the flag is set or when the client's end is gone and Send fails.
  std::thread peer([&] {
    io::Socket client = listener.Accept(10000);
    std::vector<uint8_t> noise(500);
    for (uint32_t n = 0; client.IsOpen() && !done; ++n) {
      // The pattern runs on from block to block, so the noise is the same in every run without
      // being one block repeated.
      for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(((n * 500 + i) * 7919) >> 3);
      if (client.Send(noise.data(), noise.size()) < 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const std::u16string name = win32::FromUtf8("TCP:127.0.0.1:" + std::to_string(listener.LocalPort()));
  const std::u16string prefix = win32::FromUtf8((dir.Path() / "dump_").string());
  CQZREncoderDetection detection(name.c_str(), prefix.c_str(), 0, 100);
  QZRDetectSettings quick;
  // Shortened so that the scan gives up quickly on a peer that never answers as an encoder.
  quick.detectTimeTCP = 300;
  detection.SetDetectSettings(quick);
  ASSERT_TRUE(detection.Start(true));
  // Detection runs in the background, so its results and the dump file are read only after Join
  // has succeeded.
  ASSERT_TRUE(detection.Join(30000));
  // The flag has to be set before the join, or the peer could go on sending.
  done = true;
  peer.join();
  EXPECT_EQ(detection.TakeDetectedEncoder(), nullptr);
  EXPECT_EQ(detection.GetScannedBit(), 0x10000u);
  const std::u16string dumpName = CQZREncoderDetection::DumpFileName(prefix, name);
  std::ifstream dump(win32::ToUtf8(dumpName));
  ASSERT_TRUE(dump.good()) << win32::ToUtf8(dumpName);
  const std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Begin Failed Detect Buffer"), std::string::npos);
  // The Spanish form has two digits each for day and month and allows a one-digit hour. The line
  // breaks at both ends pin the whole line, so nothing may follow the time.
  EXPECT_TRUE(std::regex_search(text, std::regex("\nDate & Time       : \\d\\d/\\d\\d/\\d{4} \\d{1,2}:\\d\\d:\\d\\d\n")))
      << text.substr(0, 120);
  EXPECT_NE(text.find("QZRAPI_PROT_AURELON_FLEX"), std::string::npos);
  // The leading line break matters: without it, a count such as 500 would also match "0 Byte(s)".
  EXPECT_EQ(text.find("\n0 Byte(s) collected."), std::string::npos) << "the noise is in the dump";
  EXPECT_NE(text.find("Byte(s) collected."), std::string::npos);
  EXPECT_NE(text.find("End Detect Buffer Dump."), std::string::npos);

  // Colons and dots in the connection name become underscores, the prefix is put in front as it
  // is, and ".log" is added.
  EXPECT_EQ(CQZREncoderDetection::DumpFileName(u"P", u"TCP:10.0.0.1:4000"), u"PTCP_10_0_0_1_4000.log");
  EXPECT_EQ(CQZREncoderDetection::DumpFileName(u"", u"COM3"), u"");
  // COM3 gives 1 << 4 and USB:2 gives 1 << 12. COM12 gives 1 << 18, the bit that the scan of COM11
  // below also reports, so a bit does not always identify one port. UDP has no bit.
  EXPECT_EQ(CQZREncoderDetection::CommandBitOf(u"COM3"), 16u);
  EXPECT_EQ(CQZREncoderDetection::CommandBitOf(u"COM12"), 0x40000u);
  EXPECT_EQ(CQZREncoderDetection::CommandBitOf(u"USB:2"), 4096u);
  EXPECT_EQ(CQZREncoderDetection::CommandBitOf(u"UDP:5000"), 0u);
}

TEST(Encoder, OpenFailuresRaiseTheControlsCodes) {
  CQZREncoder encoder;
  try {
    encoder.Open(u"TCP:127.0.0.1:1");
    // FAIL is reached only if Open returns normally. It records the failure and leaves the test,
    // so the encoder without a driver is then not tried.
    FAIL();
  } catch (const CQZRAPI_Exception& e) {
    EXPECT_EQ(e.m_eErrorCode, QZRAPI_E_OPEN_CONNECTION);
    EXPECT_EQ(std::u16string(e.m_szMethodName), u"Open(TCHAR*)");
  }
  CQZREncoder noDriver;
  // Removes any fake backend, so that the check below asks for the real driver library. Where that
  // library is installed, Open would fail differently or succeed, and the block is skipped.
  io::SetFtdiBackend(nullptr);
  if (!io::IsFtdiLibraryAvailable()) {
    try {
      noDriver.Open(u"USB:0");
      FAIL();
    } catch (const CQZRAPI_Exception& e) {
      EXPECT_EQ(e.m_eErrorCode, QZRAPI_E_FTD2XX);
    }
  }
}

}  // namespace

namespace {

TEST(Detection, SilentSerialPortEndsWithoutAnEncoder) {
  io::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  io::SetComPortPath(11, pty.SlavePath());
  CQZREncoderDetection detection(u"COM11", nullptr, 0, 100);
  QZRDetectSettings quick;
  // Nothing is ever written to the terminal, so each of the three line speeds runs its full time.
  // Short times keep the whole scan brief.
  quick.detectTime19200 = 20;
  quick.detectTime38400 = 200;
  quick.detectTime9600 = 200;
  detection.SetDetectSettings(quick);
  ASSERT_TRUE(detection.Start(true));
  ASSERT_TRUE(detection.Join(30000));
  EXPECT_EQ(detection.TakeDetectedEncoder(), nullptr);
  EXPECT_EQ(detection.GetScannedBit(), 0x40000u) << "the port opened";
  io::SetComPortPath(11, "");
}

TEST(Dump, HeaderMembersAndFooter) {
  CQZREncoderInfo info;
  info.SetModelType(6);
  std::ostringstream out;
  info.Dump(out);
  const std::string text = out.str();
  // rfind with position 0 tests for a prefix. The comparison stops at "0x" because the address
  // changes from run to run.
  EXPECT_EQ(text.rfind("Begin class Dump CQZREncoderInfo @ 0x", 0), 0u);
  // Setting the model also set its flag. Flags print in hex and numbers in decimal, with dots
  // padding the name.
  EXPECT_NE(text.find("T_BOOL m_bModelType.........................................0x01\n"), std::string::npos);
  EXPECT_NE(text.find("m_sInfo.liModelType.........................................6\n"), std::string::npos);
  EXPECT_NE(text.find("End class Dump CQZREncoderInfo @ 0x"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

// An encoder's dump lists its members in a fixed order, then its whole
// receive buffer as a hex listing, then what it holds.
TEST(Dump, EncoderMembersInOrderAndItsReceiveBuffer) {
  CQZREncoder encoder;
  std::ostringstream out;
  encoder.Dump(out);
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("Begin class Dump CQZREncoder @ 0x", 0), 0u);
  // A fatal failure inside a helper only ends that helper. The macro ends this test as well,
  // instead of going on with a text that is already known to be wrong.
  ASSERT_NO_FATAL_FAILURE(live_test::ExpectInOrder(
      text, {"T_LONG  m_liRequestedChannelHNDStart", "T_LONG  m_liHND", "T_LONG  m_liPollingInterval",
             "TCHAR*  m_pszConnectionName", "T_BOOL  m_bLowLatency", "T_BOOL  m_bStarted",
             "T_BOOL  m_bUserSwitchOutputState", "T_BOOL  m_bUserSwitchOutputHardwareState",
             "T_BOOL  m_bUserSwitchOutputReady", "T_BYTE  m_byReceiverStatus", "T_LONG  m_liLastError",
             "T_DWORD m_dwbmStartedChannels", "int     m_iDetectStep", "T_DWORD m_dwLastCompleteCount",
             "T_BOOL  m_bSetupCompleted", "T_BOOL  m_bKeepAliveRequired", "T_LONG  m_liProtocolType",
             "T_LONG  m_liForcedProtocol", "T_DWORD m_dwLastWin32Error", "T_FLT64 m_f64EncoderGain",
             "T_LONG  m_liState", "T_BOOL  m_bTriggerReceived", "T_BOOL  m_bWaitTrigger", "T_LONG  m_liChannelIterator",
             "T_DWORD m_dwReceiveBufferSize", "T_LONG  m_liReceiveBufferIndex", "T_BYTE* m_pbyReceiveBuffer",
             "Begin class Dump CQZREncoderInfo", "CCommDev* m_pDev", "CQZRChannel** m_pChannels",
             "CQZRAPIInterfaceCallbacks* m_lpQZRLiveIntimate", "End class Dump CQZREncoder"}));
  EXPECT_NE(text.find("T_DWORD m_dwReceiveBufferSize...............................32768\n"), std::string::npos);
  const std::string zeros = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................\n";
  EXPECT_NE(text.find("\n00000000 " + zeros), std::string::npos);
  // 32768 bytes at 16 to a line make 2048 lines, and the last one starts at 32752, which is
  // 0x7FF0. A line at 0x8000 would mean reading past the buffer.
  EXPECT_NE(text.find("\n00007FF0 " + zeros), std::string::npos) << "the last of 2048 lines";
  EXPECT_EQ(text.find("\n00008000 "), std::string::npos);
  // The encoder was never opened and holds no protocol, and in that case the line for it is left
  // out altogether.
  EXPECT_EQ(text.find("CQZRProtocol* m_pProtocol"), std::string::npos) << "no protocol held";
}

}  // namespace
