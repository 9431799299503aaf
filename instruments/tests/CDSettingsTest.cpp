// The audio CD settings dialog: loop and ramp edges, the values OK returns
// when they are off, and the layouts the caller's flags choose.
#include "instruments/CCDSettings.h"

#include "instruments/tests/SoundDialogSupport.h"

namespace {

using namespace sound_dialogs;

// The tests set the members a caller would set, let Run show the dialog and work its controls from
// a lambda, and then compare the members that OK wrote back. They cover three things: which values
// are refused and where the focus goes, what is returned for settings that are switched off, and
// which groups appear for a given kind of input. Control states are read inside the lambda, while
// the window still exists.
class CDSettings : public SoundDialogTest {};

TEST_F(CDSettings, LoopAndRampEdgesAreCheckedOnOk) {
  // The upper limit of the loop interval is inserted into the program's own text, so the expected
  // message is the complete one.
  CString loopRefusal;
  loopRefusal.Format(LoadLangString(1258), 100);
  struct Case {
    std::vector<std::pair<int, const char16_t*>> edits;
    std::u16string refusal;  // empty: accepted
    int focus;
    UINT icon;
  };
  // The loop interval may be 0 but not above 100. The range has to be above 0 and below 100000,
  // and the volumes 0 to 100. The icon differs as well: a bad loop interval is reported as
  // information, the ramp fields as a warning.
  const Case cases[] = {
      {{{CCDSettings::kLoopIntervalId, u"0"}}, u"", 0, 0},
      {{{CCDSettings::kLoopIntervalId, u"100.5"}}, loopRefusal.GetString(), CCDSettings::kLoopIntervalId, MB_ICONINFORMATION},
      {{{CCDSettings::kRangeId, u"99999.9"}}, u"", 0, 0},
      {{{CCDSettings::kRangeId, u"100000"}}, Text(6033), CCDSettings::kRangeId, MB_ICONWARNING},
      {{{CCDSettings::kRangeId, u"0"}}, Text(6033), CCDSettings::kRangeId, MB_ICONWARNING},
      {{{CCDSettings::kVolumeAtRangeId, u"101"}}, Text(1298), CCDSettings::kVolumeAtRangeId, MB_ICONWARNING},
      {{{CCDSettings::kVolumeAtThresholdId, u"-1"}}, Text(1298), CCDSettings::kVolumeAtThresholdId, MB_ICONWARNING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edits[0].first);
    CCDSettings dialog;
    // Loop and ramp are both on, because fields that are switched off are disabled and give
    // defaults on OK, so their limits could not be tested.
    dialog.LoopEnabled = 1;
    dialog.ScaleIndependentEnabled = 1;
    dialog.ShowScaleIndependent = 1;
    bool focused = false;
    const INT_PTR result = Run(dialog, CCDSettings::IDD, [&](HWND hwnd) {
      for (const auto& [id, text] : c.edits) SetItem(hwnd, id, text);
      Click(hwnd, IDOK);
      focused = ::GetFocus() == ::GetDlgItem(hwnd, c.focus);
    });
    ExpectOutcome(result, c.refusal, focused, c.icon);
  }
}

// The caller's values for loop and ramp all differ from the defaults. The results below can
// therefore come only from switching the two off, not from values passed through.
TEST_F(CDSettings, SwitchedOffSettingsReturnTheirDefaults) {
  CCDSettings dialog;
  dialog.LoopEnabled = 1;
  dialog.LoopInterval = 7.0;
  dialog.ScaleIndependentEnabled = 1;
  dialog.ShowScaleIndependent = 1;
  dialog.RangeFromThreshold = 55.0;
  dialog.VolumeAtRange = 70;
  dialog.VolumeAtThreshold = 30;
  dialog.FeedbackMode = 2;
  const INT_PTR result = Run(dialog, CCDSettings::IDD, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CCDSettings::kLoopIntervalId), u"7");
    EXPECT_EQ(DialogItemText(hwnd, CCDSettings::kRangeId), u"55");
    // With the ramp on, the feedback mode cannot be chosen but keeps its value.
    EXPECT_FALSE(Enabled(hwnd, CCDSettings::kSteadyId));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, CCDSettings::kReverseId), static_cast<UINT>(BST_CHECKED));
    // 500 is over the limit and would be refused with the loop on. Unticking the loop clears the
    // field, so OK goes through.
    SetItem(hwnd, CCDSettings::kLoopIntervalId, u"500");
    Click(hwnd, CCDSettings::kLoopId);
    EXPECT_EQ(DialogItemText(hwnd, CCDSettings::kLoopIntervalId), u"");
    EXPECT_FALSE(Enabled(hwnd, CCDSettings::kLoopIntervalId));
    Click(hwnd, CCDSettings::kScaleEnableId);
    EXPECT_TRUE(Enabled(hwnd, CCDSettings::kSteadyId));
    EXPECT_FALSE(Enabled(hwnd, CCDSettings::kRangeId));
    Click(hwnd, CCDSettings::kLeftId);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.LoopEnabled, 0);
  // The interval returns as 1.0, neither the 7.0 given nor the 500 typed. The ramp fields likewise
  // fall back to 10.0, 90 and 10.
  EXPECT_EQ(dialog.LoopInterval, 1.0);
  EXPECT_EQ(dialog.ScaleIndependentEnabled, 0);
  EXPECT_EQ(dialog.RangeFromThreshold, 10.0);
  EXPECT_EQ(dialog.VolumeAtRange, 90);
  EXPECT_EQ(dialog.VolumeAtThreshold, 10);
  // The feedback mode was only locked while the ramp was on, so it keeps the caller's 2.
  EXPECT_EQ(dialog.FeedbackMode, 2);
  EXPECT_EQ(dialog.Speakers, 0);
}

