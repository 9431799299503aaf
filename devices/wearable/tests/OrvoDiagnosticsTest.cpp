// Diagnostics, maintenance and service commands over the simulator, and
// the diagnostic events as the library reads them.
#include <gtest/gtest.h>

#include <cstring>

#include "OrvoTestSupport.h"
#include "devices/wearable/commands/DiagnosticCommands.h"
#include "devices/wearable/protocol/CommandFactory.h"

namespace {

using namespace orvotest;
using namespace QZR::Orvo::Commands;

// The whole status expected for a handle that names no device, its detail part being 0. The tests
// get it with handle 7 while one recorder is open as handle 0.
constexpr ORVO_STATUS kDiagnosticsUnknownDevice = OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0);

// One simulated recorder, opened as handle 0 for each test. The recorder has to exist before
// OpenOne looks for it, and it goes only after the base teardown, so the library never outlives
// its peer while a link is still up.
class OrvoDiagnostics : public EmulatorTest {
 protected:
  void SetUp() override {
    recorders = std::make_unique<EmulatedRecorders>(1);
    OpenOne();
  }
  void TearDown() override {
    EmulatorTest::TearDown();
    recorders.reset();
  }
  sim::WearableRecorderSim& recorder() { return (*recorders)[0]; }
  nlohmann::json Last(const char* id) { return LastContent(recorder(), id); }
  // Searches from the newest request back, so a command sent twice gives its latest text. The
  // quotes around the id keep a name from matching inside a longer one. With no match the result
  // is empty, and parsing that as JSON throws, which fails the calling test.
  std::string LastText(const std::string& id) {
    const auto requests = recorder().Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
      if (it->find("\"" + id + "\"") != std::string::npos) return *it;
    return "";
  }

  // As a member it is in place before SetUp opens the device, and it is still there when TearDown
  // has finished.
  FastClock clock;
  std::unique_ptr<EmulatedRecorders> recorders;
};

// Each call must answer 0 and leave a request whose content equals the expected object exactly, so
// a member too many fails as surely as one missing.
TEST_F(OrvoDiagnostics, RequestsCarryTheirMembers) {
  OrvoDeviceInfo info{};
  std::memset(info.productNumber, 'P', sizeof info.productNumber);  // a full field: all 32 bytes go
  std::strcpy(info.serialNumber, "SN-9");
  info.productType = 2;
  info.hwChannels = 6;
  std::strcpy(info.fwPartNumber, "KEY-1");
  struct Case {
    const char* id;
    std::function<ORVO_STATUS()> call;
    nlohmann::json content;
  };
  // Arguments wider than their member show the narrowing: 511 is 0x1FF and goes out as 255, and
  // 0x100 has a low byte of 0, so Reboot is false, while 2 is non-zero and gives true.
  // ShutdownDevice may stand here twice because each row is checked right after its own call.
  const std::vector<Case> cases = {
      {"SetDaisyChainValue", [&] { return orvo->ORVO_DeviceSetDaisyChainOutput(0, 511); }, {{"Value", 255}}},
      {"ShutdownDevice", [&] { return orvo->ORVO_DeviceShutdown(0, 0x100); }, {{"Reboot", false}}},
      {"ShutdownDevice", [&] { return orvo->ORVO_DeviceShutdown(0, 2); }, {{"Reboot", true}}},
      {"RestrictedSetMultiCharacter", [&] { return orvo->ORVO_DeviceRestrictedSetMultiCharacter(0, 1); },
       {{"Enable", true}}},
      {"RestrictedSetDeviceInfo", [&] { return orvo->ORVO_DeviceRestrictedSetDeviceInfo(0, &info); },
       {{"ProductNumber", std::string(32, 'P')}, {"SerialNumber", "SN-9"}, {"ProductType", 2},
        {"HardwareConfig", 6}, {"CableKey", "KEY-1"}}},
      {"LaunchSelfTest", [&] { return orvo->ORVO_DeviceLaunchSelfTest(0); }, nlohmann::json::object()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), 0u) << c.id;
    EXPECT_EQ(Last(c.id), c.content) << c.id;
    // The content comparison does not see members beside Content, so the whole text is parsed to
    // show that these requests carry no Status.
    EXPECT_FALSE(nlohmann::json::parse(LastText(c.id)).contains("Status")) << c.id;
  }
  // This command stands outside the table because its request does carry a Status, 0, next to an
  // empty content object.
  ASSERT_EQ(orvo->ORVO_DeviceRebootIntoBootLoader(0), 0u);
  const auto reboot = nlohmann::json::parse(LastText("RebootIntoBootloader"));
  EXPECT_EQ(reboot["Status"], 0);
  EXPECT_EQ(reboot["Content"], nlohmann::json::object());

  // Starts at a value that neither getter returns, so an output left unwritten would show. No
  // reply is set here, so 3 and 1 are the simulator's own answers.
  uint8_t byte = 9;
  ASSERT_EQ(orvo->ORVO_DeviceGetDaisyChainInputs(0, &byte), 0u);
  EXPECT_EQ(byte, 3);
  ASSERT_EQ(orvo->ORVO_DeviceRestrictedGetMultiCharacter(0, &byte), 0u);
  EXPECT_EQ(byte, 1);
}

