// The library over its emulator against simulated recorders: scan and
// probe, open and close, the connection commands, supervision and lost
// links, and the trace lines.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <optional>

#include "OrvoTestSupport.h"
#include "SteppedClock.h"

namespace {

using namespace orvotest;
using namespace std::chrono_literals;

constexpr ORVO_STATUS kUnknown = OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0);
constexpr ORVO_STATUS kNotConnected = OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);

class OrvoHost : public EmulatorTest {
 protected:
  FastClock clock;
};

// A stepped clock that sees the waits on it: each waiting thread tells, a
// slice at a time, the time it read and what remained of its wait then.
class WatchedClock : public testsupport::SteppedClock {
 public:
  using SteppedClock::SteppedClock;
  std::chrono::nanoseconds Steady() const override { return seenByThisThread() = SteppedClock::Steady(); }
  // Waits (on real time, ten seconds at most) until a thread has read this
  // clock's time as it stands and had `length` left to wait: a wait of that
  // length that began since the last step. A wait that has ended tells
  // nothing more, so what it told is of a time gone by then.
  bool WaitForAWaitOf(std::chrono::nanoseconds length) const {
    const auto limit = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      {
        std::lock_guard guard(lock_);
        const Slice wanted{SteppedClock::Steady(), length};
        if (std::any_of(slices_.begin(), slices_.end(), [&](const auto& last) { return last.second == wanted; }))
          return true;
      }
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(100us);
    }
  }

 protected:
  std::chrono::nanoseconds RealSlice(std::chrono::nanoseconds remaining) const override {
    {
      std::lock_guard guard(lock_);
      slices_[std::this_thread::get_id()] = {seenByThisThread(), remaining};
    }
    return SteppedClock::RealSlice(remaining);
  }

 private:
  struct Slice {
    std::chrono::nanoseconds seen;
    std::chrono::nanoseconds remaining;
    bool operator==(const Slice&) const = default;
  };
  static std::chrono::nanoseconds& seenByThisThread() {
    thread_local std::chrono::nanoseconds seen{};
    return seen;
  }
  mutable std::mutex lock_;
  mutable std::map<std::thread::id, Slice> slices_;
};

TEST_F(OrvoHost, AScanCycleFindsTheRecordersInTheOrderTheirProbesEnd) {
  EmulatedRecorders recorders(2, 1);  // and a port where nobody answers
  recorders[0].SetReply("GetDeviceInfo", {.delayMs = 120});
  Load();
  orvo->ORVO_Init();
  int32_t count = -1;
  orvo->ORVO_GetAvailableDevicesCount(&count);
  EXPECT_EQ(count, 0) << "nothing before a scan";
  orvo->ORVO_PauseScan();  // paused already: returns at once
  EXPECT_EQ(Scan(), 2);
  EXPECT_EQ(Serial(0), "TS000002") << "the quicker probe got the first handle";
  EXPECT_EQ(Serial(1), "TS000001");
  EXPECT_TRUE(monitor.WaitFor(ORVO_EVENT_ANNOUNCED, 0, 2));
  EXPECT_EQ(monitor.CountOf(ORVO_EVENT_CONNECTION, 1), 0u) << "probes report nothing";

  OrvoConnectionInfo info{};
  EXPECT_EQ(orvo->ORVO_GetDeviceConnectionInfo(0, &info), 0u);
  EXPECT_EQ(info.kind, 1);
  EXPECT_EQ(orvo->ORVO_GetDeviceConnectionInfo(2, &info), uint64_t{104});
  EXPECT_EQ(orvo->ORVO_GetDeviceConnectionInfo(uint64_t{1} << 32, &info), uint64_t{104});
  EXPECT_EQ(orvo->ORVO_DeviceOpen(2), kUnknown);
  EXPECT_EQ(orvo->ORVO_DeviceIsOnline(0, 0), 0u) << "probed, not opened";

  orvo->ORVO_ResetScan();
  orvo->ORVO_GetAvailableDevicesCount(&count);
  EXPECT_EQ(count, 0);
  recorders[0].SetReply("GetDeviceInfo", {});
  recorders[1].SetReply("GetDeviceInfo", {.delayMs = 120});
  orvo->ORVO_ResumeScan();
  orvo->ORVO_PauseScan();
  orvo->ORVO_GetAvailableDevicesCount(&count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Serial(0), "TS000001") << "numbered from 0 again";
}

