// The session and phase events: how each reads its members, and what
// reaches the caller's callback, with the records of codes 8 and 9.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "NumericLocale.h"
#include "OrvoTestSupport.h"
#include "devices/wearable/commands/SessionCommands.h"
#include "devices/wearable/commands/SessionEvents.h"
#include "devices/wearable/protocol/CommandFactory.h"

namespace {

using namespace QZR::Orvo::Commands;

// The content is pasted in as raw JSON, so a case decides for itself whether a member is a number
// or a text. The result is null if the factory makes another type.
template <typename Event>
std::shared_ptr<Event> Read(const std::string& id, const std::string& content) {
  auto object = CommandFactory::Instance().Create(R"({"ID":")" + id + R"(","Content":)" + content + "}");
  return std::dynamic_pointer_cast<Event>(object);
}

TEST(OrvoEvents, MembersAreReadInOrderUntilOneFails) {
  const auto stim = Read<EventStimPhaseStatusChangedResponse>(
      "StimPhaseStatusChanged", R"({"PrevPhase":"WORK","NewPhase":"REST","Channel":"B"})");
  ASSERT_TRUE(stim);
  EXPECT_EQ(stim->previousPhase, 0);
  EXPECT_EQ(stim->newPhase, 2);
  EXPECT_EQ(stim->channel, 1);

  // NewPhase is missing, so newPhase keeps 7. That cannot be taken for a real WORK, which reads as
  // 0.
  const auto biofeedback =
      Read<EventBiofeedbackPhaseStatusChangedResponse>("BiofeedbackPhaseStatusChanged", R"({"PrevPhase":"WORK"})");
  ASSERT_TRUE(biofeedback) << "a failed read still makes the event";
  EXPECT_EQ(biofeedback->newPhase, 7);

  struct Amplitude {
    const char* content;
    int32_t channel;
    uint32_t maximum;
  };
  // Channel is read first, and when it fails the valid maximum of 40 behind it is not taken
  // either, hence 0 and 0. None counts as a failure here, although the threshold event below
  // accepts it as -1.
  const Amplitude amplitudes[] = {
      {R"({"Channel":"C","StimAmpMax":40})", 2, 40}, {R"({"Channel":"E","StimAmpMax":40})", 0, 0},
      {R"({"Channel":"AB","StimAmpMax":40})", 0, 0}, {R"({"Channel":"","StimAmpMax":40})", 0, 0},
      {R"({"Channel":"None","StimAmpMax":40})", 0, 0},
  };
  for (const auto& c : amplitudes) {
    const auto event = Read<EventStimAmplitudeChangedResponse>("StimAmplitudeChanged", c.content);
    ASSERT_TRUE(event) << c.content;
    EXPECT_EQ(event->channel, c.channel) << c.content;
    EXPECT_EQ(event->maximumAmplitude, c.maximum) << c.content;
  }
  EXPECT_EQ(Read<EventPatientDetectStatusChangedResponse>("PatientDetectStatusChanged", R"({"Channel":"D"})")->channel, 3);
  EXPECT_EQ(Read<EventCurrentDensityTrippedResponse>("CurrentDensityTripped", R"({"Channel":"D"})")->channel, 3);

  struct Threshold {
    const char* content;
    float threshold;
  };
  // The text is read as a number from its start: leading blanks are skipped and trailing letters
  // ignored, so "  12.5abc" gives 12.5. A text with no number gives 0, and so does 1e99, which is
  // beyond the range of a float.
  const Threshold thresholds[] = {
      {R"({"Channel":"None","Type":"RETSdeact","Threshold":"-3.5"})", -3.5f},
      {R"({"Channel":"None","Type":"RETSdeact","Threshold":-3.5})", 0.0f},  // a number, not a text
      {R"({"Channel":"None","Type":"RETSdeact","Threshold":"  12.5abc"})", 12.5f},
      {R"({"Channel":"None","Type":"RETSdeact","Threshold":"abc"})", 0.0f},
      {R"({"Channel":"None","Type":"RETSdeact","Threshold":"1e99"})", 0.0f},
  };
  for (const auto& c : thresholds) {
    const auto event = Read<EventThresholdChangedResponse>("ThresholdChanged", c.content);
    ASSERT_TRUE(event);
    // Channel and type come before the threshold, so they hold their values even in the rows where
    // the threshold cannot be read.
    EXPECT_EQ(event->channel, -1) << c.content;
    EXPECT_EQ(event->thresholdType, 4) << c.content;
    EXPECT_EQ(event->threshold, c.threshold) << c.content;
  }
}

// The recorder's decimal texts have a point; the library runs inside a
// program that takes the user's numeric locale, whose point may be a comma.
TEST(OrvoEvents, ADecimalTextKeepsItsFractionUnderADecimalCommaLocale) {
  // This locale writes a decimal comma. A conversion that followed it would stop at the point and
  // give -3 for the text below.
  NumericLocale locale("es_ES.UTF-8");
  const auto event = Read<EventThresholdChangedResponse>(
      "ThresholdChanged", R"({"Channel":"None","Type":"RETSdeact","Threshold":"-3.5"})");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->threshold, -3.5f);
  ThresholdTextContent value;
  // 12.25 is exact in binary, so the comparisons can be exact. Writing must also ignore the
  // locale, which would otherwise give 12,250000, and reading that text back must restore the
  // value.
  value.threshold = 12.25f;
  const nlohmann::json written = value.Write();
  EXPECT_EQ(written["Threshold"], "12.250000");
  ThresholdTextContent back;
  back.Read(written);
  EXPECT_EQ(back.threshold, 12.25f);
}

