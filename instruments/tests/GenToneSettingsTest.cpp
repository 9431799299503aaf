// The generated-tone settings dialog: the tone list, its validation edges,
// and the preview: a constant tone, and a sweep stepping every 62 ms on the
// dialog's timer.
#include "instruments/CGenToneSettings.h"

#include <chrono>

#include "SteppedClock.h"
#include "instruments/tests/SoundDialogSupport.h"
#include "win32/Input.h"
#include "win32/Time.h"

namespace {

using namespace sound_dialogs;

// Works the generated-tone dialog from outside: a test sets its public fields, passes Run a
// callback that edits and clicks the controls while the window exists, and reads the fields again
// afterwards. The preview tests also look at the playing oscillator and channel from inside that
// callback. Sweep time moves through Step, so the frequency can be checked on both sides of a
// timer tick.
class GenToneSettings : public SoundDialogTest {};

using testsupport::SteppedClock;

// Moves the clock and lets the dialog's timer see the step.
void Step(SteppedClock& clock, std::chrono::milliseconds step) {
  // The clock has to move first: the timer's message comes through the queue, so pumping before
  // the advance would leave the tick that falls due now for the next call.
  clock.Advance(step);
  win32::test::PumpMessages();
}

TEST_F(GenToneSettings, ToneListSelectsTheStoredWaveform) {
  // List positions are not waveform numbers. Waveform 4 sits at index 3 because 3 has no entry; a
  // stored 3 selects nothing (-1) and survives OK, whereas 9 falls back to the first entry and is
  // returned as 0.
  struct Case {
    uint8_t stored;
    int selected;
    uint8_t returned;
  };
  for (const Case& c : {Case{4, 3, 4}, Case{0, 0, 0}, Case{9, 0, 0}, Case{3, -1, 3}}) {
    CGenToneSettings dialog;
    dialog.Waveform = c.stored;
    Run(dialog, CGenToneSettings::IDD, [&](HWND hwnd) {
      EXPECT_EQ(::SendDlgItemMessage(hwnd, CGenToneSettings::kTonesId, LB_GETCOUNT, 0, 0), 5);
      EXPECT_EQ(::SendDlgItemMessage(hwnd, CGenToneSettings::kTonesId, LB_GETCURSEL, 0, 0), c.selected) << int{c.stored};
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(dialog.Waveform, c.returned);
  }
}

TEST_F(GenToneSettings, ValuesAreCheckedInOrder) {
  struct Case {
    int mode;
    int scaleIndependent;
    std::vector<std::pair<int, const char16_t*>> edits;
    int refusal;  // 0: accepted
    int focus;
  };
  // The limits as traced by the rows: 22000 is accepted and 22000.5 refused. Mode 1 refuses a
  // minimum of 0, and equal ends of 300 and 300 put the focus on the maximum, while 300 to 300.5
  // passes in mode 2. With scale independence on, the range must lie above 0 and below 100000, and
  // a frequency of 0 is accepted but 22001 is not.
  const Case cases[] = {
      {1, 0, {{CGenToneSettings::kMinimumId, u"0"}}, 6098, CGenToneSettings::kMinimumId},
      {0, 0, {{CGenToneSettings::kMinimumId, u"22000"}}, 0, 0},
      {0, 0, {{CGenToneSettings::kMinimumId, u"22000.5"}}, 6098, CGenToneSettings::kMinimumId},
      {1, 0, {{CGenToneSettings::kMinimumId, u"300"}, {CGenToneSettings::kMaximumId, u"300"}}, 6099, CGenToneSettings::kMaximumId},
      {2, 0, {{CGenToneSettings::kMinimumId, u"300"}, {CGenToneSettings::kMaximumId, u"300.5"}}, 0, 0},
      {0, 1, {{CGenToneSettings::kRangeId, u"0"}}, 6033, CGenToneSettings::kRangeId},
      {0, 1, {{CGenToneSettings::kRangeId, u"100000"}}, 6033, CGenToneSettings::kRangeId},
      {0, 1, {{CGenToneSettings::kRangeId, u"5"}, {CGenToneSettings::kFrequencyAtRangeId, u"0"}, {CGenToneSettings::kFrequencyAtThresholdId, u"0"}}, 0, 0},
      {0, 1, {{CGenToneSettings::kRangeId, u"5"}, {CGenToneSettings::kFrequencyAtThresholdId, u"22001"}}, 6098, CGenToneSettings::kFrequencyAtThresholdId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " scale " << c.scaleIndependent << " refusal " << c.refusal);
    CGenToneSettings dialog;
    dialog.FeedbackMode = c.mode;
    dialog.ScaleIndependent = c.scaleIndependent;
    dialog.ShowScaleIndependent = 1;
    bool focused = false;
    const INT_PTR result = Run(dialog, CGenToneSettings::IDD, [&](HWND hwnd) {
      for (const auto& [id, text] : c.edits) SetItem(hwnd, id, text);
      Click(hwnd, IDOK);
      // Focus is read inside the callback, while the dialog's controls can still be looked up from
      // hwnd.
      focused = ::GetFocus() == ::GetDlgItem(hwnd, c.focus);
    });
    ExpectOutcome(result, c.refusal == 0 ? u"" : Text(c.refusal), focused, MB_ICONWARNING);
  }
}

TEST_F(GenToneSettings, ScaleIndependentSettingsKeepTheFrequencies) {
  CGenToneSettings dialog;
  dialog.ShowScaleIndependent = 1;
  dialog.FeedbackMode = 1;
  dialog.MinFrequency = 250.0;
  dialog.MaxFrequency = 500.0;
  Run(dialog, CGenToneSettings::IDD, [&](HWND hwnd) {
    EXPECT_TRUE(Visible(hwnd, CGenToneSettings::kMaximumId));
    // Turning scale independence on blanks and disables the minimum box. The 250 and 500 checked
    // after OK show that the blank text is not written back over the stored frequencies.
    Click(hwnd, CGenToneSettings::kScaleEnableId);
    EXPECT_EQ(DialogItemText(hwnd, CGenToneSettings::kMinimumId), u"");
    EXPECT_FALSE(Enabled(hwnd, CGenToneSettings::kMinimumId));
    EXPECT_FALSE(Enabled(hwnd, CGenToneSettings::kConstantId));
    // This 300 is the dialog's own default, since the test sets neither scale-independent
    // frequency; it is not derived from the 250 or 500 above.
    EXPECT_EQ(DialogItemText(hwnd, CGenToneSettings::kFrequencyAtRangeId), u"300");
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(dialog.ScaleIndependent, 1);
  EXPECT_EQ(dialog.MinFrequency, 250.0);
  EXPECT_EQ(dialog.MaxFrequency, 500.0);

  // With the mode choice hidden, a stored mode 2 cannot be kept: the dialog shows the constant
  // layout and OK returns mode 0.
  CGenToneSettings hidden;
  hidden.HideModeB = 1;
  hidden.FeedbackMode = 2;
  Run(hidden, CGenToneSettings::IDD, [&](HWND hwnd) {
    EXPECT_FALSE(Visible(hwnd, CGenToneSettings::kFeedbackGroupId));
    EXPECT_FALSE(Visible(hwnd, CGenToneSettings::kScaleGroupId));
    // Constant: the minimum alone is the frequency.
    EXPECT_TRUE(Visible(hwnd, CGenToneSettings::kMinimumId));
    EXPECT_FALSE(Visible(hwnd, CGenToneSettings::kMaximumId));
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(hidden.FeedbackMode, 0);
}

TEST_F(GenToneSettings, ConstantPreviewPlaysUntilStoppedAndRestartsOnOneSystem) {
  CGenToneSettings dialog;
  dialog.Speakers = 0;
  dialog.MinFrequency = 523.25;
  dialog.Waveform = 1;
  Run(dialog, CGenToneSettings::IDD, [&](HWND hwnd) {
    Click(hwnd, CGenToneSettings::kPlayId);
    ASSERT_TRUE(dialog.Playing);
    // Kept to compare after the restart: the same pointer shows that stopping and playing again
    // reuses the sound system.
    FMOD::System* system = dialog.SoundSystem.System();
    EXPECT_EQ(Rate(dialog.Oscillator), 523.25f);
    // Starts at a value no waveform has, so a call that leaves it untouched cannot pass as 1.
    float wave = -1.0f;
    dialog.Oscillator->getParameter(FMOD_DSP_OSCILLATOR_TYPE, &wave, nullptr, 0);
    EXPECT_EQ(wave, 1.0f);
    float pan = 0.0f;
    dialog.Channel->getPan(&pan);
    EXPECT_EQ(pan, -1.0f);
    EXPECT_EQ(DialogItemText(hwnd, CGenToneSettings::kPlayId), Text(1367));
    Click(hwnd, CGenToneSettings::kPlayId);
    EXPECT_FALSE(dialog.Playing);
    EXPECT_EQ(DialogItemText(hwnd, CGenToneSettings::kPlayId), Text(1366));
    Click(hwnd, CGenToneSettings::kBothId);
    Click(hwnd, CGenToneSettings::kPlayId);
    EXPECT_EQ(dialog.SoundSystem.System(), system);
    // pan still holds -1 from the first tone, so reading 0 proves that the restarted channel is
    // centred.
    dialog.Channel->getPan(&pan);
    EXPECT_EQ(pan, 0.0f);
    // OK is clicked while the second tone still plays; Playing must be false once the dialog has
    // closed.
    Click(hwnd, IDOK);
  });
  EXPECT_FALSE(dialog.Playing);
}

TEST_F(GenToneSettings, SweepStepsEveryIntervalAndStopsPastTheEnd) {
  struct Case {
    int mode;
    int scaleIndependent;
    float start;
    float end;
  };
  // Mode 1 rises from minimum to maximum and mode 2 falls from maximum to minimum. With scale
  // independence on, the sweep runs from the threshold frequency to the range frequency.
  for (const Case& c : {Case{1, 0, 300.0f, 400.0f}, Case{2, 0, 400.0f, 300.0f}, Case{0, 1, 450.0f, 200.0f}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " scale " << c.scaleIndependent);
    SteppedClock clock;
    CGenToneSettings dialog;
    dialog.FeedbackMode = c.mode;
    dialog.ShowScaleIndependent = 1;
    dialog.ScaleIndependent = c.scaleIndependent;
    dialog.MinFrequency = 300.0;
    dialog.MaxFrequency = 400.0;
    dialog.FrequencyAtThreshold = 450.0;
    dialog.FrequencyAtRange = 200.0;
    Run(dialog, CGenToneSettings::IDD, [&](HWND hwnd) {
      Click(hwnd, CGenToneSettings::kPlayId);
      ASSERT_TRUE(dialog.Playing);
      // A sweep lasts 3000 ms, or about 48.39 intervals of 62 ms. From 300 to 400 that is about
      // 2.07 Hz a step: 48 steps reach 399.2, and the 49th passes 400 and stops the tone.
      const float step = (c.end - c.start) / (3000.0f / 62.0f);
      // Built up by repeated float addition because the rate is compared exactly; start plus count
      // times step could round differently.
      float expected = c.start;
      int intervals = 0;
      while (dialog.Playing) {
        ASSERT_EQ(Rate(dialog.Oscillator), expected) << "after " << intervals << " intervals";
        // Splitting the interval into 61 ms and 1 ms catches a step that comes early as well as
        // one that comes late.
        Step(clock, std::chrono::milliseconds(61));
        ASSERT_EQ(Rate(dialog.Oscillator), expected) << "early, after " << intervals << " intervals";
        Step(clock, std::chrono::milliseconds(1));
        expected += step;
        ++intervals;
        // Bounds the loop in case the preview does not stop by itself.
        ASSERT_LT(intervals, 100);
      }
      // Every frequency up to the end has sounded for one interval.
      EXPECT_EQ(intervals, 49);
      EXPECT_EQ(DialogItemText(hwnd, CGenToneSettings::kPlayId), Text(1366));
      Click(hwnd, IDOK);
    });
  }
}

TEST_F(GenToneSettings, SweepWithoutAStepHoldsTheToneFor48Intervals) {
  SteppedClock clock;
  CGenToneSettings dialog;
  dialog.ShowScaleIndependent = 1;
  dialog.ScaleIndependent = 1;
  // Equal ends give a step of zero, so the frequency can never pass the end and the stop must come
  // from a count: 48, the whole part of 3000 / 62.
  dialog.FrequencyAtThreshold = 400.0;
  dialog.FrequencyAtRange = 400.0;
  Run(dialog, CGenToneSettings::IDD, [&](HWND hwnd) {
    Click(hwnd, CGenToneSettings::kPlayId);
    // Separate steps let the dialog handle each tick; after 47 the tone must still sound, and the
    // next one ends it.
    for (int interval = 0; interval < 47; ++interval) Step(clock, std::chrono::milliseconds(62));
    EXPECT_TRUE(dialog.Playing);
    EXPECT_EQ(Rate(dialog.Oscillator), 400.0f);
    Step(clock, std::chrono::milliseconds(62));
    EXPECT_FALSE(dialog.Playing);
    Click(hwnd, IDOK);
  });
}

}  // namespace
