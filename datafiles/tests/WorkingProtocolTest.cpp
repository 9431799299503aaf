/*
 * Follows the working protocol file through its life: filled from a script, loaded from a
 * session's stored copy, given new durations and checked for early ending steps. The fixture
 * builds a script with MakeScript and a protocol file with MakeWorkingFile, the functions under
 * test change the file, and the tests read its rows back. Client, session and script name are
 * shared program state, so they have to be set before a function that depends on them is called.
 * MessageLog collects the messages, which lets a test tell a silent failure from a reported one.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "SessionFixtures.h"
#include "datafiles/ProtocolDurations.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ScriptRecords.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

// One script step in short form. The members with defaults come last, so a test can leave them
// out; a plain step needs just the first four.
struct StepSpec {
  int activity;
  int step;
  float duration;
  int screenType;
  bool conditional = false;
  bool earlyEnding = false;
  const TCHAR* description = _T("step");
};

// Client 7 and session 4 are set for each test, and the expected rows and the folder of the stored
// copy rely on these numbers.
class WorkingProtocolTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_nCurrentClientID = 7;
    g_nCurrentSessionID = 4;
  }
  // The current script "walk.prt".
  CString MakeScript(std::initializer_list<std::tuple<int, int, const TCHAR*>> activities,
                     std::initializer_list<StepSpec> steps, const TCHAR* promptText = _T("Breathe")) {
    // The file goes into the Scripts folder, while the program state set at the end holds only its
    // name.
    const CString script = MakeDatabase("Protocols.emp", DataRoot() / "Scripts" / "walk.prt");
    AddRow<CRecProtocol>(script, [](CRecProtocol& r) { r.Duration = 195.0f; }, true);
    // The names are captured again by value because structured bindings could not be captured
    // directly before C++20.
    for (auto [number, cycles, description] : activities) {
      AddRow<CRecActivity>(script, [&, number = number, cycles = cycles,
                                    description = description](CRecActivity& r) {
        r.ActivityNumber = static_cast<short>(number);
        r.NumberOfCycles = static_cast<short>(cycles);
        r.Description = description;
        r.Duration = 60.0f;
      });
    }
    for (const StepSpec& s : steps) {
      AddRow<CRecStep>(script, [&](CRecStep& r) {
        r.ActivityNumber = static_cast<short>(s.activity);
        r.StepNumber = static_cast<short>(s.step);
        r.Duration = s.duration;
        r.ScreenType = static_cast<BYTE>(s.screenType);
        // Differs from the screen types used in the tests, so a step type copied from the wrong
        // column is noticed.
        r.StepType = 9;
        r.ConditionalStep = s.conditional;
        r.EarlyEndingStep = s.earlyEnding;
        // Each step gets the thresholds, conditional or not. That lets a test see whether they are
        // held back for the steps that are not conditional.
        r.Threshold1 = 1.5f;
        r.Threshold2 = 2.5f;
        r.Threshold3 = 3.5f;
        r.InstrumentScreen = _T("bars.scr");
        r.Description = s.description;
      });
    }
    // The prompt is added for step 1 of activity 1 on each call, even if the lists name no such
    // step.
    AddRow<CRecPrompt>(script, [&](CRecPrompt& r) {
      r.ActivityNumber = 1;
      r.StepNumber = 1;
      r.PromptNumber = 1;
      r.Duration = 5.0f;
      r.TextPrompt = promptText;
      r.InstrumentScreen = _T("prompt.scr");
    });
    Program().m_strCurrentScriptFile = _T("walk.prt");
    return script;
  }
  // A working protocol file at path with the activities (number, cycles),
  // steps (activity, step, duration, type) and prompts (activity, step,
  // duration).
  static CString MakeWorkingFile(const fs::path& path, std::initializer_list<std::pair<int, int>> activities,
                                 std::initializer_list<std::tuple<int, int, float, int>> steps,
                                 std::initializer_list<std::tuple<int, int, float>> prompts) {
    const CString file = MakeDatabase("Protocol.emp", path);
    AddRow<CRecProtocolInfo>(file, [](CRecProtocolInfo& r) {
      r.ClientID = 7;
      // A name other than that of the current script, so that a refresh of the information row can
      // be seen.
      r.ProtocolFileName = _T("old.prt");
    });
    for (auto [number, cycles] : activities) {
      AddRow<CRecActivityCycles>(file, [&, number = number, cycles = cycles](CRecActivityCycles& r) {
        r.ActivityNumber = static_cast<short>(number);
        r.NumberOfCycles = static_cast<short>(cycles);
        // The stored texts and the duration of -1 are markers: where they are still found
        // afterwards, the function under test did not write the field.
        r.ActivityDescription = _T("stored");
        r.ActivityDuration = -1.0f;
      });
    }
    int number = 0;
    for (auto [activity, step, duration, type] : steps) {
      AddRow<CRecStepDurations>(file, [&, activity = activity, step = step, duration = duration,
                                       type = type](CRecStepDurations& r) {
        r.ActivityNumber = static_cast<short>(activity);
        r.StepNumber = static_cast<short>(step);
        r.StepDuration = duration;
        r.StepType = static_cast<BYTE>(type);
        r.StepDescription = _T("stored");
        r.ScreenName = _T("stored.scr");
      });
      ++number;
    }
    for (auto [activity, step, duration] : prompts) {
      AddRow<CRecPromptDurations>(file, [&, activity = activity, step = step, duration = duration](CRecPromptDurations& r) {
        r.ActivityNumber = static_cast<short>(activity);
        r.StepNumber = static_cast<short>(step);
        // Prompts of the same step all get number 1; the tests need their durations, not their
        // order.
        r.PromptNumber = 1;
        r.PromptDuration = duration;
        r.TextPrompt = _T("stored");
      });
    }
    return file;
  }
  // Collects the rows by activity number. A missing activity makes at() throw in the test, and of
  // two rows with the same number the later one counts.
  static std::map<int, float> ActivityDurations(const CString& file) {
    std::map<int, float> durations;
    ForEachFixtureRow<CRecActivityCycles>(file, [&](CRecActivityCycles& r) {
      durations[r.ActivityNumber] = r.ActivityDuration;
    });
    return durations;
  }
  // Returns -99 if no row matches, a value none of the tests expects, so a lost step fails the
  // comparison.
  static float StepDuration(const CString& file, int activity, int step) {
    float duration = -99.0f;
    ForEachFixtureRow<CRecStepDurations>(file, [&](CRecStepDurations& r) {
      if (r.ActivityNumber == activity && r.StepNumber == step) duration = r.StepDuration;
    });
    return duration;
  }
};

// Runs the same script through both modes. The details are the screen names, the conditional flag
// and the thresholds; descriptions, cycles and durations arrive either way.
TEST_F(WorkingProtocolTest, FilledFromTheScriptWithAndWithoutDetails) {
  MakeScript({{1, 3, _T("Warm up")}}, {{1, 1, 10.0f, 1, true}, {1, 2, 20.0f, 0, false}});
  for (bool withDetails : {false, true}) {
    MessageLog messages;
    // The file is reset before each round, and the counts of one information row and two steps
    // must hold in the second round as well.
    ASSERT_TRUE(ResetWorkingProtocolFile(nullptr));
    ASSERT_TRUE(FillWorkingProtocolFromScript(nullptr, withDetails));
    EXPECT_TRUE(messages.texts.empty());
    const CString working = WorkingProtocolPath();
    int infoRows = 0;
    ForEachFixtureRow<CRecProtocolInfo>(working, [&](CRecProtocolInfo& r) {
      ++infoRows;
      EXPECT_EQ(r.ClientID, 7);
      EXPECT_EQ(r.SessionID, 4);
      EXPECT_EQ(r.ProtocolFileName, CString(_T("walk.prt")));
      // The total is copied and not calculated: the steps would give (10 + 20) * 3 = 90, but the
      // script says 195.
      EXPECT_FLOAT_EQ(r.Duration, 195.0f);
    });
    EXPECT_EQ(infoRows, 1);
    ForEachFixtureRow<CRecActivityCycles>(working, [&](CRecActivityCycles& r) {
      EXPECT_EQ(r.ActivityDescription, CString(_T("Warm up")));
      EXPECT_EQ(r.NumberOfCycles, 3);
      EXPECT_FLOAT_EQ(r.ActivityDuration, 60.0f);
    });
    int steps = 0;
    ForEachFixtureRow<CRecStepDurations>(working, [&](CRecStepDurations& r) {
      ++steps;
      const bool conditional = r.StepNumber == 1;
      EXPECT_EQ(r.StepType, conditional ? 1 : 0) << "the screen type, not the script's step type";
      EXPECT_EQ(r.ScreenName, CString(withDetails ? _T("bars.scr") : _T("")));
      EXPECT_EQ(r.ConditionalStep != FALSE, withDetails && conditional);
      // Thresholds need both the details and a conditional step. Step 2 has 2.5 in the script too
      // and still ends up with 0.
      EXPECT_FLOAT_EQ(r.Threshold2, withDetails && conditional ? 2.5f : 0.0f);
    });
    EXPECT_EQ(steps, 2);
    ForEachFixtureRow<CRecPromptDurations>(working, [&](CRecPromptDurations& r) {
      EXPECT_EQ(r.TextPrompt, CString(_T("Breathe")));
      EXPECT_FLOAT_EQ(r.PromptDuration, 5.0f);
      EXPECT_EQ(r.ScreenName, CString(withDetails ? _T("prompt.scr") : _T("")));
    });
  }
}

// The stored copy has one activity and one step that the script knows, and one of each that it
// does not. Matching rows take texts and screen names from the script but keep their own numbers;
// the others stay as stored.
TEST_F(WorkingProtocolTest, StoredCopyRefreshedFromAChangedScript) {
  MakeScript({{1, 3, _T("Renamed activity")}}, {{1, 1, 10.0f, 1, false, false, _T("Renamed step")}},
             _T("Renamed prompt"));
  // The path follows from client 7 and session 4, the latter padded to four digits. The script has
  // 3 cycles and 10 seconds where this copy has 2 and 44, so it is clear which side a value came
  // from.
  MakeWorkingFile(DataRoot() / "Clients" / "7" / "Sess0004" / "Protocol.dat", {{1, 2}, {5, 1}},
                  {{1, 1, 44.0f, 0}, {1, 9, 45.0f, 0}}, {{1, 1, 3.0f}});
  MessageLog messages;
  ASSERT_TRUE(LoadSessionProtocolCopy(nullptr, 4));
  EXPECT_TRUE(messages.texts.empty());
  const CString working = WorkingProtocolPath();
  ForEachFixtureRow<CRecProtocolInfo>(working, [](CRecProtocolInfo& r) {
    EXPECT_EQ(r.ProtocolFileName, CString(_T("walk.prt")));
    EXPECT_EQ(r.ClientID, 7);
  });
  ForEachFixtureRow<CRecActivityCycles>(working, [](CRecActivityCycles& r) {
    EXPECT_EQ(r.ActivityDescription, CString(r.ActivityNumber == 1 ? _T("Renamed activity") : _T("stored")));
    EXPECT_EQ(r.NumberOfCycles, r.ActivityNumber == 1 ? 2 : 1) << "cycles stay as stored";
  });
  ForEachFixtureRow<CRecStepDurations>(working, [](CRecStepDurations& r) {
    const bool matched = r.StepNumber == 1;
    EXPECT_EQ(r.StepDescription, CString(matched ? _T("Renamed step") : _T("stored")));
    EXPECT_EQ(r.ScreenName, CString(matched ? _T("bars.scr") : _T("stored.scr")));
    EXPECT_FLOAT_EQ(r.StepDuration, matched ? 44.0f : 45.0f) << "durations stay as stored";
  });
  ForEachFixtureRow<CRecPromptDurations>(working, [](CRecPromptDurations& r) {
    EXPECT_EQ(r.TextPrompt, CString(_T("Renamed prompt")));
    EXPECT_EQ(r.ScreenName, CString(_T("prompt.scr")));
  });

  // A session without a stored copy leaves the working file as it is.
  EXPECT_FALSE(LoadSessionProtocolCopy(nullptr, 5));
  // The log was empty until here, so the single message belongs to the failed load. The two steps
  // loaded earlier must still be in the working file.
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(262));
  EXPECT_EQ(CountRows(working, _T("SELECT * FROM StepDurations")), 2);
}

// Activity 1 gives (10 + 20 + 30) * 3 = 180 and activity 2 gives 15. Activity 0 gives 50 * 2 = 100
// for itself only. In activity 3 the prompts 5 + 7 = 12 replace the 99 of the first step, and the
// second step has no prompts and does not count. The total is 180 + 15 + 12 = 207.
TEST_F(WorkingProtocolTest, DurationsOfTheWorkedExample) {
  const CString file = MakeWorkingFile(DataRoot() / "Protocol.dat", {{1, 3}, {2, 1}, {0, 2}, {3, 1}},
                                       {{1, 1, 10.0f, 0},
                                        {1, 2, 20.0f, 0},
                                        {1, 3, 30.0f, 0},
                                        {2, 1, 15.0f, 0},
                                        {0, 1, 50.0f, 0},
                                        {3, 1, 99.0f, 1},
                                        {3, 2, 8.0f, 1}},
                                       {{3, 1, 5.0f}, {3, 1, 7.0f}});
  MessageLog messages;
  float total = -1.0f;
  ASSERT_TRUE(RecalculateProtocolDurations(nullptr, 189, total, file));
  EXPECT_TRUE(messages.texts.empty());
  const auto durations = ActivityDurations(file);
  EXPECT_FLOAT_EQ(durations.at(1), 180.0f);
  EXPECT_FLOAT_EQ(durations.at(2), 15.0f);
  EXPECT_FLOAT_EQ(durations.at(0), 100.0f);  // its own duration, left out of the total
  EXPECT_FLOAT_EQ(StepDuration(file, 3, 1), 12.0f);  // the sum of its prompts
  EXPECT_FLOAT_EQ(StepDuration(file, 3, 2), 8.0f);   // no prompts: kept, adds nothing
  EXPECT_FLOAT_EQ(durations.at(3), 12.0f);
  EXPECT_FLOAT_EQ(total, 207.0f);
  // The total is also written to the information row, not just returned through the argument.
  ForEachFixtureRow<CRecProtocolInfo>(file, [](CRecProtocolInfo& r) { EXPECT_FLOAT_EQ(r.Duration, 207.0f); });
}

// There is an activity but no information row, so the calculation fails. It does so without a
// message and leaves the caller's total at -1.
TEST_F(WorkingProtocolTest, DurationsNeedTheInformationRow) {
  const CString file = MakeDatabase("Protocol.emp", DataRoot() / "Protocol.dat");
  AddRow<CRecActivityCycles>(file, [](CRecActivityCycles& r) { r.ActivityNumber = 1; });
  MessageLog messages;
  float total = -1.0f;
  EXPECT_FALSE(RecalculateProtocolDurations(nullptr, 189, total, file));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_FLOAT_EQ(total, -1.0f);
}

// Steps 1/1 and 3/1 end early in the script. Activity 3 runs once in the first round and twice in
// the second, and the second is refused.
TEST_F(WorkingProtocolTest, EarlyEndingStepsOnlyInSingleCycleActivities) {
  MakeScript({}, {{1, 1, 10.0f, 0, false, true}, {1, 2, 20.0f, 0}, {2, 1, 30.0f, 0}, {3, 1, 40.0f, 0, false, true}});
  struct Case {
    int cyclesOfActivity3;
    bool accepted;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    // The check is given no path, so the file has to stand at the place of the working protocol.
    // It is made again for each round because the check writes durations into it.
    const CString file = MakeWorkingFile(DataRoot() / "Protocol.dat", {{1, 1}, {2, 4}, {3, c.cyclesOfActivity3}},
                                         {{1, 1, 99.0f, 0}, {1, 2, 5.0f, 0}, {2, 1, 6.0f, 0}, {3, 1, 1.0f, 0}}, {});
    MessageLog messages;
    EXPECT_EQ(ValidateEarlyEndingSteps(nullptr), c.accepted);
    EXPECT_FLOAT_EQ(StepDuration(file, 1, 1), 10.0f);  // the script's duration
    const auto durations = ActivityDurations(file);
    // Only the early ending step takes its duration from the script: 10 replaces 99, while the
    // second step keeps its 5 and not the script's 20. That makes 15, and activity 2 likewise
    // gives 6 * 4 = 24.
    EXPECT_FLOAT_EQ(durations.at(1), 15.0f);
    EXPECT_FLOAT_EQ(durations.at(2), 24.0f);  // several cycles without early ending: accepted
    if (c.accepted) {
      EXPECT_TRUE(messages.texts.empty());
      EXPECT_FLOAT_EQ(durations.at(3), 40.0f);
    } else {
      ASSERT_EQ(messages.texts.size(), 1u);
      EXPECT_EQ(messages.texts[0], LoadLangString(2508));
      // The refused activity keeps its marker of -1, although activities 1 and 2 have already been
      // written. A refusal does not undo them.
      EXPECT_FLOAT_EQ(durations.at(3), -1.0f);
    }
  }
}

}  // namespace
