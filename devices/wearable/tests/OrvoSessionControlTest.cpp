// Session control and live adjustment over the simulator: request contents,
// answer reading and the pause after pause, resume and stop.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <ctime>

#include "OrvoTestSupport.h"

namespace {

using namespace orvotest;

class OrvoSessionControl : public EmulatorTest {
 protected:
  // Tests set its wall time to fix the date and time in a request, and read its steady time to
  // measure pauses.
  WallClock clock;
};

// A local wall time of the host's time zone.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so July 2024 is stored as 124 and 6.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime find out whether summer time applies. A fixed 0 would, in a zone
  // with summer time, turn 23:59:59 in July into 00:59:59 of the next day.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST_F(OrvoSessionControl, RequestsCarryTheirWordsOrLeaveThemOut) {
  EmulatedRecorders recorders(1);
  OpenOne();
  // The first value selects the session type: 2 is sent as "Biofeedback", while 0 and 5 have no
  // word and the SessionType key is left out. The second value becomes Recording and the last one
  // MVC.
  const OrvoStartSessionSettings biofeedback{2, 1, 0, 300};
  const OrvoStartSessionSettings none{0, 0, 0, 5};
  const OrvoStartSessionSettings five{5, 0, 0, 5};
  const int32_t singleTone = 1;
  struct Case {
    const char* id;
    std::function<ORVO_STATUS()> call;
    nlohmann::json content;
  };
  // Several arguments are wider than what is sent. 0x100 has a low byte of 0 and gives false,
  // 0x104 gives channel 4, and 70000 keeps its low 16 bits: 70000 - 65536 = 4464. An unknown
  // channel drops its key, whereas an unknown threshold type is sent as an empty string.
  const std::vector<Case> cases = {
      {"StartSession", [&] { return orvo->ORVO_DeviceStartSession(0, &biofeedback); },
       {{"SessionType", "Biofeedback"}, {"Recording", true}, {"MVC", 300}}},
      {"StartSession", [&] { return orvo->ORVO_DeviceStartSession(0, &none); }, {{"Recording", false}, {"MVC", 5}}},
      {"StartSession", [&] { return orvo->ORVO_DeviceStartSession(0, &five); }, {{"Recording", false}, {"MVC", 5}}},
      {"SetAutoThreshold", [&] { return orvo->ORVO_DeviceSetAutoThreshold(0, 3, 1); },
       {{"Channel", "RETSact"}, {"AutoThresh", true}}},
      {"SetAutoThreshold", [&] { return orvo->ORVO_DeviceSetAutoThreshold(0, -1, 0x100); }, {{"AutoThresh", false}}},
      {"SetThresholdValue", [&] { return orvo->ORVO_DeviceSetThresholdValue(0, 1, 70000); },
       {{"Type", "B"}, {"Threshold", 4464}}},
      {"SetThresholdValue", [&] { return orvo->ORVO_DeviceSetThresholdValue(0, 9, 1); }, {{"Type", ""}, {"Threshold", 1}}},
      {"SetAudioFeedbackType", [&] { return orvo->ORVO_DeviceSetAudioFeedBackType(0, &singleTone); },
       {{"AudioType", "SingleTone"}}},
      {"IncrementAmplitude", [&] { return orvo->ORVO_IncrementAmplitude(0, 0x104); }, {{"Channel", 4}}},
  };
  // The whole content is compared, so a key too many fails as surely as a missing one.
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), 0u) << c.id;
    EXPECT_EQ(LastContent(recorders[0], c.id), c.content) << c.id;
  }
  // Starts as true so that the false below must have been written by the call. Channel 7 has no
  // word, which leaves the request's content an empty object.
  bool automatic = true;
  EXPECT_EQ(orvo->ORVO_DeviceGetAutoThreshold(0, 7, &automatic), 0u);
  EXPECT_EQ(LastContent(recorders[0], "GetAutoThreshold"), nlohmann::json::object());
  EXPECT_FALSE(automatic);

  // The host's clock one second before midnight: date and time come from
  // the one reading.
  clock.wall = LocalTime(2024, 7, 2, 23, 59, 59);
  // A patient text of 200 characters is sent cut to its first 129.
  ASSERT_EQ(orvo->ORVO_DeviceStartSessionRecording(0, std::string(200, 'x').c_str()), 0u);
  EXPECT_EQ(LastContent(recorders[0], "StartSessionRecording"),
            (nlohmann::json{{"PatientID", std::string(129, 'x')}, {"Date", "2024-07-02"}, {"Time", "23:59:59"}}));
}

// An unknown handle is reported before the patient text is read: here a
// pointer into a page that cannot be read.
TEST_F(OrvoSessionControl, AnUnknownHandleIsReportedBeforeThePatientTextIsRead) {
  // The library is loaded but no recorder is opened, so handle 5 belongs to nothing.
  Load();
  // Any read from a PROT_NONE page ends the process with a memory fault, so the call returning at
  // all shows that the text was not touched.
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  EXPECT_EQ(orvo->ORVO_DeviceStartSessionRecording(5, static_cast<const char*>(page)),
            OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0));
  ::munmap(page, 4096);
}

