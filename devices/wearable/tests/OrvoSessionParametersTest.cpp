// Biofeedback, ETS and RETS session parameters and the session variables
// over the simulator: what the uploads send (with the host's date and
// time, the patient and the filter settings) and how readbacks are filled.
#include <gtest/gtest.h>

#include <cstring>

#include "OrvoTestSupport.h"

namespace {

using namespace orvotest;

// Sends session records through the library's exports to one emulated recorder and compares both
// ends: the JSON content the recorder received and the bytes a later readback puts into the
// caller's record. An upload leaves its content in the simulator, and the matching get reads it
// back unless SetReply has scripted another answer. The Date and Time members follow the fixture's
// clock, so tests can compute the expected texts and move time by hand.
OrvoETSSessionParameters SampleEts() {
  OrvoETSSessionParameters ets{};
  ets.chSequence = 1;
  ets.etsChannel = 2;
  ets.etsType = -5;
  uint16_t* numbers = &ets.nbRepsA;
  // Gives 100 to 117 in the order of declaration. As no two numbers are alike, two members
  // exchanged on just one of the two ways, upload or readback, fail the memcmp.
  for (uint16_t i = 0; i < 18; ++i) numbers[i] = static_cast<uint16_t>(100 + i);
  return ets;
}

class OrvoSessionParameters : public EmulatorTest {
 protected:
  void SetUp() override {
    recorders = std::make_unique<EmulatedRecorders>(1);
    OpenOne();
  }
  // The base class goes first, so whatever it still does with the open device finds the recorder
  // alive. The simulator is freed after that.
  void TearDown() override {
    EmulatorTest::TearDown();
    recorders.reset();
  }
  sim::WearableRecorderSim& recorder() { return (*recorders)[0]; }
  nlohmann::json Last(const char* id) { return LastContent(recorder(), id); }