TEST_F(OrvoHost, EndWithoutInitAnswers0AndTheServiceFlagIsTheCallers) {
  EmulatedRecorders recorders(1);
  Load();
  EXPECT_FALSE(orvo->ORVO_IsInServiceMode());
  EXPECT_EQ(orvo->ORVO_EnableServiceMode(), 0u);
  EXPECT_TRUE(orvo->ORVO_IsInServiceMode());
  EXPECT_EQ(orvo->ORVO_End(), 0u);
  int32_t count = -1;
  EXPECT_EQ(orvo->ORVO_GetAvailableDevicesCount(&count), 0u);
  EXPECT_EQ(count, 0);
}

// Scanning needs the library started: a resume before it finds nothing,
// and the start leaves the scan paused until the next resume.
TEST_F(OrvoHost, AResumeBeforeInitScansNothing) {
  EmulatedRecorders recorders(1);
  Load();
  EXPECT_EQ(orvo->ORVO_ResumeScan(), 0u);
  EXPECT_EQ(orvo->ORVO_PauseScan(), 0u);
  int32_t count = -1;
  orvo->ORVO_GetAvailableDevicesCount(&count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(orvo->ORVO_Init(), 0u);
  EXPECT_EQ(orvo->ORVO_PauseScan(), 0u);
  orvo->ORVO_GetAvailableDevicesCount(&count);
  EXPECT_EQ(count, 0) << "paused from the start";
  EXPECT_EQ(Scan(), 1);
}

TEST_F(OrvoHost, ScanModeOneTakesDevicesWithoutAProbe) {
  EmulatedRecorders recorders(1);
  Load();
  orvo->ORVO_SetScanMode(1);
  EXPECT_EQ(Scan(), 1);
  OrvoDeviceInfo info{};
  ASSERT_EQ(orvo->ORVO_GetDeviceInfo(0, &info), 0u);
  EXPECT_STREQ(info.serialNumber, "UNKNOWN");
  EXPECT_STREQ(info.fwSubVersion, "");
  EXPECT_EQ(info.productType, 0);
  EXPECT_EQ(info.hwChannels, 2);
  EXPECT_TRUE(recorders[0].Requests().empty());
}

TEST_F(OrvoHost, AFailedFirstOpenIsTriedAgainASecondLater) {
  EmulatedRecorders recorders(1);
  recorders[0].SetReply("GetDeviceInfo", {.silent = true, .times = 1});
  Load();
  EXPECT_EQ(Scan(), 1);
  EXPECT_EQ(Serial(0), "TS000001");
  EXPECT_EQ(recorders[0].ClientsServed(), 2);
}

TEST_F(OrvoHost, EndWaitsForTheRunningProbes) {
  EmulatedRecorders recorders(2);
  recorders[0].SetReply("GetDeviceInfo", {.delayMs = 150});
  recorders[1].SetReply("GetDeviceInfo", {.delayMs = 150});
  Load();
  orvo->ORVO_Init();
  orvo->ORVO_ResumeScan();
  ASSERT_TRUE(recorders[0].WaitForClient(3000));
  EXPECT_EQ(orvo->ORVO_End(), 0u);
  int32_t count = -1;
  orvo->ORVO_GetAvailableDevicesCount(&count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Scan(), 2) << "a new start scans again";
}

TEST_F(OrvoHost, OpenReportsTheDeviceOnACallbackThreadAndOpensOnce) {
  EmulatedRecorders recorders(1);
  Load();
  ASSERT_EQ(Scan(), 1);
  EXPECT_EQ(orvo->ORVO_DeviceOpenConnection(0, 0, 0, 0), kNotConnected);
  const size_t probeRequests = recorders[0].Requests().size();
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  ASSERT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 1));
  EXPECT_NE(monitor.Reports().back().thread, std::this_thread::get_id());
  EXPECT_EQ(orvo->ORVO_DeviceIsOnline(0, 0), 1u);
  EXPECT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  EXPECT_EQ(recorders[0].Requests().size(), probeRequests + 3) << "one identity and two channel queries";
  EXPECT_EQ(orvo->ORVO_DeviceClose(0), 0u);
  EXPECT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 0));
  EXPECT_EQ(orvo->ORVO_DeviceClose(0), 0u);
  EXPECT_EQ(monitor.CountOf(ORVO_EVENT_CONNECTION, 1), 1u);
  EXPECT_EQ(monitor.CountOf(ORVO_EVENT_CONNECTION, 0), 1u);
}