TEST_F(OrvoSessionControl, AnswersAreReadAndFailuresKeepTheDefaults) {
  EmulatedRecorders recorders(1);
  OpenOne();
  auto& recorder = recorders[0];
  struct Threshold {
    nlohmann::json value;
    float expected;
  };
  // The threshold travels as text: "12.5" is read, but the JSON number 12.5 and the unreadable
  // "abc" both leave the default 0. The call still reports success, so a caller can't tell these
  // from a real 0.
  for (const auto& t : {Threshold{"12.5", 12.5f}, Threshold{12.5, 0.0f}, Threshold{"abc", 0.0f}}) {
    recorder.SetReply("GetThresholdValue", {.content = nlohmann::json{{"Threshold", t.value}}});
    float threshold = -1;
    EXPECT_EQ(orvo->ORVO_DeviceGetThresholdValue(0, 0, &threshold), 0u) << t.value.dump();
    EXPECT_EQ(threshold, t.expected) << t.value.dump();
  }
  struct Word {
    const char* id;
    const char* key;
    const char* text;
    int32_t expected;
  };
  // Words are matched with case: "proportional" isn't "Proportional" and gives 1, the same value
  // as an empty text.
  const Word words[] = {
      {"GetAudioFeedbackType", "Type", "Proportional", 0}, {"GetAudioFeedbackType", "Type", "proportional", 1},
      {"GetAudioFeedbackType", "Type", "", 1},             {"GetSessionType", "SessionType", "NONE", 0},
      {"GetSessionType", "SessionType", "RETS", 4},        {"GetSessionStatus", "SessionState", "Paused", 4},
  };
  for (const auto& w : words) {
    recorder.SetReply(w.id, {.content = nlohmann::json{{w.key, w.text}}});
    int32_t value = -7;
    const std::string id = w.id;
    const ORVO_STATUS status = id == "GetAudioFeedbackType" ? orvo->ORVO_DeviceGetAudioFeedBackType(0, &value)
                               : id == "GetSessionType"     ? orvo->ORVO_DeviceGetSessionType(0, &value)
                                                            : orvo->ORVO_DeviceGetSessionStatus(0, &value);
    EXPECT_EQ(status, 0u) << w.id << " " << w.text;
    EXPECT_EQ(value, w.expected) << w.id << " " << w.text;
  }
  // The device's own code 3 comes back inside the status under the device error class. The output
  // is written even so, going from 0 to 6.
  recorder.SetReply("GetSessionStatus", {.status = 3});
  int32_t state = 0;
  EXPECT_EQ(orvo->ORVO_DeviceGetSessionStatus(0, &state), OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 3));
  EXPECT_EQ(state, 6) << "the answer's default, \"End\"";

  recorder.SetReply("GetSessionInformation", {.content = nlohmann::json{{"Duration", 600},
                                                                         {"PatientID", std::string(40, 'p')},
                                                                         {"SessionType", "ETS"}}});
  OrvoSessionInformation info;
  // The fill pattern makes untouched bytes show: the reserved bytes must be cleared by the call,
  // and the patient text needs a terminator written after it.
  std::memset(&info, 0xAA, sizeof info);
  // Only the low byte of the session index is sent, so 0x102 asks for session 2.
  ASSERT_EQ(orvo->ORVO_DeviceGetSessionInformation(0, 0x102, &info), 0u);
  EXPECT_EQ(LastContent(recorder, "GetSessionInformation"), (nlohmann::json{{"SessionIndex", 2}}));
  // The OR is 0 only if both the first and the last reserved byte are 0.
  EXPECT_EQ(info.reserved[0] | info.reserved[11], 0);
  EXPECT_EQ(info.duration, 600);
  // The recorder sends 40 characters; 32 are kept, and the string must end right there.
  EXPECT_EQ(std::string(info.patientId), std::string(32, 'p'));
  EXPECT_EQ(info.sessionType, 3);

  OrvoCanStartSession can;
  std::memset(&can, 0xAA, sizeof can);
  ASSERT_EQ(orvo->ORVO_DeviceCanStartSession(0, &can), 0u);
  // The whole structure is compared byte by byte, so after the leading 1 nothing of the 0xAA
  // pattern may remain.
  const uint8_t expected[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&can, expected, sizeof can), 0);

  // The Error inside the content is handed out through the parameter and doesn't change the call's
  // status, which stays 0.
  recorder.SetReply("ResumeSession", {.content = nlohmann::json{{"Error", 3}}});
  uint16_t error = 0;
  EXPECT_EQ(orvo->ORVO_DeviceResumeSession(0, &error), 0u);
  EXPECT_EQ(error, 3);
  uint16_t amplitudes[4] = {};
  EXPECT_EQ(orvo->ORVO_DeviceGetStimLiveAmplitudes(0, amplitudes), 0u);
  EXPECT_EQ(amplitudes[1], 20);
}

TEST_F(OrvoSessionControl, PauseWaitsAHundredMillisecondsAfterSuccessOnly) {
  EmulatedRecorders recorders(1);
  OpenOne();
  // Both readings come from the steady clock, so the wall time plays no part in the measurement.
  const auto elapsed = [this](std::function<ORVO_STATUS()> call, ORVO_STATUS* status) {
    const auto start = clock.Steady();
    *status = call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Steady() - start).count();
  };
  // Starts as 1, so the 0 expected after the pause must come from the call.
  ORVO_STATUS status = 1;
  EXPECT_GE(elapsed([&] { return orvo->ORVO_DevicePauseSession(0); }, &status), 100);
  EXPECT_EQ(status, 0u);
  // A refused stop must return without the wait, in under 100 milliseconds, and carry the device's
  // code 8.
  recorders[0].SetReply("StopSession", {.status = 8});
  EXPECT_LT(elapsed([&] { return orvo->ORVO_DeviceStopSession(0); }, &status), 100);
  EXPECT_EQ(status, OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 8));
}

}  // namespace