TEST(OrvoEvents, WritersGiveTheSameMembersBack) {
  EventThresholdChangedResponse threshold;
  // A type number without a name is left out of the written content; it is not sent as an empty
  // text.
  threshold.thresholdType = 9;
  EXPECT_FALSE(nlohmann::json::parse(threshold.ToText())["Content"].contains("Type"));
  EventStimAmplitudeChangedResponse amplitude;
  amplitude.channel = 2;
  amplitude.maximumAmplitude = 40;
  const auto back = Read<EventStimAmplitudeChangedResponse>(
      "StimAmplitudeChanged", nlohmann::json::parse(amplitude.ToText())["Content"].dump());
  EXPECT_EQ(back->channel, 2);
  EXPECT_EQ(back->maximumAmplitude, 40u);
}

// ---- What reaches the caller --------------------------------------------------

using namespace orvotest;

// The records of codes 8 and 9 live only during the callback: copied here.
struct Received {
  // Every callback leaves one entry here; for codes other than 8 and 9, or a parameter of 0, the
  // record stays zeroed.
  int32_t code;
  intptr_t parameter;
  uint8_t record[12];
};
// Callbacks come on a thread of the library while the test polls the list, so both sides take this
// lock.
std::mutex g_receivedLock;
std::vector<Received> g_received;

void CopyingCallback(ORVO_DEVICE, int32_t code, intptr_t parameter, void*) {
  Received received{code, parameter, {}};
  // For these two codes the parameter is the address of a record of three 32-bit words, 12 bytes.
  // For other codes it is no address and must not be followed.
  if ((code == 8 || code == 9) && parameter != 0) std::memcpy(received.record, reinterpret_cast<void*>(parameter), 12);
  std::lock_guard guard(g_receivedLock);
  g_received.push_back(received);
}

// The recorders and the loading are left to each test, so that it can set its own callback before
// the scan.
class OrvoEventsToCaller : public EmulatorTest {
 protected:
  FastClock clock;
};