TEST_F(OrvoDiagnostics, TheAccessCodeGoesWholeAndNeverReachesATrace) {
  const size_t before = recorder().Requests().size();
  // A null code is refused with 3 on a known device. With the unknown handle 7 the device status
  // wins instead, so the handle is judged before the code. The request count shows that neither
  // call sent anything.
  EXPECT_EQ(orvo->ORVO_DeviceUnlockRestrictedCommands(0, nullptr), 3u);
  EXPECT_EQ(orvo->ORVO_DeviceUnlockRestrictedCommands(7, nullptr), kDiagnosticsUnknownDevice);
  EXPECT_EQ(recorder().Requests().size(), before);

  orvo->ORVO_SetLogCallback(&CollectLog);
  // 0x2000 traces a request's text and 0x10 its frame, the two kinds of line that could carry the
  // code.
  orvo->ORVO_SetFlags(0x2010);
  // Discards what was logged earlier, so the count below covers just the unlock and the self test.
  TakeLog();
  // The two escaped bytes are one UTF-8 letter. They check that text beyond ASCII arrives
  // unchanged, and the second escape ends at the t, which is no hex digit.
  const char* code = "s3cr\xC3\xA9t-42";
  ASSERT_EQ(orvo->ORVO_DeviceUnlockRestrictedCommands(0, code), 0u);
  EXPECT_EQ(Last("UnlockRestrictedCommands"), (nlohmann::json{{"AuthKey", code}}));
  // The control for the silence above: without a command that is traced, an empty log would pass
  // the searches even if tracing were off.
  ASSERT_EQ(orvo->ORVO_DeviceLaunchSelfTest(0), 0u);
  const auto log = TakeLog();
  int traced = 0;
  for (const auto& line : log) {
    EXPECT_EQ(line.text.find("s3cr"), std::string::npos) << line.kind;
    EXPECT_EQ(line.text.find("Unlock"), std::string::npos) << line.kind;
    // The self test gives one line of each kind, hence exactly 2. A text or frame line for the
    // unlock would raise the count even if the searches above did not recognise it.
    if (line.kind == 0x2000 || line.kind == 0x10) ++traced;
  }
  EXPECT_EQ(traced, 2) << "the self test's text and frame are traced";
}

