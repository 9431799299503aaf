// The binaural-beat settings dialog: its validation edges, the layouts the
// caller's flags choose, and the preview on a sound system of its own.
#include "instruments/CBinauralBeatSettings.h"

#include "datafiles/MessageBoxes.h"
#include "instruments/tests/SoundDialogSupport.h"

namespace {

using namespace sound_dialogs;

// These tests work the real dialog from inside. A test fills the dialog's members as its caller
// would, Run shows it and hands its window to a lambda, and the lambda edits controls and clicks
// buttons. What the user sees is checked inside the lambda while the window exists. What the
// caller gets back is read from the same members after Run returns, and refusals are read from the
// message boxes collected in boxes.
class BinauralBeatSettings : public SoundDialogTest {};

// FMOD pans run from -1 (left) to 1 (right). The 0 start value is the centre, so a call that
// writes nothing cannot pass for a channel placed at either side.
float Pan(FMOD::Channel* channel) {
  float pan = 0.0f;
  channel->getPan(&pan);
  return pan;
}

// The base frequency may be 1 to 1000 and the beat 0 to 1000, both ends included. The cases take
// the ends themselves and values half a unit outside. The expected refusals are built from the
// program's own texts with these limits inserted.
TEST_F(BinauralBeatSettings, FrequencyEdgesAreCheckedOnOk) {
  const std::u16string base = FormatMessageText(LoadLangString(1290), {1LL, 1000LL}).GetString();
  const std::u16string beat = FormatMessageText(LoadLangString(1291), {0LL, 1000LL}).GetString();
  struct Case {
    const char16_t* base;
    const char16_t* beat;
    std::u16string refusal;  // empty: accepted
    int focus;
  };
  for (const Case& c : {Case{u"1", u"0", u"", 0}, Case{u"1000", u"1000", u"", 0}, Case{u"0.5", u"4", base, CBinauralBeatSettings::kBaseId},
                        Case{u"1000.5", u"4", base, CBinauralBeatSettings::kBaseId}, Case{u"200", u"1000.5", beat, CBinauralBeatSettings::kBeatId}}) {
    // The trace needs narrow characters. The base values are plain digits and points, so copying
    // them one by one loses nothing.
    SCOPED_TRACE(std::string(c.base, c.base + std::char_traits<char16_t>::length(c.base)));
    CBinauralBeatSettings dialog;
    // 2 means both ears, the choice in which the beat field is in use and its upper limit can be
    // tested.
    dialog.Speakers = 2;
    bool focused = false;
    const INT_PTR result = Run(dialog, CBinauralBeatSettings::IDD, [&](HWND hwnd) {
      SetItem(hwnd, CBinauralBeatSettings::kBaseId, c.base);
      SetItem(hwnd, CBinauralBeatSettings::kBeatId, c.beat);
      Click(hwnd, IDOK);
      // The focus is read here because the dialog's controls are gone once Run has returned.
      focused = ::GetFocus() == ::GetDlgItem(hwnd, c.focus);
    });
    ExpectOutcome(result, c.refusal, focused, MB_ICONINFORMATION);
  }
}

// Choosing one ear blanks the beat but does not forget it: 7.5 comes back when both ears are
// chosen again. Only OK with a single ear makes the returned beat 0.
TEST_F(BinauralBeatSettings, OneEarReturnsNoBeatAndBothShowTheBeat) {
  CBinauralBeatSettings dialog;
  dialog.Speakers = 2;
  dialog.BaseFrequency = 200.0;
  dialog.BeatFrequency = 7.5;
  const INT_PTR result = Run(dialog, CBinauralBeatSettings::IDD, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kBaseId), u"200");
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kBeatId), u"7.5");
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kPlayId), Text(1366));
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kFeedbackGroupId), Text(1294));
    Click(hwnd, CBinauralBeatSettings::kLeftId);
    EXPECT_FALSE(Enabled(hwnd, CBinauralBeatSettings::kBeatId));
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kBeatId), u"");
    Click(hwnd, CBinauralBeatSettings::kBothId);
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kBeatId), u"7.5");
    // The dialog is left on one ear before OK, so the beat returned must be 0 although 7.5 was
    // given and shown.
    Click(hwnd, CBinauralBeatSettings::kRightId);
    Click(hwnd, CBinauralBeatSettings::kProportionalId);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Speakers, 1);
  EXPECT_EQ(dialog.BeatFrequency, 0.0);
  EXPECT_EQ(dialog.BaseFrequency, 200.0);
  EXPECT_EQ(dialog.FeedbackMode, 1);
}