TEST_F(OrvoEventsToCaller, EachEventCallsBackWithItsCodeAndCodes8And9WithTheirRecords) {
  EmulatedRecorders recorders(1);
  Load();
  orvo->ORVO_SetCallBack(&CopyingCallback, nullptr);
  ASSERT_EQ(Scan(), 1);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  {
    std::lock_guard guard(g_receivedLock);
    // Drops the reports of the scan and the open, so that the cases start from an empty list.
    g_received.clear();
  }
  struct Case {
    const char* id;
    nlohmann::json content;
    int32_t code;
    std::vector<int32_t> record;  // three words, empty for parameter 0
  };
  // Code 8 begins with the new and the previous status, Running as 3 and Paused as 4. Code 9
  // carries CanStart, Reason and Session in that order, not the order of the JSON, and 257 arrives
  // as 1 just as true does. Rows with an unreadable channel or no members at all must still call
  // back.
  const std::vector<Case> cases = {
      {"SessionStatusChanged", {{"Status", "Running"}, {"PrevStatus", "Paused"}, {"Cause", "User"}}, 8, {3, 4, 0}},
      {"SessionStatusChanged", {{"Status", "Running"}, {"PrevStatus", "Unknown"}, {"Cause", "SessionEnd"}}, 8, {3, 0, 0}},
      {"EventCanStartSession", {{"Session", 2}, {"Reason", 5}, {"CanStart", true}}, 9, {1, 5, 2}},
      {"EventCanStartSession", {{"Session", 2}, {"Reason", 5}, {"CanStart", 257}}, 9, {1, 5, 2}},
      {"ThresholdChanged", {{"Channel", "A"}, {"Type", "A"}, {"Threshold", "1"}}, 5, {}},
      {"StimPhaseStatusChanged", {{"PrevPhase", "WORK"}, {"NewPhase", "REST"}, {"Channel", "B"}}, 13, {}},
      {"ETSPhaseStatusChanged", {{"PrevPhase", "STIM"}, {"NewPhase", "REST"}}, 14, {}},
      {"StimAmplitudeChanged", {{"Channel", "E"}}, 15, {}},
      {"PatientDetectStatusChanged", {{"Channel", "D"}}, 18, {}},
      {"CurrentDensityTripped", {{"Channel", "D"}}, 19, {}},
      {"BiofeedbackPhaseStatusChanged", nlohmann::json::object(), 12, {}},
      {"BufferSpaceChanged", {{"Timestamp", 4000000000u}, {"Latency", 12}, {"BufferFillPercent", 40}}, 20, {}},
      {"ChannelStatusChanged", {{"Channel", "C"}, {"Connected", true}, {"ID", 1000}, {"Status", 0}}, 7, {}},
      {"ChannelStatusChanged", {{"Channel", "E"}, {"Connected", true}}, 7, {}},
  };
  for (const auto& c : cases) {
    {
      std::lock_guard guard(g_receivedLock);
      // Codes 7, 8 and 9 occur in two rows each, so a report left from the earlier row would pass
      // for the new one.
      g_received.clear();
    }
    ASSERT_TRUE(recorders[0].SendEvent(c.id, c.content));
    Received got{};
    bool arrived = false;
    // Polls for two seconds of real sleep at most, 400 times 5 ms. The lock is taken after the
    // sleep and released before the next one, so the callback is never held up for long.
    for (int i = 0; i < 400 && !arrived; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::lock_guard guard(g_receivedLock);
      for (const auto& r : g_received)
        if (r.code == c.code) {
          got = r;
          arrived = true;
        }
    }
    ASSERT_TRUE(arrived) << c.id;
    if (c.record.empty()) {
      EXPECT_EQ(got.parameter, 0) << c.id;
      continue;
    }
    int32_t words[3];
    std::memcpy(words, got.record, sizeof words);
    // Rebuilds the first word from its bytes, low byte first, so the three bytes after the flag
    // count too: 1, 0, 0, 0 gives 1, while a stray 0xAA in the second byte would give 43521.
    if (c.code == 9) words[0] = got.record[0] | got.record[1] << 8 | got.record[2] << 16 | got.record[3] << 24;
    EXPECT_EQ(std::vector<int32_t>(words, words + 3), c.record) << c.content.dump();
  }
}

// The record of code 27 lives only during the callback: copied here.
std::mutex g_fatLock;
std::vector<OrvoFatSystemNotify> g_fat;

void FatCopyingCallback(ORVO_DEVICE, int32_t code, intptr_t parameter, void*) {
  // Other codes are ignored, so the list holds nothing but file notices and the test can take its
  // first entry.
  if (code != 27 || parameter == 0) return;
  std::lock_guard guard(g_fatLock);
  // Copies the whole struct, name included, so nothing in the list points into the library's
  // memory.
  g_fat.push_back(*reinterpret_cast<const OrvoFatSystemNotify*>(parameter));
}

TEST_F(OrvoEventsToCaller, AFileSystemNoticeReachesTheCallerWithItsRecordAndTheNameCut) {
  EmulatedRecorders recorders(1);
  Load();
  orvo->ORVO_SetCallBack(&FatCopyingCallback, nullptr);
  ASSERT_EQ(Scan(), 1);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  ASSERT_TRUE(recorders[0].SendEvent(
      "FatSystemNotify", {{"ObjId", 9}, {"ParentId", 1}, {"Name", "SESSION_0001.DAT"}, {"NotifyType", 2}}));
  std::optional<OrvoFatSystemNotify> got;
  for (int i = 0; i < 400 && !got; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard guard(g_fatLock);
    if (!g_fat.empty()) got = g_fat.front();
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->notifyType, 2);
  EXPECT_EQ(got->objId, 9u);
  EXPECT_EQ(got->parentId, 1u);
  // The length is bounded by the field, so a name without a terminator could not be read past its
  // end. The check of the last byte then proves that the terminator is there.
  EXPECT_EQ(std::string(got->name, strnlen(got->name, sizeof got->name)), "SESSION_0001.DA");
  EXPECT_EQ(got->name[15], 0);
}

}  // namespace
