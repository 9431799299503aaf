/*
 * Checks what a loaded script answers about times, spans, steps and screens, and how two dialogs
 * built on script data behave. The query tests share one script, loaded in SetUp through the
 * stored-session reader. The dialog tests register their handlers with a ScriptedResponder before
 * calling DoModal, because the handlers run while the dialog is open. They press its controls from
 * inside and judge the result by the return code and the fields left behind.
 */
#include <gtest/gtest.h>

#include "DialogDriving.h"
#include "ScriptFixtures.h"
#include "db/ChannelSetRecords.h"
#include "scripts/CRepeatActivity.h"
#include "scripts/CStepConditionThresholds.h"

using namespace scripttest;
using namespace testsupport;

namespace {

// Activities of 10, 20, 40 and 80 s and a fifth of none, as a stored
// session reads them: offsets 0, 10, 30, 70 and 150.
class ScriptQueriesTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ScriptSpec spec;
    // The fifth activity lasts nothing, so it starts at 150, where the script ends, and shows how
    // the queries treat an activity without duration.
    const float durations[] = {10, 20, 40, 80, 0};
    for (int a = 1; a <= 5; ++a) {
      spec.activities.push_back({a, durations[a - 1], 1});
      spec.steps.push_back({a, 1, durations[a - 1]});
    }
    spec.prompts = {};
    WriteScript(spec);
    protocol_.LoadScript(nullptr, true);
    // A fatal failure in SetUp keeps the test body from running on empty tables.
    ASSERT_TRUE(protocol_.IsLoaded());
  }
  // The cast picks the constructor for statistics lists; a bare nullptr would not say which
  // pointer type is meant.
  CProtocol protocol_{static_cast<TStatisticItemLists*>(nullptr)};
};

TEST_F(ScriptQueriesTest, TimesAtActivityBoundaries) {
  struct Case {
    double time;
    double duration;
    int number;
    double start;
    int ordinal;
  };
  // Duration counts an activity's end as part of it, while number and start already take the next
  // one. At 10.0 the duration is activity 1's, but the number is 2 and the start 10. At 150.0 the
  // duration is still activity 4's 80, yet no number fits, since the fifth activity covers no
  // time.
  const Case cases[] = {
      {0.0, 10, 1, 0, 0},
      {10.0, 10, 2, 10, 1},  // the end of activity 1 is still its own for the duration only
      {29.9, 20, 2, 10, 1},
      {150.0, 80, 0, 0, 4},  // the end of the script
      {-1.0, 0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the check also proves that the call sets the ordinal
    // when no activity matches.
    int ordinal = -1;
    EXPECT_DOUBLE_EQ(protocol_.GetActivityDurationAt(c.time), c.duration) << c.time;
    EXPECT_EQ(protocol_.GetActivityNumberAt(c.time), c.number) << c.time;
    EXPECT_DOUBLE_EQ(protocol_.GetActivityStartAt(c.time, ordinal), c.start) << c.time;
    EXPECT_EQ(ordinal, c.ordinal) << c.time;
  }
}

TEST_F(ScriptQueriesTest, CountsSpansAndDescriptions) {
  EXPECT_EQ(protocol_.CountActivities(), 5);
  EXPECT_EQ(protocol_.CountTimedActivities(), 4);
  double duration = 0, start = 0;
  // The index counts activities from zero and leaves the placeholder out: 2 means activity 3,
  // which starts at 10 + 20. Index 4 is the activity without duration and gives false.
  ASSERT_TRUE(protocol_.GetActivitySpan(2, duration, start));
  EXPECT_DOUBLE_EQ(duration, 40);
  EXPECT_DOUBLE_EQ(start, 30);
  EXPECT_FALSE(protocol_.GetActivitySpan(4, duration, start));
  ScriptActivityInfo info;
  protocol_.GetActivityInfo(info, 1);
  EXPECT_EQ(info.activity, 2);
  EXPECT_DOUBLE_EQ(info.startOffset, 10);
  ScriptStepInfo step;
  // Here the activity goes by its number and the step by an index from zero: activity 4, first
  // step, 80 s.
  EXPECT_TRUE(protocol_.GetStepOfActivity(step, 4, 0));
  EXPECT_DOUBLE_EQ(step.actualDuration, 80);
  EXPECT_FALSE(protocol_.GetStepOfActivity(step, 4, 1));  // past the activity's steps
  CString text;
  // The slot is both input and output: the search begins at it and leaves it on the activity
  // found.
  int slot = 0;
  ASSERT_TRUE(protocol_.GetNextActivityDescription(text, slot));  // the placeholder lasts nothing
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(text, CString(_T("Activity 1")));
  // Slot 5 holds the activity without duration and nothing follows it. Slot 6 lies past the table
  // and must give false too.
  slot = 5;
  EXPECT_FALSE(protocol_.GetNextActivityDescription(text, slot));
  slot = 6;
  EXPECT_FALSE(protocol_.GetNextActivityDescription(text, slot));
}

TEST_F(ScriptQueriesTest, ScreensOfTheScriptAreNamedOnce) {
  const std::vector<CString> names = protocol_.GetScriptScreenNames();
  // Five steps use this screen, but the list holds its name once.
  EXPECT_EQ(names, (std::vector<CString>{_T("main.scr")}));
}

// The channel set the thresholds dialog names the channels from.
void MakeChannelSet() {
  // Channel 100 goes into the physical table and 101 into the virtual one, so the tests cover
  // names from both. Number 102 stays free for the missing-channel test.
  const CString set = testenv::MakeDatabase("ChannelSets.emp", testenv::DataRoot() / "Channels" / "set.chs");
  AddRow<CRecPhysChan>(set, [](CRecPhysChan& r) {
    r.PChannelNumber = 100;
    r.Description = _T("Skin");
  });
  AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 101;
    r.Description = _T("Ratio");
  });
  Program().m_strCurrentChannelSetFile = _T("set.chs");
}

class StepConditionThresholdsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    MakeChannelSet();
    // One condition on channel 100 with a jump to activity 3. The record is filled in memory and
    // not stored; tests add conditions before they build the dialog.
    step_.JumpToActivity = 3;
    step_.BooleanOperator1 = kOpNot;
    step_.Condition1Channel = 100;
    step_.Condition1 = 1;
  }
  // Declared before the step record, which is given its address.
  CADODatabase database_;
  CRecStep step_{&database_};
};

TEST_F(StepConditionThresholdsTest, OneConditionShowsOneRow) {
  step_.BooleanOperator3 = kOpAnd;  // without a second condition, no third shows either
  CStepConditionThresholds dialog(&step_, nullptr);
  dialog.m_fThreshold1 = 2.5f;
  // A value for a row that will be hidden: OK must set it to 0 and not pass it on.
  dialog.m_fThreshold2 = 7.0f;
  win32::ScriptedResponder responder;
  responder.OnDialog(CStepConditionThresholds::IDD, [](HWND d) -> win32::ModalAnswer {
    EXPECT_EQ(DialogItemText(d, CStepConditionThresholds::kOperator1Id), Text(851));
    EXPECT_EQ(DialogItemText(d, CStepConditionThresholds::kChannel1Id), u"Skin");
    EXPECT_EQ(DialogItemText(d, CStepConditionThresholds::kComparison1Id), Text(855));
    EXPECT_EQ(DialogItemText(d, CStepConditionThresholds::kThreshold1Id), u"2.5");
    EXPECT_FALSE(Visible(d, CStepConditionThresholds::kThreshold2Id));
    EXPECT_FALSE(Visible(d, CStepConditionThresholds::kThreshold3Id));
    EXPECT_EQ(DialogItemText(d, CStepConditionThresholds::kSentenceId), Text(859) + Text(294) + u" 3.");
    Click(d, IDOK);
    // An empty answer leaves the result to the click on OK above.
    return std::nullopt;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FLOAT_EQ(dialog.m_fThreshold1, 2.5f);
  EXPECT_FLOAT_EQ(dialog.m_fThreshold2, 0.0f);
  EXPECT_FLOAT_EQ(dialog.m_fThreshold3, 0.0f);
}

TEST_F(StepConditionThresholdsTest, ThresholdsBeyondTheRangeAreRefused) {
  step_.BooleanOperator2 = kOpOr;
  step_.Condition2Channel = 101;
  step_.JumpToActivity = kJumpToEnd;
  CStepConditionThresholds dialog(&step_, nullptr);
  win32::ScriptedResponder responder;
  // The box is recognised by the lower limit in its text.
  responder.OnMessageBox(u"-99999.00", IDOK);
  responder.OnDialog(CStepConditionThresholds::IDD, [](HWND d) -> win32::ModalAnswer {
    EXPECT_EQ(DialogItemText(d, CStepConditionThresholds::kChannel2Id), u"Ratio");
    EXPECT_EQ(DialogItemText(d, CStepConditionThresholds::kSentenceId), Text(859) + Text(858));
    SetItem(d, CStepConditionThresholds::kThreshold1Id, u"99999.5");
    Click(d, IDOK);
    EXPECT_TRUE(IsWindow(d));  // still open
    // Both limits belong to the range: 99999 and -99999 are accepted where 99999.5 was not.
    SetItem(d, CStepConditionThresholds::kThreshold1Id, u"99999");
    SetItem(d, CStepConditionThresholds::kThreshold2Id, u"-99999");
    Click(d, IDOK);
    return std::nullopt;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FLOAT_EQ(dialog.m_fThreshold1, 99999.0f);
  EXPECT_FLOAT_EQ(dialog.m_fThreshold2, -99999.0f);
  // One refusal in total shows that the second OK, with the limits themselves, raised no box.
  int refusals = 0;
  for (const auto& request : responder.Requests()) refusals += request.kind == win32::ModalKind::MessageBox;
  EXPECT_EQ(refusals, 1);
}

TEST_F(StepConditionThresholdsTest, MissingChannelCancels) {
  step_.Condition1Channel = 102;
  CStepConditionThresholds dialog(&step_, nullptr);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(Text(631)), IDOK);
  // The dialog ends as cancelled after the box, since it has no name to show for channel 102.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ScriptQueriesTest, RepeatQuestionStillRepeatsAfterTheSettingsEditor) {
  CChannelSet set;
  FakeWindow window(set);
  CRepeatActivity dialog(nullptr, &window);
  win32::ScriptedResponder responder;
  responder.OnDialog(CRepeatActivity::IDD, [](HWND d) -> win32::ModalAnswer {
    EXPECT_EQ(DialogItemText(d, IDCANCEL), Text(338));
    // Opening the settings must leave the question open, or the OK that follows could not give
    // IDOK. The window records one request for the editor, with mode 4.
    Click(d, CRepeatActivity::kEditSettingsId);
    Click(d, IDOK);
    return std::nullopt;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(window.settingsModes, (std::vector<int>{4}));
}

// Enter and Escape pressed as the question opens both go on with the script.
TEST_F(ScriptQueriesTest, RepeatQuestionContinuesOnEnterOrEscape) {
  for (const WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
    CChannelSet set;
    FakeWindow window(set);
    CRepeatActivity dialog(nullptr, &window);
    win32::ScriptedResponder responder;
    responder.OnDialog(CRepeatActivity::IDD, [key](HWND d) -> win32::ModalAnswer {
      // The key goes to whichever control has the focus at opening, so the test depends on the
      // dialog's initial focus and default button. IsDialogMessage turns Enter into the default
      // button's press and Escape into IDCANCEL.
      MSG message{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
      EXPECT_TRUE(IsDialogMessage(d, &message));
      return std::nullopt;
    });
    // In this dialog IDCANCEL means going on with the script and IDOK means repeating the
    // activity.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "key " << key;
  }
}

}  // namespace