// A case holds three condition flags and the text numbers of the labels expected for above and
// below. With all three flags at 0 the volume layout still appears, with a label pair of its own.
TEST_F(BinauralBeatSettings, CallerFlagsChooseTheVolumeLayout) {
  for (const ConditionCase& c : {ConditionCase{1, 0, 0, 1302, 1303}, ConditionCase{0, 1, 0, 1377, 1378},
                                 ConditionCase{0, 0, 1, 1360, 1361}, ConditionCase{0, 0, 0, 1300, 1301}}) {
    CBinauralBeatSettings dialog;
    SetVolumeDependentConditions(dialog, c);
    dialog.BaseFrequency = 100.0;
    dialog.VolumeAbove = 80;
    dialog.VolumeBelow = 20;
    Run(dialog, CBinauralBeatSettings::IDD, [&](HWND hwnd) {
      EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kFeedbackGroupId), Text(1299));
      EXPECT_FALSE(Visible(hwnd, CBinauralBeatSettings::kSteadyId));
      EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kVolumeAboveLabelId), Text(c.aboveText));
      EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kVolumeBelowLabelId), Text(c.belowText));
      EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kVolumeAboveId), u"80");
      // 101 is one past the highest volume. The refused OK leaves the dialog open with the focus
      // in the bad field, so the same run can correct it to 35 and close.
      SetItem(hwnd, CBinauralBeatSettings::kVolumeBelowId, u"101");
      Click(hwnd, IDOK);
      EXPECT_EQ(::GetFocus(), ::GetDlgItem(hwnd, CBinauralBeatSettings::kVolumeBelowId));
      SetItem(hwnd, CBinauralBeatSettings::kVolumeBelowId, u"35");
      Click(hwnd, IDOK);
    });
    // Two clicks on OK but one box: the corrected value raises none. The size also holds for each
    // pass of the loop, so boxes has to contain the latest run only.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(1298));
    EXPECT_EQ(dialog.VolumeBelow, 35);
  }

  // A boolean input has neither feedback modes nor volumes to choose. The mode 2 given by the
  // caller therefore comes back as 0, not as it was.
  CBinauralBeatSettings boolean;
  boolean.BooleanInput = 1;
  boolean.FeedbackMode = 2;
  boolean.BaseFrequency = 100.0;
  EXPECT_EQ(Run(boolean, CBinauralBeatSettings::IDD,
                [&](HWND hwnd) {
                  EXPECT_FALSE(Visible(hwnd, CBinauralBeatSettings::kFeedbackGroupId));
                  EXPECT_FALSE(Visible(hwnd, CBinauralBeatSettings::kVolumeAboveId));
                  Click(hwnd, IDOK);
                }),
            IDOK);
  EXPECT_EQ(boolean.FeedbackMode, 0);
}

TEST_F(BinauralBeatSettings, PreviewPlaysStopsAndRestartsOnOneSystem) {
  CBinauralBeatSettings dialog;
  dialog.Speakers = 2;
  dialog.BaseFrequency = 300.0;
  dialog.BeatFrequency = 6.0;
  Run(dialog, CBinauralBeatSettings::IDD, [&](HWND hwnd) {
    Click(hwnd, CBinauralBeatSettings::kPlayId);
    ASSERT_TRUE(dialog.Playing);
    // The system is kept in a local so that the later steps can query it after the stop and prove
    // that the restart did not make another.
    FMOD::System* system = dialog.SoundSystem.System();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kPlayId), Text(1367));
    // The second tone is the base plus the beat, 300 + 6 = 306. With one tone fully left and the
    // other fully right, each ear gets a single frequency.
    EXPECT_EQ(Rate(dialog.BaseOscillator), 300.0f);
    EXPECT_EQ(Rate(dialog.BeatOscillator), 306.0f);
    EXPECT_EQ(Pan(dialog.BaseChannel), -1.0f);
    EXPECT_EQ(Pan(dialog.BeatChannel), 1.0f);
    int playing = 0;
    system->getChannelsPlaying(&playing);
    EXPECT_EQ(playing, 2);

    Click(hwnd, CBinauralBeatSettings::kPlayId);
    EXPECT_FALSE(dialog.Playing);
    // Stopping drops the channel but not the system, which still answers the channel count below.
    EXPECT_EQ(dialog.BaseChannel, nullptr);
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kPlayId), Text(1366));
    system->getChannelsPlaying(&playing);
    EXPECT_EQ(playing, 0);

    // The right ear alone, with new values, on the same system.
    FMOD::DSP* base = dialog.BaseOscillator;
    Click(hwnd, CBinauralBeatSettings::kRightId);
    SetItem(hwnd, CBinauralBeatSettings::kBaseId, u"440");
    Click(hwnd, CBinauralBeatSettings::kPlayId);
    EXPECT_EQ(dialog.SoundSystem.System(), system);
    EXPECT_EQ(dialog.BaseOscillator, base);
    EXPECT_EQ(Rate(base), 440.0f);
    // With one ear there is no second tone: the base itself moves to the chosen side and one
    // channel plays.
    EXPECT_EQ(Pan(dialog.BaseChannel), 1.0f);
    EXPECT_EQ(dialog.BeatChannel, nullptr);
    system->getChannelsPlaying(&playing);
    EXPECT_EQ(playing, 1);
  });
  // The lambda ended with the preview still playing, so this shows that closing the dialog stops
  // it.
  EXPECT_FALSE(dialog.Playing);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BinauralBeatSettings, NoOutputDeviceIsShownAndReleasesEverything) {
  // SDL reads its audio driver from this variable. A name it does not know makes opening the
  // output fail without depending on the machine's hardware.
  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  CBinauralBeatSettings dialog;
  dialog.BaseFrequency = 300.0;
  Run(dialog, CBinauralBeatSettings::IDD, [&](HWND hwnd) {
    Click(hwnd, CBinauralBeatSettings::kPlayId);
    EXPECT_FALSE(dialog.Playing);
    // A failed start leaves nothing half made: no system, no oscillator, and the button still
    // offers to play.
    EXPECT_EQ(dialog.SoundSystem.System(), nullptr);
    EXPECT_EQ(dialog.BaseOscillator, nullptr);
    EXPECT_EQ(DialogItemText(hwnd, CBinauralBeatSettings::kPlayId), Text(1366));
  });
  ASSERT_EQ(boxes.size(), 1u);
  // The program's text is looked for inside the message, which may say more than that. The mask
  // below takes the icon out of the box type and ignores the button bits.
  EXPECT_NE(boxes[0].text.find(Text(6250)), std::u16string::npos);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