TEST_F(OrvoHost, OpenConnectionSendsTheContentItsArgumentsAllow) {
  EmulatedRecorders recorders(1);
  Load();
  ASSERT_EQ(Scan(), 1);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  struct Case {
    std::function<ORVO_STATUS()> call;
    const char* content;
  };
  const OrvoConnectionConfig zero{};
  const Case cases[] = {
      {[&] { return orvo->ORVO_DeviceOpenConnection(0, 0, 0, 0); },
       R"({"Bandpass":true,"EMGType":"RAW","Harmonics":false,"NotchFreq":0,"OperationMode":"Computerized"})"},
      {[&] { return orvo->ORVO_DeviceOpenConnection(0, 1, 1, 55); },
       R"({"Bandpass":true,"EMGType":"RMS","Harmonics":false,"OperationMode":"RemoteControl"})"},
      {[&] { return orvo->ORVO_DeviceOpenConnection(0, 2, 0, 60); },
       R"({"Bandpass":true,"EMGType":"RAW","Harmonics":false,"NotchFreq":60})"},
      {[&] { return orvo->ORVO_DeviceOpenConnectionEx(0, &zero); },
       R"({"Bandpass":false,"EMGType":"RAW","Harmonics":false,"NotchFreq":0,"OperationMode":"Computerized"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), 0u);
    const auto sent = nlohmann::json::parse(recorders[0].Requests().back());
    EXPECT_EQ(sent.at("ID"), "OpenConnection");
    EXPECT_EQ(sent.at("Content").dump(), c.content);
  }
}

TEST_F(OrvoHost, CommandResultsAndTheConnectionConfiguration) {
  EmulatedRecorders recorders(1);
  recorders[0].SetReply("GetConnectionConfig",
                        {.content = nlohmann::json{{"OperationMode", "Autonomous"}, {"EMGType", "RMS"}, {"NotchFreq", 50}}});
  Load();
  ASSERT_EQ(Scan(), 1);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  OrvoConnectionConfig config{};
  EXPECT_EQ(orvo->ORVO_DeviceGetConnectionConfig(0, &config), 0u);
  EXPECT_EQ(config.operationMode, 2);
  EXPECT_EQ(config.emgType, 1);
  EXPECT_EQ(config.notchFrequency, 50);
  EXPECT_EQ(config.bandpass, 1) << "no band-pass key reads as on";
  EXPECT_EQ(config.harmonics, 0);

  int32_t status = -5;
  EXPECT_EQ(orvo->ORVO_DeviceGetStatus(0, &status), 0u);
  EXPECT_EQ(status, 0);
  recorders[0].SetReply("GetDeviceStatus", {.status = 3});
  EXPECT_EQ(orvo->ORVO_DeviceGetStatus(0, &status), OrvoStatus(0x66, 3));
  recorders[0].SetReply("GetDeviceStatus", {.status = -1});
  EXPECT_EQ(orvo->ORVO_DeviceGetStatus(0, &status), ~uint64_t{0});
  recorders[0].SetReply("GetDeviceStatus", {.answerId = "GetDeviceInfo"});
  EXPECT_EQ(orvo->ORVO_DeviceGetStatus(0, &status), OrvoStatus(0x65, 0)) << "an answer of another name";
  recorders[0].SetReply("GetDeviceStatus", {.invalidJson = true});
  EXPECT_EQ(orvo->ORVO_DeviceGetStatus(0, &status), OrvoStatus(0x65, 0));
  EXPECT_EQ(status, 0) << "failures leave the output as it was";
}

// A request too long to frame is never written; its wait ends unanswered.
TEST_F(OrvoHost, ARequestTooLongToFrameIsNotSentAndTimesOut) {
  EmulatedRecorders recorders(1);
  OpenOne();
  EXPECT_EQ(orvo->ORVO_DeviceSetVariable(0, std::string(40000, 'v').c_str(), 1), OrvoStatus(0x65, 0));
  EXPECT_EQ(orvo->ORVO_DeviceSetVariable(0, "Gain", 1), 0u) << "the link still serves";
  const auto requests = recorders[0].Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const std::string& r) { return r.find("SetVariable") != std::string::npos; }),
            1);
}

