/*
 * Writes a small script and its working copy to disk, loads the pair through CProtocol, and checks
 * the resulting tables, message boxes and files. A ScriptSpec describes both sides, WriteScript
 * puts them on disk, and a CProtocol then merges them. The constructor argument chooses the
 * reader: a window gives the live or session-window load, a null statistics list the
 * stored-session reader. The write has to come before the load, and changes to the files or to the
 * current script name belong between the two. The later tests follow jumps between activities into
 * skip marks and start offsets.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ScriptFixtures.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionEventFiles.h"

using namespace scripttest;
using testenv::MessageLog;

namespace {

// Two activities: a single-screen step and a sequence step of two phases,
// then an activity of one instruction step.
ScriptSpec TwoActivities() {
  // The numbers agree with each other: phases of 2 and 3 s fill the 5 s sequence step, and steps
  // of 10 and 5 s make a 15 s cycle, which run twice gives the 30 s of activity 1. Keep these sums
  // when changing a value, as the tests below expect them.
  ScriptSpec spec;
  spec.activities = {{1, 30.0f, 2, 2}, {2, 0.0f, 1}};
  spec.steps = {{1, 1, 10.0f}, {1, 2, 5.0f, kSequenceStep, 2}, {2, 1, 0.0f, kInstructionStep}};
  spec.prompts = {{1, 2, 1, 2.0f}, {1, 2, 2, 3.0f, _T("second.scr")}};
  return spec;
}

std::string ReadBytes(const std::filesystem::path& path) { return testenv::ReadFile(path); }

class ScriptLoadingTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    set_ = std::make_unique<CChannelSet>();
    window_ = std::make_unique<FakeWindow>(*set_);
  }
  // Loads as the live session window does; the texts of every box shown.
  std::vector<CString> Load(CProtocol& protocol, bool forStored = false) {
    // The log has to exist before the load so that it catches the boxes raised during it. Being
    // local, it keeps the texts of one load apart from those of the next.
    MessageLog log;
    protocol.LoadScript(nullptr, forStored);
    return log.texts;
  }
  // Declared before the window, which is built on this set, so that the set is destroyed after it.
  std::unique_ptr<CChannelSet> set_;
  std::unique_ptr<FakeWindow> window_;
};

TEST_F(ScriptLoadingTest, FillsTablesFromScriptAndCopy) {
  WriteScript(TwoActivities());
  CProtocol protocol(window_.get());
  EXPECT_TRUE(Load(protocol).empty());
  ASSERT_TRUE(protocol.IsLoaded());
  EXPECT_EQ(GetScriptChannelSetName(), CString(_T("set.chs")));
  EXPECT_EQ(window_->picture, "walk.bmp");
  EXPECT_TRUE(window_->pictureKeepsRatio);
  // The session length is the sum over the activities, 30 + 0 s.
  EXPECT_FLOAT_EQ(SessionLength, 30.0);

  // A step without prompt rows still gets one phase of its own, numbered 1: one for step 1/1, two
  // for the sequence step 1/2 and one for the instruction step 2/1 make four.
  ASSERT_EQ(protocol.PhaseCount(), 4);
  const TProtocolPhase& second = protocol.Phase(protocol.FindPhase(1, 2, 2));
  EXPECT_EQ(second.screen, CString(_T("second.scr")));  // the copy's screen
  EXPECT_EQ(second.promptText, CString(_T("Breathe")));  // the script's text
  EXPECT_DOUBLE_EQ(second.plannedDuration, 3.0);
  EXPECT_EQ(protocol.Phase(protocol.FindPhase(1, 1, 1)).screen, CString(_T("main.scr")));

  ASSERT_EQ(protocol.StepCount(), 3);
  EXPECT_EQ(protocol.Step(1).phaseCount, 2);
  EXPECT_EQ(protocol.Step(0).phaseCount, 1);
  // -1 stands for a step that jumps nowhere.
  EXPECT_EQ(protocol.Step(0).jumpTo, -1);

  // Slot 0 is a placeholder; slot k holds activity k.
  ASSERT_EQ(protocol.ActivityCount(), 3);
  EXPECT_EQ(protocol.Activity(0).activity, 0);
  EXPECT_EQ(protocol.Activity(0).stepCount, 0);
  EXPECT_EQ(protocol.Activity(1).activity, 1);
  EXPECT_EQ(protocol.Activity(1).cycleCount, 2);  // the copy's cycles
  EXPECT_DOUBLE_EQ(protocol.Activity(1).plannedDuration, 30.0);
  EXPECT_EQ(protocol.Activity(2).description, CString(_T("Activity 2")));
  // The run order includes the placeholder, so it is as long as the table. Its entries point into
  // the activity table and are not copies.
  ASSERT_EQ(protocol.ActivityOrder().size(), 3u);
  EXPECT_EQ(protocol.ActivityOrder()[2], &protocol.Activity(2));
}

TEST_F(ScriptLoadingTest, CopyMayNameTheScriptInOtherCase) {
  ScriptSpec spec = TwoActivities();
  // The file on disk is still walk.prt. The name held in the copy is compared without regard to
  // case, so this pair counts as matching.
  spec.copyScriptName = _T("WALK.PRT");
  WriteScript(spec);
  CProtocol protocol(window_.get());
  EXPECT_TRUE(Load(protocol).empty());
  EXPECT_TRUE(protocol.IsLoaded());
}

TEST_F(ScriptLoadingTest, LiveTestActivityTakesSlotZero) {
  ScriptSpec spec = TwoActivities();
  spec.testActivity = true;
  // Activity 0 and its step go in at the front to keep the rows in ascending order. The count
  // stays at 3 because the real activity 0 fills the slot that a placeholder takes otherwise.
  spec.activities.insert(spec.activities.begin(), ActivitySpec{0, 20.0f, 1});
  spec.steps.insert(spec.steps.begin(), StepSpec{0, 1, 20.0f});
  WriteScript(spec);
  CProtocol live(window_.get());
  Load(live);
  ASSERT_TRUE(live.IsLoaded());
  EXPECT_EQ(live.ActivityCount(), 3);
  EXPECT_EQ(live.Activity(0).stepCount, 1);
  EXPECT_DOUBLE_EQ(live.Activity(0).plannedDuration, 20.0);

  // The stored-session reader leaves activity 0 out and puts a placeholder there.
  CProtocol stored(static_cast<TStatisticItemLists*>(nullptr));
  Load(stored, true);
  ASSERT_TRUE(stored.IsLoaded());
  EXPECT_EQ(stored.ActivityCount(), 3);
  EXPECT_EQ(stored.Activity(0).stepCount, 0);
  // The step of activity 0 is left out together with the activity, so a search for it fails.
  EXPECT_EQ(stored.FindStep(0, 1), -1);
}

// One way to break a good pair: breakIt edits the specification before it is written, and text is
// the language string id of the box expected in answer.
struct Refusal {
  // Becomes part of the test's name, so it must be unique in the list and made of letters and
  // digits.
  const char* name;
  std::function<void(ScriptSpec&)> breakIt;
  int text;
};

class ScriptRefusalTest : public ScriptLoadingTest, public ::testing::WithParamInterface<Refusal> {};

// Each broken pair refuses with its text, leaves the object without tables
// and changes nothing on disk.
TEST_P(ScriptRefusalTest, RefusesWithItsText) {
  ScriptSpec spec = TwoActivities();
  GetParam().breakIt(spec);
  WriteScript(spec);
  const auto scriptPath = testenv::DataRoot() / "Scripts" / "walk.prt";
  const auto copyPath = testenv::DataRoot() / "Protocol.dat";
  {
    // The inner block ends the first object before the bytes are taken, so the comparison below
    // covers the second load alone.
    CProtocol first(window_.get());
    Load(first);  // a first open may stamp the files
  }
  const std::string script = ReadBytes(scriptPath);
  const std::string copy = ReadBytes(copyPath);
  CProtocol protocol(window_.get());
  const std::vector<CString> texts = Load(protocol);
  // One box exactly: the load stops at the first mismatch and does not report what follows from
  // it.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], LoadLangString(GetParam().text));
  EXPECT_FALSE(protocol.IsLoaded());
  // Zero means that not even the placeholder for activity 0 remains after a refusal.
  EXPECT_EQ(protocol.ActivityCount(), 0);
  EXPECT_EQ(protocol.StepCount(), 0);
  EXPECT_EQ(ReadBytes(scriptPath), script);
  EXPECT_EQ(ReadBytes(copyPath), copy);
}

// Editing steps, prompts or activities changes both sides alike, while filling a copy list changes
// the copy alone. An unset copy list means a matching copy, which is why a copy without rows needs
// its own flag, such as emptyCopySteps. Text 732 covers two cases: a differing number (step 2
// against 3) and a copy that runs out of rows (two against three).
INSTANTIATE_TEST_SUITE_P(
    BrokenPairs, ScriptRefusalTest,
    ::testing::Values(
        Refusal{"WrongCopy", [](ScriptSpec& s) { s.copyScriptName = _T("other.prt"); }, 730},
        Refusal{"NoProtocolRow", [](ScriptSpec& s) { s.withProtocolRow = false; }, 731},
        Refusal{"StepNumberShift", [](ScriptSpec& s) { s.copySteps = s.steps, s.copySteps[1].step = 3; }, 732},
        Refusal{"StepDurationsEndFirst", [](ScriptSpec& s) { s.copySteps = {s.steps[0], s.steps[1]}; }, 732},
        Refusal{"NoStepDurations", [](ScriptSpec& s) { s.emptyCopySteps = true; }, 733},
        Refusal{"NoPhases",
                [](ScriptSpec& s) {
                  // Both steps must be sequence steps here. A step of another kind brings a phase
                  // of its own, and the phase table would then not be empty.
                  s.steps = {{1, 1, 5.0f, kSequenceStep, 1}, {2, 1, 5.0f, kSequenceStep, 1}};
                  s.prompts.clear();
                },
                734},
        Refusal{"NoActivityCycles", [](ScriptSpec& s) { s.emptyCopyActivities = true; }, 735},
        Refusal{"ActivityNumberShift", [](ScriptSpec& s) { s.copyActivities = {s.activities[0], {3, 0.0f, 1}}; }, 736},
        Refusal{"ActivityWithoutStepOne",
                [](ScriptSpec& s) {
                  // Activity 2 keeps a single step row, now numbered 2. Both sides carry the same
                  // number, so the comparison behind text 732 passes and the lack of a step 1 is
                  // what gets reported.
                  s.steps[2].step = 2;
                  s.activities[1].steps = 2;
                },
                737},
        Refusal{"PhaseNumberShift", [](ScriptSpec& s) { s.copyPrompts = s.prompts, s.copyPrompts[1].prompt = 3; }, 781},
        Refusal{"PhasesNotFromOne",
                [](ScriptSpec& s) {
                  // Phases 2 and 3 match on both sides, so text 781 does not apply. What refuses
                  // them is that phase 1 is absent; phases 0 and 1 load in the test below.
                  s.prompts[0].prompt = 2;
                  s.prompts[1].prompt = 3;
                },
                782},
        Refusal{"OrphanPrompt", [](ScriptSpec& s) { s.prompts.push_back({2, 1, 1, 4.0f}); }, 325},
        Refusal{"ActivityCountDiffers", [](ScriptSpec& s) { s.numberOfActivities = 3; }, 325}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Only the two sides' numbers are compared: a step or phase numbered 0 on
// both sides is a script like any other.
TEST_F(ScriptLoadingTest, NumbersBelowOneThatMatchLoad) {
  ScriptSpec spec;
  // The activity's 17 s are the sum of its steps, 2 + 10 + 5.
  spec.activities = {{1, 17.0f, 3}};
  spec.steps = {{1, 0, 2.0f}, {1, 1, 10.0f}, {1, 2, 5.0f, kSequenceStep, 2}};
  spec.prompts = {{1, 2, 0, 2.0f}, {1, 2, 1, 3.0f}};
  WriteScript(spec);
  CProtocol protocol(window_.get());
  EXPECT_TRUE(Load(protocol).empty());
  ASSERT_TRUE(protocol.IsLoaded());
  EXPECT_EQ(protocol.StepCount(), 3);
  // Steps 0 and 1 bring one phase each and the sequence step brings two.
  EXPECT_EQ(protocol.PhaseCount(), 4);
  // A failed search returns -1, which must not be used as an index, hence the fatal check before
  // the next line.
  ASSERT_GE(protocol.FindStep(1, 0), 0);
  EXPECT_DOUBLE_EQ(protocol.Step(protocol.FindStep(1, 0)).plannedDuration, 2.0);
  ASSERT_GE(protocol.FindPhase(1, 2, 0), 0);
  EXPECT_DOUBLE_EQ(protocol.Phase(protocol.FindPhase(1, 2, 0)).plannedDuration, 2.0);
}

TEST_F(ScriptLoadingTest, MissingScriptIsReportedWithItsName) {
  WriteScript(TwoActivities());
  // Renamed after the write, so the copy and walk.prt exist but the script asked for does not.
  Program().m_strCurrentScriptFile = _T("gone.prt");
  CProtocol protocol(window_.get());
  const std::vector<CString> texts = Load(protocol);
  ASSERT_FALSE(texts.empty());
  // Other boxes may come first; the last one must be text 189 with the file name appended.
  EXPECT_EQ(texts.back(), LoadLangString(189) + _T("gone.prt"));
  EXPECT_FALSE(protocol.IsLoaded());
}

// The stored-session reader ignores what the live check refuses.
TEST_F(ScriptLoadingTest, StoredReaderAcceptsOrphanPromptsAndAnyActivityCount) {
  ScriptSpec spec = TwoActivities();
  // Step 2/1 is an instruction step and has no use for a prompt row. This row, like the wrong
  // activity count below, makes the live load refuse with text 325.
  spec.prompts.push_back({2, 1, 1, 4.0f});
  spec.numberOfActivities = 5;
  WriteScript(spec);
  CProtocol protocol(static_cast<TStatisticItemLists*>(nullptr));
  EXPECT_TRUE(Load(protocol, true).empty());
  EXPECT_TRUE(protocol.IsLoaded());
}

using Entry = std::tuple<int, int, int>;  // operator, channel, comparison

// Operators, channels and comparisons are parallel arrays of which the first conditionCount
// entries are in use; the rest is not looked at.
std::vector<Entry> Conditions(const TProtocolStep& step) {
  std::vector<Entry> entries;
  for (int i = 0; i < step.conditionCount; ++i) entries.emplace_back(step.operators[i], step.channels[i], step.comparisons[i]);
  return entries;
}

// Mixed OR and AND are held so that a left-to-right fold gives AND
// precedence; the thresholds come from the copy and follow their condition.
TEST_F(ScriptLoadingTest, ReordersMixedConditions) {
  struct Case {
    std::vector<ConditionSpec> written;
    std::vector<Entry> held;
    std::vector<double> thresholds;
  };
  // Held operators are 1 AND, 2 OR, 3 AND NOT, 4 OR NOT and 5 a leading NOT. Moving the first
  // condition to the end changes its operator: in the second case NOT c1 becomes OR NOT (4), and
  // c2 drops its OR and keeps NOT (5). With c1 and c3 true and c2 false, folding the first case as
  // written gives (c1 OR c2) AND NOT c3 = false, while the held order gives (c2 AND NOT c3) OR c1
  // = true.
  const Case cases[] = {
      // c1 OR c2 AND NOT c3
      {{{0, 101, 0, 1.0f}, {kOpOr, 102, 1, 2.0f}, {kOpAndNot, 103, 2, 3.0f}},
       {{0, 102, 1}, {3, 103, 2}, {2, 101, 0}},
       {2.0, 3.0, 1.0}},
      // NOT c1 OR NOT c2 AND c3
      {{{kOpNot, 101, 0, 1.0f}, {kOpOrNot, 102, 1, 2.0f}, {kOpAnd, 103, 2, 3.0f}},
       {{5, 102, 1}, {1, 103, 2}, {4, 101, 0}},
       {2.0, 3.0, 1.0}},
      // c1 AND c2 OR c3 keeps its order
      {{{0, 101, 0, 1.0f}, {kOpAnd, 102, 1, 2.0f}, {kOpOr, 103, 2, 3.0f}},
       {{0, 101, 0}, {1, 102, 1}, {2, 103, 2}},
       {1.0, 2.0, 3.0}},
      // a single condition
      {{{kOpNot, 101, 3, 1.5f}}, {{5, 101, 3}}, {1.5}},
  };
  for (const Case& c : cases) {
    ScriptSpec spec = TwoActivities();
    spec.steps[0].conditions = c.written;
    spec.steps[0].jumpTo = 2;
    WriteScript(spec);
    CProtocol protocol(window_.get());
    Load(protocol);
    ASSERT_TRUE(protocol.IsLoaded());
    const TProtocolStep& step = protocol.Step(0);
    EXPECT_EQ(Conditions(step), c.held);
    // A threshold left in its written place would be compared with another condition's channel
    // after the reordering.
    for (size_t i = 0; i < c.thresholds.size(); ++i) EXPECT_DOUBLE_EQ(step.thresholds[i], c.thresholds[i]);
    EXPECT_EQ(step.jumpTo, 2);
  }
}

ScriptSpec FourActivities() {
  ScriptSpec spec;
  // Each duration is double the one before, so an offset shows which activities were summed: 30
  // can only be 10 + 20.
  spec.activities = {{1, 10.0f, 1}, {2, 20.0f, 1}, {3, 40.0f, 1}, {4, 80.0f, 1}};
  spec.steps = {{1, 1, 10.0f}, {2, 1, 20.0f}, {3, 1, 40.0f}, {4, 1, 80.0f}};
  return spec;
}

// Follows the run order, so the first value belongs to the placeholder in slot 0.
std::vector<double> Offsets(const CProtocol& protocol) {
  std::vector<double> offsets;
  for (const TProtocolActivity* entry : protocol.ActivityOrder()) offsets.push_back(entry->startOffset);
  return offsets;
}

std::vector<int> SkippedInRunOrder(const CProtocol& protocol) {
  std::vector<int> skipped;
  for (const TProtocolActivity* entry : protocol.ActivityOrder()) skipped.push_back(entry->skipped);
  return skipped;
}

TEST_F(ScriptLoadingTest, StoredReaderSumsStartOffsets) {
  WriteScript(FourActivities());
  CProtocol protocol(static_cast<TStatisticItemLists*>(nullptr));
  Load(protocol, true);
  ASSERT_TRUE(protocol.IsLoaded());
  // Each offset is the sum of the durations before it: 0, 10, 10 + 20, 10 + 20 + 40. The leading 0
  // is the placeholder's, which CountActivities leaves out.
  EXPECT_EQ(Offsets(protocol), (std::vector<double>{0, 0, 10, 30, 70}));
  EXPECT_EQ(protocol.CountActivities(), 4);
}

// A copy with a jump from 2 to 4 measures the spans that were recorded:
// activity 4 started where activity 2 did.
TEST_F(ScriptLoadingTest, StoredReaderAppliesTransitionRows) {
  WriteScript(FourActivities());
  // The row is added to the copy WriteScript has just made; written earlier, there would be no
  // file to hold it.
  AddRow<CRecTransition>(testenv::SuitePath(testenv::DataRoot() / "Protocol.dat"), [](CRecTransition& r) {
    r.Activity = 2;
    r.JumpedTo = 4;
  });
  CProtocol protocol(static_cast<TStatisticItemLists*>(nullptr));
  Load(protocol, true);
  ASSERT_TRUE(protocol.IsLoaded());
  // The activity jumped from is marked as well as those jumped over, so 2 and 3 add nothing to the
  // offsets. Activity 4 starts at 10 instead of 70, and activities 1 and 4 are the two counted.
  EXPECT_EQ(SkippedInRunOrder(protocol), (std::vector<int>{0, 0, 1, 1, 0}));
  EXPECT_DOUBLE_EQ(protocol.Activity(2).startOffset, 10.0);
  EXPECT_DOUBLE_EQ(protocol.Activity(4).startOffset, 10.0);
  EXPECT_EQ(protocol.CountActivities(), 2);
}

// The session window opening a stored session reads the session folder's
// copy; rows that name no activity of the script are passed over.
TEST_F(ScriptLoadingTest, ReviewMarksJumpedActivitiesFromSessionCopy) {
  WriteScript(FourActivities());
  StoreSessionCopy({{2, 4}, {9, 2}, {3, -1}});
  FakeWindow review(*set_, kScriptStoredSession);
  CProtocol protocol(&review);
  // The ordinary load without the stored flag: here the window's session kind leads to the session
  // folder's copy.
  Load(protocol);
  ASSERT_TRUE(protocol.IsLoaded());
  EXPECT_EQ(SkippedInRunOrder(protocol), (std::vector<int>{0, 0, 1, 1, 0}));
  EXPECT_EQ(protocol.Activity(2).jumpTarget, 4);
  // A row with -1 sets no target. Activity 3 is marked skipped by the jump from 2 to 4, not by its
  // own row.
  EXPECT_EQ(protocol.Activity(3).jumpTarget, -1);
  EXPECT_DOUBLE_EQ(protocol.Activity(4).startOffset, 10.0);
}

TEST_F(ScriptLoadingTest, JumpToEndMarksTheRestSkipped) {
  WriteScript(FourActivities());
  StoreSessionCopy({{3, kJumpToEnd}});
  FakeWindow review(*set_, kScriptStoredSession);
  CProtocol protocol(&review);
  Load(protocol);
  ASSERT_TRUE(protocol.IsLoaded());
  // The jump starts at activity 3, so 3 itself and everything after it are marked.
  EXPECT_EQ(SkippedInRunOrder(protocol), (std::vector<int>{0, 0, 0, 1, 1}));
}

TEST(ScriptModelTest, NewObjectFindsNothingAndResetIsHarmless) {
  CProtocol protocol(static_cast<TStatisticItemLists*>(nullptr));
  EXPECT_EQ(protocol.FindStep(1, 1), -1);
  EXPECT_EQ(protocol.FindPhase(1, 1, 1), -1);
  EXPECT_EQ(protocol.CurrentActivity(), -1);
  protocol.Reset();
  protocol.Reset();
  EXPECT_EQ(protocol.ActivityCount(), 0);
  // The constructor makes the object the current protocol, and Reset empties the tables without
  // undoing that.
  EXPECT_EQ(TheScriptRunValues().currentProtocol, &protocol);
}

}  // namespace