// The flags select the titles of the above and below groups, and the layout with all three at 0
// has titles of its own. Speakers can be chosen separately for the below condition, while feedback
// modes and the ramp are hidden.
TEST_F(CDSettings, CallerFlagsChooseTheConditionLayout) {
  for (const ConditionCase& c : {ConditionCase{1, 0, 0, 6022, 6021}, ConditionCase{0, 1, 0, 6019, 6020},
                                 ConditionCase{0, 0, 1, 6026, 6027}, ConditionCase{0, 0, 0, 6024, 6025}}) {
    CCDSettings dialog;
    SetVolumeDependentConditions(dialog, c);
    dialog.VolumeAbove = 60;
    dialog.VolumeBelow = 40;
    Run(dialog, CCDSettings::IDD, [&](HWND hwnd) {
      EXPECT_EQ(DialogItemText(hwnd, CCDSettings::kAboveConditionGroupId), Text(c.aboveText));
      EXPECT_EQ(DialogItemText(hwnd, CCDSettings::kBelowConditionGroupId), Text(c.belowText));
      EXPECT_EQ(DialogItemText(hwnd, CCDSettings::kVolumeAboveLabelId), Text(6018));
      EXPECT_FALSE(Visible(hwnd, CCDSettings::kFeedbackGroupId));
      EXPECT_FALSE(Visible(hwnd, CCDSettings::kScaleGroupId));
      EXPECT_TRUE(Visible(hwnd, CCDSettings::kSpeakersBelowGroupId));
      // 120 is refused and keeps the dialog open with the focus in the field, so the run can go on
      // with 100, the highest volume accepted.
      SetItem(hwnd, CCDSettings::kVolumeAboveId, u"120");
      Click(hwnd, IDOK);
      EXPECT_EQ(::GetFocus(), ::GetDlgItem(hwnd, CCDSettings::kVolumeAboveId));
      SetItem(hwnd, CCDSettings::kVolumeAboveId, u"100");
      Click(hwnd, CCDSettings::kRightBelowId);
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(dialog.VolumeAbove, 100);
    EXPECT_EQ(dialog.SpeakersBelow, 1);
  }

  // A boolean input uses one set of speakers and no feedback modes, so the mode 1 passed in is
  // returned as 0.
  CCDSettings boolean;
  boolean.BooleanInput = 1;
  boolean.FeedbackMode = 1;
  Run(boolean, CCDSettings::IDD, [&](HWND hwnd) {
    EXPECT_FALSE(Visible(hwnd, CCDSettings::kFeedbackGroupId));
    EXPECT_FALSE(Visible(hwnd, CCDSettings::kSpeakersBelowGroupId));
    EXPECT_TRUE(Visible(hwnd, CCDSettings::kSpeakersGroupId));
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(boolean.FeedbackMode, 0);
}

}  // namespace