TEST_F(OrvoDiagnostics, ErrorLogStatusAndSelfTestDateAnswers) {
  struct LogCase {
    nlohmann::json log;
    std::vector<uint16_t> expected;  // the first entries; the rest 0
  };
  // Forty entries against a record of 32: the values 1 to 32 must arrive and 33 to 40 be dropped.
  std::vector<int> forty(40);
  for (int i = 0; i < 40; ++i) forty[i] = i + 1;
  std::vector<uint16_t> first32(32);
  for (uint16_t i = 0; i < 32; ++i) first32[i] = static_cast<uint16_t>(i + 1);
  // Entries are cut to 16 bits, so 70000 becomes 70000 - 65536 = 4464, and true counts as 1. A log
  // that is no array gives zeros, and so does an array with a text in it, where even the readable
  // 1 before the text is not kept. All four answers still return 0.
  const LogCase cases[] = {
      {nlohmann::json::array({3, 70000, true}), {3, 4464, 1}},
      {forty, first32},
      {12, {}},
      {nlohmann::json::array({1, "x"}), {}},
  };
  for (const auto& c : cases) {
    recorder().SetReply("GetErrorLog", {.content = nlohmann::json{{"ErrorLog", c.log}}, .times = 1});
    OrvoErrorLog log;
    // An entry that the call did not write would read 0xAAAA, so the zeros expected after the last
    // value are proven to be written.
    std::memset(&log, 0xAA, sizeof log);
    ASSERT_EQ(orvo->ORVO_DeviceGetErrorLog(0, &log), 0u) << c.log.dump();
    for (size_t i = 0; i < 32; ++i)
      EXPECT_EQ(log.entries[i], i < c.expected.size() ? c.expected[i] : 0) << c.log.dump() << " " << i;
  }
  recorder().SetReply("GetErrorLog", {.status = 9, .times = 1});
  OrvoErrorLog untouched{};
  untouched.entries[0] = 77;
  EXPECT_EQ(orvo->ORVO_DeviceGetErrorLog(0, &untouched), OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 9));
  EXPECT_EQ(untouched.entries[0], 77) << "written only on success";

  OrvoErrorStatus status{};
  ASSERT_EQ(orvo->ORVO_DeviceGetErrorStatus(0, &status), 0u);
  EXPECT_EQ(status.reason, 4);
  EXPECT_EQ(status.severity, 1);
  // Unlike the error log, a failed status query does write its record: status still holds 4 and 1
  // from the call before, and both must turn to 0.
  recorder().SetReply("GetErrorStatus", {.status = 8, .times = 1});
  EXPECT_EQ(orvo->ORVO_DeviceGetErrorStatus(0, &status), OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 8));
  EXPECT_EQ(status.reason, 0);
  EXPECT_EQ(status.severity, 0);

  OrvoDateTime date{};
  ASSERT_EQ(orvo->ORVO_DeviceGetLastSelftestDate(0, &date), 0u);
  EXPECT_EQ(date.year, 2024);
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(date.hour, 8);
  EXPECT_EQ(date.minute, 30);
  // The date still holds the 2024 answer, so a year of 0 shows that the record was overwritten
  // although the call returned 0.
  recorder().SetReply("GetLastSelfTestDate", {.content = nlohmann::json::object(), .times = 1});
  ASSERT_EQ(orvo->ORVO_DeviceGetLastSelftestDate(0, &date), 0u);
  EXPECT_EQ(date.year, 0) << "an answer without a date gives zeros";
}

// One record serves as input and output. The exact comparison of the request shows that
// resultValue, 555 before the call, is not sent, and the answer then replaces it with 1234.
TEST_F(OrvoDiagnostics, TheTestJigSendsItsStepAndTakesTheAnswerBack) {
  OrvoTestJig jig{};
  jig.testNumber = 4;
  std::strcpy(jig.testItems, "ADC,DAC");
  jig.testValue = 9;
  jig.resultValue = 555;
  ASSERT_EQ(orvo->ORVO_DeviceTestJIG(0, &jig), 0u);
  EXPECT_EQ(Last("TestJig"), (nlohmann::json{{"TestNumber", 4}, {"TestItems", "ADC,DAC"}, {"TestValue", 9}}));
  EXPECT_EQ(jig.resultValue, 1234);
  EXPECT_STREQ(jig.testItems, "ADC,DAC");

  recorder().SetReply("TestJig", {.content = nlohmann::json{{"ResultValue", 7}, {"TestValue", 1}, {"TestNumber", 2},
                                                             {"TestItems", std::string(40, 'I')}},
                                  .times = 1});
  ASSERT_EQ(orvo->ORVO_DeviceTestJIG(0, &jig), 0u);
  // Of the 40 letters 31 are kept, which leaves the last byte of the field for the terminating
  // zero.
  EXPECT_EQ(std::string(jig.testItems), std::string(31, 'I'));
  recorder().SetReply("TestJig", {.status = 3, .times = 1});
  EXPECT_EQ(orvo->ORVO_DeviceTestJIG(0, &jig), OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 3));
  // A failing status clears the whole record. The answer before had filled it, so the comparison
  // cannot pass on a record that was left alone.
  const OrvoTestJig zeros{};
  EXPECT_EQ(std::memcmp(&jig, &zeros, sizeof jig), 0);
}