// An answer with a non-zero status still writes the record: its values
// were not read, so they are zero.
TEST_F(OrvoHost, AConfigurationAnswerWithAFailingStatusWritesZeros) {
  EmulatedRecorders recorders(1);
  recorders[0].SetReply("GetConnectionConfig",
                        {.status = 3, .content = nlohmann::json{{"OperationMode", "Autonomous"}, {"NotchFreq", 50}}});
  OpenOne();
  OrvoConnectionConfig config{7, 7, 7, 7, 7, {}};
  EXPECT_EQ(orvo->ORVO_DeviceGetConnectionConfig(0, &config), OrvoStatus(0x66, 3));
  EXPECT_EQ(config.operationMode, 0);
  EXPECT_EQ(config.emgType, 0);
  EXPECT_EQ(config.notchFrequency, 0);
  EXPECT_EQ(config.bandpass, 0);
  EXPECT_EQ(config.harmonics, 0);
}

// The transfer rates come from a link's transport; a device never opened
// has none, and the caller's values stay.
TEST_F(OrvoHost, TransferRatesWithoutATransportLeaveTheCallersValues) {
  EmulatedRecorders recorders(1);
  Load();
  ASSERT_EQ(Scan(), 1);
  float received = 7, sent = 8;
  EXPECT_EQ(orvo->ORVO_BT_GetTransferRate(0, &received, &sent), 0u);
  EXPECT_EQ(received, 7.0f);
  EXPECT_EQ(sent, 8.0f);
  EXPECT_EQ(orvo->ORVO_BT_GetTransferRate(5, &received, &sent), kUnknown);
}