  WallClock clock;
  std::unique_ptr<EmulatedRecorders> recorders;
};

TEST_F(OrvoSessionParameters, EachKindRoundTripsThroughItsMembers) {
  const OrvoBiofeedbackSessionParameters biofeedback{12, 999, 30};
  ASSERT_EQ(orvo->ORVO_DeviceUploadBioFeedBackSessionParameters(0, &biofeedback, "P-7", 0), 0u);
  // Compares the whole object, so an additional member, for instance one of the filter settings,
  // would fail here as well as a wrong value.
  EXPECT_EQ(Last("UploadBioFeedbackSessionParameters"),
            (nlohmann::json{{"RepNum", 12}, {"Work", 999}, {"Rest", 30}, {"PatientID", "P-7"},
                            {"Date", Local(clock.wall, "%Y-%m-%d")}, {"Time", Local(clock.wall, "%H:%M:%S")}}));
  OrvoBiofeedbackSessionParameters biofeedbackRead{};
  ASSERT_EQ(orvo->ORVO_DeviceGetBioFeedBackSessionParameters(0, &biofeedbackRead), 0u);
  EXPECT_EQ(std::memcmp(&biofeedbackRead, &biofeedback, sizeof biofeedback), 0);

  const OrvoETSSessionParameters ets = SampleEts();
  ASSERT_EQ(orvo->ORVO_DeviceUploadETSSessionParameters(0, &ets, "", 1), 0u);
  // The record itself gives 21 members: chSequence, etsChannel, etsType and the 18 numbers. The
  // other 3 are the patient, date and time seen in the biofeedback upload.
  EXPECT_EQ(Last("UploadETSSessionParameters").size(), 21u + 3);
  OrvoETSSessionParameters etsRead{};
  ASSERT_EQ(orvo->ORVO_DeviceGetETSSessionParameters(0, &etsRead), 0u);
  EXPECT_EQ(std::memcmp(&etsRead, &ets, sizeof ets), 0);

  const OrvoRETSSessionParameters rets{3, 0, 300, 10, 5, 2, 1, 35, 250, 0};
  ASSERT_EQ(orvo->ORVO_DeviceUploadRETSSessionParameters(0, &rets, "P-7", 0), 0u);
  OrvoRETSSessionParameters retsRead;
  // With a zeroed record, the members that are 0 in rets would match even if the readback skipped
  // them. From 0xAA they match when they are really written.
  std::memset(&retsRead, 0xAA, sizeof retsRead);
  ASSERT_EQ(orvo->ORVO_DeviceGetRETSSessionParameters(0, &retsRead), 0u) << "the RETS readback is answered";
  EXPECT_EQ(std::memcmp(&retsRead, &rets, sizeof rets), 0);

  OrvoSessionVariables variables{};
  ASSERT_EQ(orvo->ORVO_DeviceGetSessionVariables(0, &variables), 0u);
  // Nothing in this test sets these variables, so the values are the simulator's own defaults and
  // change with it.
  EXPECT_EQ(variables.sessionTimeAB, 120);
  EXPECT_EQ(variables.threshold[0], 40);
  EXPECT_EQ(variables.patientDetect[0], 1);
  EXPECT_EQ(variables.currentTrialA, 3);
}

TEST_F(OrvoSessionParameters, FilterMembersGoOnlyFromTheExUploadsAndTheFlagChangesNothing) {
  const OrvoBiofeedbackSessionParameters record{1, 2, 3};
  struct Case {
    uint8_t send, bandpass, harmonics;
    int32_t notch;
    nlohmann::json expected;  // the filter members sent
  };
  // A bandpass of 2 goes out as true, like a harmonics of 1. A notch of 50 is sent, while 55
  // leaves NotchFreq out and keeps the other two members. With send at 0 none of the three goes,
  // whatever the remaining settings hold.
  const Case cases[] = {
      {1, 0, 1, 50, {{"Bandpass", false}, {"Harmonics", true}, {"NotchFreq", 50}}},
      {1, 2, 0, 55, {{"Bandpass", true}, {"Harmonics", false}}},
      {0, 1, 1, 60, nlohmann::json::object()},
  };
  // Copies just the members that are present, so a filter setting left out stays distinct from one
  // sent as false. The contains check is needed because sent is const, and a const json must not
  // be indexed by a missing key.
  const auto filterMembers = [this] {
    nlohmann::json filter = nlohmann::json::object();
    const nlohmann::json sent = Last("UploadBioFeedbackSessionParameters");
    for (const char* key : {"Bandpass", "Harmonics", "NotchFreq"})
      if (sent.contains(key)) filter[key] = sent[key];
    return filter;
  };
  for (const auto& c : cases) {
    ASSERT_EQ(orvo->ORVO_DeviceUploadBioFeedBackSessionParametersEx(0, &record, "P", 0,
                                                                    {c.send, c.bandpass, c.harmonics, 0, c.notch}),
              0u);
    EXPECT_EQ(filterMembers(), c.expected) << c.notch;
  }
  ASSERT_EQ(orvo->ORVO_DeviceUploadBioFeedBackSessionParameters(0, &record, "P", 0), 0u);
  const auto plain = Last("UploadBioFeedbackSessionParameters");
  ASSERT_EQ(orvo->ORVO_DeviceUploadBioFeedBackSessionParameters(0, &record, "P", 1), 0u);
  // Date and Time are part of this comparison. It holds because the fixture's clock stands still
  // between the two uploads.
  EXPECT_EQ(Last("UploadBioFeedbackSessionParameters"), plain);
  EXPECT_EQ(filterMembers(), nlohmann::json::object());

  // The Time text has whole seconds, so one second is the smallest step sure to change it.
  clock.wall += std::chrono::seconds(1);
  ASSERT_EQ(orvo->ORVO_DeviceUploadBioFeedBackSessionParameters(0, &record, "P", 1), 0u);
  EXPECT_NE(Last("UploadBioFeedbackSessionParameters")["Time"], plain["Time"]);

  const size_t before = recorder().Requests().size();
  EXPECT_EQ(orvo->ORVO_DeviceUploadBioFeedBackSessionParameters(0, &record, nullptr, 0), 3u);
  EXPECT_EQ(orvo->ORVO_DeviceGetSessionVariables(0, nullptr), 3u);
  EXPECT_EQ(recorder().Requests().size(), before) << "a null record or identifier sends nothing";
}

TEST_F(OrvoSessionParameters, ChannelsAndSequencesConvertByTheirTexts) {
  OrvoETSSessionParameters ets = SampleEts();
  ets.etsChannel = 0;
  ets.chSequence = 0;
  ASSERT_EQ(orvo->ORVO_DeviceUploadETSSessionParameters(0, &ets, "", 0), 0u);
  auto content = Last("UploadETSSessionParameters");
  EXPECT_EQ(content["ETSChannel"], "Dual");
  EXPECT_EQ(content["ChSequence"], "Alt");
  EXPECT_EQ(content["ETSType"], -5);
  struct Read {
    const char* channel;
    const char* sequence;
    int32_t etsChannel, chSequence;
  };
  // Texts and numbers are not inverse to each other: channel 0 went out as "Dual" but "Dual" reads
  // as 3, and sequence 0 went out as "Alt" but reads as 2. Case matters too: "b" reads as 1, the
  // same as "A", and "sync" as 2, unlike "Sync".
  for (const Read& r : {Read{"Dual", "Alt", 3, 2}, Read{"A", "Sync", 1, 1}, Read{"b", "sync", 1, 2}}) {
    content["ETSChannel"] = r.channel;
    content["ChSequence"] = r.sequence;
    // The content is the earlier upload with two texts exchanged, so the members around them are
    // present and readable.
    recorder().SetReply("GetETSSessionParameters", {.content = content, .times = 1});
    OrvoETSSessionParameters read{};
    ASSERT_EQ(orvo->ORVO_DeviceGetETSSessionParameters(0, &read), 0u);
    EXPECT_EQ(read.etsChannel, r.etsChannel) << r.channel;
    EXPECT_EQ(read.chSequence, r.chSequence) << r.sequence;
  }

  for (const auto& [value, name] : {std::pair{-1, "None"}, std::pair{9, ""}}) {
    // The same number goes into the first two members, so one upload checks the names of both
    // ChEMG and ChSTIM.
    const OrvoRETSSessionParameters rets{value, value, 1, 1, 1, 1, 1, 1, 1, 0};
    ASSERT_EQ(orvo->ORVO_DeviceUploadRETSSessionParameters(0, &rets, "", 0), 0u);
    EXPECT_EQ(Last("UploadRETSSessionParameters")["ChEMG"], name);
    EXPECT_EQ(Last("UploadRETSSessionParameters")["ChSTIM"], name);
  }
}

TEST_F(OrvoSessionParameters, ReadFailuresStopAtTheirMemberAndStatusesZeroFill) {
  // A Work of 1000 is not taken, though 999 was in the round trip. RepNum, read before it, keeps
  // its 4, while Rest ends at 0 in spite of the 5 in the answer. The call still returns 0, so a
  // caller can't tell from the status that the reading stopped.
  recorder().SetReply("GetBioFeedbackSessionParameters",
                      {.content = nlohmann::json{{"RepNum", 4}, {"Work", 1000}, {"Rest", 5}}, .times = 1});
  OrvoBiofeedbackSessionParameters biofeedback{9, 9, 9};
  ASSERT_EQ(orvo->ORVO_DeviceGetBioFeedBackSessionParameters(0, &biofeedback), 0u);
  EXPECT_EQ(biofeedback.repNum, 4);
  EXPECT_EQ(biofeedback.work, 0);
  EXPECT_EQ(biofeedback.rest, 0);

  // Serves the ETS comparison at the end too, so it must be at least as long as that record.
  const std::vector<uint8_t> zeros(sizeof(OrvoSessionVariables), 0);
  OrvoSessionVariables variables;
  std::memset(&variables, 0xAA, sizeof variables);
  recorder().SetReply("GetSessionVariables", {.content = nlohmann::json{{"PhaseStatusA", "Work"}}, .times = 1});
  ASSERT_EQ(orvo->ORVO_DeviceGetSessionVariables(0, &variables), 0u);
  EXPECT_EQ(std::memcmp(&variables, zeros.data(), sizeof variables), 0) << "an unknown phase ends the reading";

  OrvoETSSessionParameters ets;
  std::memset(&ets, 0xAA, sizeof ets);
  // Unlike a reading that stops midway, a status from the device is passed on to the caller,
  // packed with its class. The record is cleared all the same.
  recorder().SetReply("GetETSSessionParameters", {.status = 8, .times = 1});
  EXPECT_EQ(orvo->ORVO_DeviceGetETSSessionParameters(0, &ets), OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 8));
  EXPECT_EQ(std::memcmp(&ets, zeros.data(), sizeof ets), 0);
}

}  // namespace