// Builds an event through the factory alone, with no recorder or link involved. The cast gives
// null when the id makes an object of another type, so callers assert the pointer before they use
// it.
template <typename Event>
std::shared_ptr<Event> ReadEvent(const std::string& id, const nlohmann::json& content) {
  const auto object = CommandFactory::Instance().Create(nlohmann::json{{"ID", id}, {"Content", content}}.dump());
  return std::dynamic_pointer_cast<Event>(object);
}

TEST_F(OrvoDiagnostics, EventsAreReadMemberByMemberAndAlwaysDelivered) {
  auto test = ReadEvent<EventSelfTestResultResponse>(
      "SelfTestResult", {{"TestPassed", false}, {"ChannelFault", "B"}, {"ConfigFault", "SP_25"}});
  ASSERT_TRUE(test);
  EXPECT_EQ(test->content.faultyChannel, 1);
  EXPECT_EQ(test->content.configFault, 2);
  // AB is not a single channel letter. The event is made all the same, with configFault at 0.
  test = ReadEvent<EventSelfTestResultResponse>("SelfTestResult",
                                                {{"TestPassed", false}, {"ChannelFault", "AB"}, {"ConfigFault", "SP_1"}});
  ASSERT_TRUE(test);
  EXPECT_FALSE(test->content.passed);
  EXPECT_EQ(test->content.configFault, 0);

  // The date has its day first: 07/03/2024 gives year 2024, month 3, day 7, and the hour follows
  // as the fourth number. The error code lies above 2147483647, so it survives only as an unsigned
  // value.
  auto critical = ReadEvent<EventCriticalErrorDetectedResponse>(
      "CriticalErrorDetected", {{"Date", "07/03/2024"}, {"Time", "13:04:05"}, {"ErrorCode", 4000000000u}});
  ASSERT_TRUE(critical);
  EXPECT_EQ(critical->content.dateTime[0], 2024);
  EXPECT_EQ(critical->content.dateTime[1], 3);
  EXPECT_EQ(critical->content.dateTime[2], 7);
  EXPECT_EQ(critical->content.dateTime[3], 13);
  EXPECT_EQ(critical->content.errorCode, 4000000000u);
  critical = ReadEvent<EventCriticalErrorDetectedResponse>("CriticalErrorDetected",
                                                           {{"Date", "07/03/2024"}, {"Time", "13:04:05"}});
  ASSERT_TRUE(critical);
  EXPECT_EQ(critical->content.dateTime[0], 0) << "nothing is read without all three members";

  const auto change = ReadEvent<EventErrorStatusChange>("ErrorStatusChange",
                                                        {{"Reason", 5}, {"Severity", 2}, {"Channel", "None"}});
  ASSERT_TRUE(change);
  EXPECT_EQ(change->content.channel, -1);
  EXPECT_EQ(change->content.reason, 5u);

  // The name has 16 characters and the record's field keeps 15 and a zero, so the final T is lost.
  // The cut is checked on what Record() returns.
  const auto fat = ReadEvent<EventFatSystemNotifyResponse>(
      "FatSystemNotify", {{"ObjId", 9}, {"ParentId", 1}, {"Name", "SESSION_0001.DAT"}, {"NotifyType", 2}});
  ASSERT_TRUE(fat);
  const OrvoFatSystemNotify record = fat->content.Record();
  EXPECT_EQ(record.objId, 9u);
  EXPECT_EQ(record.notifyType, 2);
  EXPECT_STREQ(record.name, "SESSION_0001.DA") << "cut to its field";

  // Now over the link, with members missing: the first event has no ConfigFault, the second
  // neither Time nor ErrorCode. The caller must still get all three codes, each with parameter 0.
  recorder().SendEvent("SelfTestResult", {{"TestPassed", false}, {"ChannelFault", "AB"}});
  recorder().SendEvent("CriticalErrorDetected", {{"Date", "07/03/2024"}});
  recorder().SendEvent("ErrorStatusChange", {{"Reason", 5}, {"Severity", 2}, {"Channel", "None"}});
  EXPECT_TRUE(monitor.WaitFor(17, 0));
  EXPECT_TRUE(monitor.WaitFor(22, 0));
  EXPECT_TRUE(monitor.WaitFor(30, 0));
}

}  // namespace