// Waits (ten seconds at most) until the log callback has had a line of text.
bool WaitForLine(const std::string& text) {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < limit) {
    for (const LogLine& line : TakeLog())
      if (line.text == text) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

TEST_F(OrvoHost, ASupervisedHostClosesFiveToSixSecondsAfterTheLastHeartbeat) {
  EmulatedRecorders recorders(1);
  recorders[0].SetHeartbeats(true, 20);
  Load();
  ASSERT_EQ(Scan(), 1);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  orvo->ORVO_DeviceEnableHeartBeat(0, true);
  orvo->ORVO_SetLogCallback(&CollectLog);
  orvo->ORVO_SetFlags(0x2);  // a line for each heartbeat
  // From here the watchdog's seconds are the test's: it counts one each
  // time its wait of a second ends, and each step is taken only once it
  // waits for the next, however late its thread runs.
  WatchedClock stepped(win32::CurrentClock().Steady());
  // The library's threads wait on the stepped clock: they end before it goes,
  // however the test ends.
  struct EndFirst {
    std::function<void()> end;
    ~EndFirst() { end(); }
  } endFirst{[this] { End(); }};
  auto watchdogWaits = [&] { return stepped.WaitForAWaitOf(1000ms); };
  ASSERT_TRUE(watchdogWaits()) << "the watchdog waits on the test's clock";
  // A heartbeat after the watchdog counted: its count starts at nothing.
  TakeLog();
  ASSERT_TRUE(WaitForLine("HB"));
  recorders[0].SetHeartbeats(false);
  // The recorder answers a command after any heartbeat it was still
  // sending, and the library handles what it receives in order: after the
  // answer no heartbeat is on its way.
  int32_t status = -1;
  ASSERT_EQ(orvo->ORVO_DeviceGetStatus(0, &status), 0u);
  for (int second = 0; second < 4; ++second) {
    ASSERT_TRUE(watchdogWaits());
    stepped.Advance(1000ms);
  }
  ASSERT_TRUE(watchdogWaits()) << "the fourth second counted";
  EXPECT_EQ(orvo->ORVO_DeviceIsOnline(0, 0), 1u) << "four seconds without a heartbeat";
  EXPECT_EQ(monitor.CountOf(ORVO_EVENT_CONNECTION, 0), 0u);
  // The last heartbeat came just after the watchdog counted: the fifth
  // second still leaves the link, the sixth closes it.
  stepped.Advance(1000ms);
  ASSERT_TRUE(watchdogWaits()) << "the fifth second counted";
  EXPECT_EQ(orvo->ORVO_DeviceIsOnline(0, 0), 1u) << "five seconds without a heartbeat";
  stepped.Advance(1000ms);
  EXPECT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 0)) << "closed by the sixth second";
  EXPECT_EQ(orvo->ORVO_DeviceIsOnline(0, 0), 0u);
}

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST_F(OrvoHost, AResetOrAnOrderlyCloseEndsTheLinkAsLost) {
  EmulatedRecorders recorders(1);
  Load();
  ASSERT_EQ(Scan(), 1);
  for (const bool reset : {true, false}) {
    ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
    const size_t closes = monitor.CountOf(ORVO_EVENT_CONNECTION, 0);
    if (reset) recorders[0].ResetClient();
    else recorders[0].CloseClient();
    EXPECT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 0, closes + 1)) << (reset ? "reset" : "orderly close");
    EXPECT_EQ(orvo->ORVO_DeviceIsOnline(0, 0), 0u);
    const double before = ProcessSeconds();
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(ProcessSeconds() - before, 0.1) << "no thread spins on the dead link";
  }
}

TEST_F(OrvoHost, EachTraceFlagWritesItsOwnLine) {
  EmulatedRecorders recorders(1);
  recorders[0].SetHeartbeats(false);
  Load();
  ASSERT_EQ(Scan(), 1);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  orvo->ORVO_SetLogCallback(&CollectLog);
  struct Case {
    uint32_t flag;
    std::function<void()> act;
    int32_t kind;
    std::string text;
  };
  const Case cases[] = {
      {0x2000, [&] { int32_t s; orvo->ORVO_DeviceGetStatus(0, &s); }, 0x2000,
       "{\n \"Content\": {},\n \"ID\": \"GetDeviceStatus\"\n}"},
      {0x10, [&] { orvo->ORVO_DeviceSendCustomCommand(0, "{}"); }, 0x10, "[192][65][123][125][192]"},
      {0x8, [&] { recorders[0].SendRaw({0xC0, 0x48, 0xC0}); }, 0x8, "[192][72][192]"},
      {0x2, [&] { recorders[0].SendRaw({0xC0, 0x48, 0xC0}); }, 0x2, "HB"},
      {0x2, [&] { recorders[0].SendRaw({0xC0, 'Z', 'h', 'i', 0xC0}); }, 0x2, "hi"},
      {0x100, [&] { recorders[0].SendRaw({0xC0, 'X', 1, 0xC0}); }, 0x100, ""},
      {0x200, [&] { recorders[0].SendRaw({0xC0, 'E', '{', '}', 0xC0}); }, 0x200, "{}"},
      {0x800, [&] { recorders[0].SendRaw({0xC0, 'A', '[', ']', 0xC0}); }, 0x800, "[]"},
      {0x4000, [&] {
         recorders[0].SetReply("GetDeviceStatus", {.silent = true});
         int32_t s;
         orvo->ORVO_DeviceGetStatus(0, &s);
       }, 0x4000, ""},
      {0x4, [&] { recorders[0].SendRaw({0xC0, 'B', 0xC0 ^ 0x40, 0x05, 0x00, 0x64, 0xC0}); }, 0x4, "CHA true 100  CHB false 0, "},
  };
  for (const auto& c : cases) {
    orvo->ORVO_SetFlags(c.flag);
    TakeLog();
    c.act();
    // The answer to the case before may still be on its way: a raw read can
    // bring it ahead of, or together with, the frame this case sends.
    const auto matches = [&c](const LogLine& line) {
      if (c.flag == 0x4) return line.text.rfind(c.text, 0) == 0;
      if (c.flag == 0x8) return line.text.ends_with(c.text);
      return line.text == c.text;
    };
    std::optional<LogLine> found;
    for (int i = 0; i < 200 && !found; ++i) {
      std::this_thread::sleep_for(5ms);
      for (const LogLine& line : TakeLog())
        if (!found && matches(line)) found = line;
    }
    ASSERT_TRUE(found) << "flag " << c.flag;
    EXPECT_EQ(found->kind, c.kind) << "flag " << c.flag;
    if (c.flag == 0x4) EXPECT_EQ(found->text.substr(found->text.size() - 2), "\r\n");
  }
}

}  // namespace

namespace {

orvotest::Library* g_closingLibrary = nullptr;
std::atomic<int> g_closedFromCallback{0};

// As the device bridge does: a lost device is closed from the callback.
void CloseOnLoss(ORVO_DEVICE device, int32_t code, intptr_t parameter, void*) {
  if (code != ORVO_EVENT_CONNECTION || parameter != 0) return;
  g_closingLibrary->ORVO_DeviceClose(device);
  ++g_closedFromCallback;
}

TEST_F(OrvoHost, ACallbackMayCallExportsAndEndWaitsForIt) {
  EmulatedRecorders recorders(1);
  Load();
  g_closingLibrary = orvo.get();
  orvo->ORVO_SetCallBack(&CloseOnLoss, nullptr);
  ASSERT_EQ(Scan(), 1);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  recorders[0].ResetClient();
  for (int i = 0; i < 400 && g_closedFromCallback == 0; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(g_closedFromCallback, 1);
  EXPECT_EQ(orvo->ORVO_End(), 0u);
  EXPECT_EQ(orvo->ORVO_DeviceIsOnline(0, 0), kUnknown);
}

}  // namespace

namespace {

TEST_F(OrvoHost, EventsReachTheCallbackWithTheirCodesAndAStatusChangeWithNone) {
  EmulatedRecorders recorders(1);
  Load();
  uint32_t flags = 1;
  orvo->ORVO_GetFlags(&flags);
  EXPECT_EQ(flags, 0u) << "no trace after load";
  ASSERT_EQ(Scan(), 1);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  ASSERT_TRUE(recorders[0].WaitForClient(2000));
  recorders[0].SendEvent("DeviceStatusChanged", {{"Status", "Busy"}});
  recorders[0].SendEvent("EncoderStatusChanged", {{"NewStatus", "Busy"}, {"PrevStatus", "Ready"}});
  recorders[0].SendEvent("AccessStatusChanged", {{"NewAccessStatus", "Allowed"}, {"PrevAccessStatus", "Denied"}});
  EXPECT_TRUE(monitor.WaitFor(29, 0));
  EXPECT_TRUE(monitor.WaitFor(28, 0));
  // The status change was taken before the access change whose report came,
  // and the end of the library waits for every callback under way: any
  // report of the status change has come by then.
  EXPECT_EQ(orvo->ORVO_End(), 0u);
  for (const auto& report : monitor.Reports())
    EXPECT_TRUE(report.code == ORVO_EVENT_ANNOUNCED || report.code == ORVO_EVENT_CONNECTION || report.code == 28 ||
                report.code == 29)
        << "code " << report.code;
}

}  // namespace
