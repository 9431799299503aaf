// The sound feedback dialog: its sides by the instrument's condition, the
// audio CD offered to one side and one instrument only, the
// volume-dependent mode, the row written, replaced or deleted on OK, the
// refused file kinds and the screen's room for MIDI tones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "DialogDriving.h"
#include "TempDir.h"
#include "acquisition/AudioCdDrives.h"
#include "datafiles/DvdDrive.h"
#include "instruments/CAudioCdDriveSelect.h"
#include "ScreenFiles.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CBinauralBeatSettings.h"
#include "instruments/CCDSettings.h"
#include "instruments/CSoundFileSelect.h"
#include "instruments/CSoundSelect.h"
#include "instruments/CToneScaleSelect.h"
#include "RenderProbe.h"

namespace {

using testsupport::Click;
using testsupport::Text;
using testsupport::Visible;

// Each test puts one instrument, control 7, on an open screen and works a modal CSoundSelect on it
// from a responder callback that runs while DoModal blocks. Threshold settings go onto the dialog
// object before Run; what the dialog did is read from its public members, the recorded message
// boxes and the CRecFeedback row in the screen database. Rows stay in the database for the length
// of a test, so later steps and table cases build on earlier ones and their order matters. The
// global AudioCdInUse also outlives a dialog and is cleared around every test.
constexpr int kOwnId = 7;

class SoundSelectTest : public ScreenFileTest {
 protected:
  // The screen must be open before the instrument is added to it. The three answers registered
  // here are defaults for windows that a choice of sound can bring up: tests that pick a binaural
  // tone rely on its settings being answered with OK, without naming that dialog themselves.
  void SetUp() override {
    ScreenFileTest::SetUp();
    AudioCdInUse = false;
    OpenScreen();
    instrument = AddTestInstrument(kOwnId, 4);
    instrument->m_thresholdType = 1;
    responder.OnDialog(CBinauralBeatSettings::IDD, IDOK);
    responder.OnDialog(CCDSettings::IDD, IDCANCEL);
    responder.OnMessageBox(u"", IDOK);
  }
  void TearDown() override {
    AudioCdInUse = false;
    ScreenFileTest::TearDown();
  }
  // Writes straight to the screen file, so a test can start from a stored sound without going
  // through the dialog. The control ID is set before `fill` runs, which leaves `fill` free to
  // touch only the columns under test.
  void AddSound(int controlId, const std::function<void(CRecFeedback&)>& fill) {
    AddRow<CRecFeedback>(screenPath, [&](CRecFeedback& r) {
      r.ControlID = controlId;
      fill(r);
    });
  }
  // Runs the dialog with `drive` working it; OK is pressed after it unless
  // it ended the dialog.
  INT_PTR Run(CSoundSelect& dialog, const std::function<void(HWND)>& drive) {
    // DoModal returns only once the dialog has ended, so all the driving happens in this callback.
    // Returning nullopt gives no answer of its own: the clicks decide the result. IDOK therefore
    // means OK was accepted; IDCANCEL means either that `drive` cancelled or that OK was refused,
    // and a test for refusal has to look at the message boxes too.
    responder.OnDialog(CSoundSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      if (dialog.ContinueModal()) Click(hwnd, IDOK);
      // Without this click a refused OK would leave the modal loop running and the test would
      // hang.
      if (dialog.ContinueModal()) Click(hwnd, IDCANCEL);  // OK refused
      return std::nullopt;
    }, 1);
    return dialog.DoModal();
  }
  // The item is found by its data, not its position, because the list order is not the numeric
  // order: kind 7 stands before 6. A kind that is not on offer leaves the selection as it was, and
  // the notification is sent all the same.
  static void Choose(HWND hwnd, int listId, int kind) {
    HWND list = GetDlgItem(hwnd, listId);
    const int count = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
      if (static_cast<int>(SendMessage(list, CB_GETITEMDATA, i, 0)) == kind) SendMessage(list, CB_SETCURSEL, i, 0);
    // CB_SETCURSEL does not notify the parent, so the change is announced by hand as a user's pick
    // would be; otherwise the dialog would not react to it.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  // The saved row of the instrument, or false when there is none.
  bool ReadRow(const std::function<void(CRecFeedback&)>& check) {
    // `check` does not run when the table cannot be opened or holds no row, so callers must also
    // expect true, or their checks would be skipped unnoticed. The 7 in the criterion is kOwnId
    // written out: the two have to change together.
    CRecFeedback row(&host->ScreenDatabase());
    if (!CADORecordset::OpenTableChecked(&row, true) || !row.Find(u"ControlID = 7")) return false;
    check(row);
    return true;
  }
  // The requests pile up over the whole test. Tests that run several dialogs note the size
  // beforehand and compare against it.
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }

  CTestInstrument* instrument = nullptr;
};

// ThresholdInput is left untouched here, which gives the dialog its single-sided form. The test
// picks the kind and nothing else, so the loop flag and the zero interval in the row come from the
// dialog.
TEST_F(SoundSelectTest, WithoutThresholdOneSideIsSavedAndBinauralBeatAlwaysLoops) {
  CSoundSelect dialog(instrument, nullptr);
  std::u16string caption;
  bool belowShown = true;
  ASSERT_EQ(Run(dialog, [&](HWND hwnd) {
              RenderProbe render(hwnd, "sound_select");
              caption = testsupport::DialogItemText(hwnd, CSoundSelect::kAboveGroupId);
              // One visible control of the two is enough to make this true, so the later
              // EXPECT_FALSE demands that both are hidden.
              belowShown = Visible(hwnd, CSoundSelect::kBelowKindId) || Visible(hwnd, CSoundSelect::kModeGroupId);
              Choose(hwnd, CSoundSelect::kAboveKindId, kBinauralTone);
            }),
            IDOK);
  EXPECT_EQ(caption, Text(1379));
  EXPECT_FALSE(belowShown);
  EXPECT_EQ(dialog.SoundPresent, 1);
  EXPECT_TRUE(instrument->m_bModified);
  EXPECT_TRUE(ReadRow([](CRecFeedback& r) {
    EXPECT_EQ(r.AudioAbove, kBinauralTone);
    EXPECT_EQ(r.AudioBelow, 0);
    EXPECT_TRUE(r.LoopAbove);
    EXPECT_EQ(r.LoopIntervalAbove, 0.0);
    EXPECT_EQ(r.FeedbackModeAbove, 1);  // a new row without threshold follows the value
    // The hidden side is written as well: kind 0, with speaker option 2.
    EXPECT_EQ(r.SpeakerOptionBelow, 2);
  }));
}

// The dependency radios show the row's mode, and a new sound starts file
// dependent.
TEST_F(SoundSelectTest, TheDependencyRadiosShowTheModeTheSoundHas) {
  // The order of the cases counts: the first needs an empty table, the second adds the row, and
  // the third finds that row and only changes its mode.
  const struct {
    const char* what;
    bool row;
    bool volumeMode;
    int checked;
  } cases[] = {{"no row", false, false, CSoundSelect::kFileDependentId},
               {"file dependent", true, false, CSoundSelect::kFileDependentId},
               {"volume dependent", true, true, CSoundSelect::kVolumeDependentId}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // ReadRow serves as an existence test here, so that the third case does not add a second row
    // for the same control.
    if (c.row && !ReadRow([](CRecFeedback&) {})) AddSound(kOwnId, [](CRecFeedback& r) { r.AudioAbove = kBinauralTone; });
    if (c.row) {
      CRecFeedback row(&host->ScreenDatabase());
      ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false) && row.Find(u"ControlID = 7"));
      row.VolumeMode = c.volumeMode;
      row.Update();
    }
    CSoundSelect dialog(instrument, nullptr);
    dialog.ThresholdInput = 1;
    std::vector<int> checked;
    Run(dialog, [&](HWND hwnd) {
      // Collecting every checked radio, instead of testing the expected one, also catches both or
      // neither being checked.
      for (int radio : {CSoundSelect::kFileDependentId, CSoundSelect::kVolumeDependentId})
        if (IsDlgButtonChecked(hwnd, radio) == BST_CHECKED) checked.push_back(radio);
      // Ending with Cancel keeps Run from pressing OK, so looking at the defaults does not store
      // them for the next case.
      Click(hwnd, IDCANCEL);
    });
    EXPECT_EQ(checked, std::vector<int>{c.checked});
  }
}

TEST_F(SoundSelectTest, TheAudioCdIsOfferedToOneSideAndOneInstrumentOnly) {
  CSoundSelect dialog(instrument, nullptr);
  dialog.ThresholdInput = 1;
  std::vector<int> belowWithCd, belowWithoutCd, belowAgain;
  Run(dialog, [&](HWND hwnd) {
    // The CD is kind 6 and comes last, after the tone range, kind 7. Choosing it above takes it
    // off the list below at once, and choosing no sound above brings it back, all within one open
    // dialog.
    belowWithCd = dialog.ListedKinds(CSoundSelect::kBelow);
    Choose(hwnd, CSoundSelect::kAboveKindId, kAudioCd);
    belowWithoutCd = dialog.ListedKinds(CSoundSelect::kBelow);
    Choose(hwnd, CSoundSelect::kAboveKindId, kNoFeedback);
    belowAgain = dialog.ListedKinds(CSoundSelect::kBelow);
    Click(hwnd, IDCANCEL);
  });
  EXPECT_EQ(belowWithCd, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 6}));
  EXPECT_EQ(belowWithoutCd, (std::vector<int>{0, 1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(belowAgain, belowWithCd);

  // Another instrument plays the CD: only a row of this one with the CD
  // keeps it on offer, on its own side.
  AudioCdInUse = true;
  // The case without a row must come first, since the row added for the second stays in the
  // database.
  for (const bool ownCd : {false, true}) {
    SCOPED_TRACE(ownCd);
    if (ownCd) AddSound(kOwnId, [](CRecFeedback& r) { r.AudioBelow = kAudioCd; });
    CSoundSelect again(instrument, nullptr);
    again.ThresholdInput = 1;
    std::vector<int> above, below;
    Run(again, [&](HWND hwnd) {
      above = again.ListedKinds(CSoundSelect::kAbove);
      below = again.ListedKinds(CSoundSelect::kBelow);
      Click(hwnd, IDCANCEL);
    });
    // Holds in both cases: the stored CD is on the below side, so even then the above side is not
    // offered it.
    EXPECT_EQ(above, (std::vector<int>{0, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(below.back(), ownCd ? kAudioCd : kToneRange);
  }
}

TEST_F(SoundSelectTest, TheVolumeDependentModeKeepsOneSideWithoutTonesAndSavesItSo) {
  CSoundSelect dialog(instrument, nullptr);
  dialog.ThresholdInput = 1;
  std::vector<int> volumeKinds, fileKinds;
  bool belowShown = true;
  std::u16string caption;
  ASSERT_EQ(Run(dialog, [&](HWND hwnd) {
              // A sound is put below first so that the change of mode has something to drop; the
              // saved row must show AudioBelow 0.
              Choose(hwnd, CSoundSelect::kBelowKindId, kBinauralTone);
              Click(hwnd, CSoundSelect::kVolumeDependentId);
              volumeKinds = dialog.ListedKinds(CSoundSelect::kAbove);
              belowShown = Visible(hwnd, CSoundSelect::kBelowKindId);
              caption = testsupport::DialogItemText(hwnd, CSoundSelect::kAboveGroupId);
              // Going back to file dependent and then to volume dependent again shows that the
              // shorter list is rebuilt in full and not cut down for good.
              Click(hwnd, CSoundSelect::kFileDependentId);
              fileKinds = dialog.ListedKinds(CSoundSelect::kAbove);
              Click(hwnd, CSoundSelect::kVolumeDependentId);
              Choose(hwnd, CSoundSelect::kAboveKindId, kBinauralTone);
            }),
            IDOK);
  // Compared with the file-dependent list, kinds 4 and 7 are gone, while the CD, kind 6, stays on
  // offer.
  EXPECT_EQ(volumeKinds, (std::vector<int>{0, 1, 2, 3, 5, 6}));
  EXPECT_EQ(fileKinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 6}));
  EXPECT_FALSE(belowShown);
  EXPECT_EQ(caption, Text(1343));
  EXPECT_TRUE(ReadRow([](CRecFeedback& r) {
    EXPECT_TRUE(r.VolumeMode);
    EXPECT_EQ(r.AudioAbove, kBinauralTone);
    EXPECT_EQ(r.AudioBelow, 0);
    EXPECT_EQ(r.FeedbackModeAbove, 0);
  }));

  // MIDI tones stored above in this mode load as no sound.
  CSoundSelect reopened(instrument, nullptr);
  reopened.ThresholdInput = 1;
  {
    // The dialog object already exists when the row changes. The stored kind was a binaural tone
    // until now, so finding no sound afterwards shows that the row is read when the dialog opens,
    // not when it is constructed. The block closes this recordset before that happens.
    CRecFeedback row(&host->ScreenDatabase());
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false) && row.Find(u"ControlID = 7"));
    row.AudioAbove = kLiveMidi;
    row.Update();
  }
  Run(reopened, [](HWND hwnd) { Click(hwnd, IDCANCEL); });
  EXPECT_EQ(reopened.Sides[CSoundSelect::kAbove].kind, kNoFeedback);
  EXPECT_EQ(reopened.VolumeDependent, 1);
}

// MIDI tones stored above in the volume-dependent mode give the side no
// sound, yet a file kind chosen there offers the files stored with the row.
TEST_F(SoundSelectTest, TheVolumeDependentModeKeepsTheAboveSidesStoredFilesBehindMidiTones) {
  AddSound(kOwnId, [](CRecFeedback& r) {
    r.VolumeMode = true;
    r.AudioAbove = kLiveMidi;
    r.FileNameAbove1 = u"rain.wav";
  });
  CString firstGiven;
  responder.OnDialog(CSoundFileSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    // The permanent handle map leads from the window to the chooser object itself, so the test
    // sees the names handed to it before anything is selected.
    firstGiven = static_cast<CSoundFileSelect*>(CWnd::FromHandlePermanent(hwnd))->FileNames[0];
    Click(hwnd, IDCANCEL);
    return std::nullopt;
  }, 1);
  CSoundSelect dialog(instrument, nullptr);
  dialog.ThresholdInput = 1;
  // Starts at a value that is no kind, so a callback that never ran cannot pass for a result.
  int kindShown = -1;
  Run(dialog, [&](HWND hwnd) {
    // Has to be read before Choose, which replaces the kind of this side.
    kindShown = dialog.Sides[CSoundSelect::kAbove].kind;
    Choose(hwnd, CSoundSelect::kAboveKindId, kWaveFiles);
    Click(hwnd, IDCANCEL);
  });
  EXPECT_EQ(kindShown, kNoFeedback);
  EXPECT_EQ(std::u16string(firstGiven.GetString()), u"rain.wav");
}

TEST_F(SoundSelectTest, NoSoundOnEitherSideDeletesTheRow) {
  AddSound(kOwnId, [](CRecFeedback& r) { r.AudioAbove = kBinauralTone; });
  CSoundSelect dialog(instrument, nullptr);
  dialog.ThresholdInput = 1;
  // Set to 1 beforehand so that the 0 expected afterwards must have been written by the dialog.
  dialog.SoundPresent = 1;
  ASSERT_EQ(Run(dialog, [](HWND hwnd) { Choose(hwnd, CSoundSelect::kAboveKindId, kNoFeedback); }), IDOK);
  EXPECT_EQ(dialog.SoundPresent, 0);
  EXPECT_FALSE(ReadRow([](CRecFeedback&) {}));
}

TEST_F(SoundSelectTest, AFileKindWithoutItsFileIsRefusedByTheSideItIsOn) {
  // The message depends on the side and on the threshold settings: one text without a threshold,
  // and for each side one text for a single threshold and another for a dual one.
  const struct {
    int threshold;
    int dual;
    int list;
    int text;
  } cases[] = {
      {0, 0, CSoundSelect::kAboveKindId, 1347},
      {1, 0, CSoundSelect::kAboveKindId, 1333},
      {1, 1, CSoundSelect::kAboveKindId, 1429},
      {1, 0, CSoundSelect::kBelowKindId, 1334},
      {1, 1, CSoundSelect::kBelowKindId, 1430},
  };
  responder.OnDialog(CSoundFileSelect::IDD, IDCANCEL);  // the side keeps its kind and no file
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t before = Boxes().size();
    CSoundSelect dialog(instrument, nullptr);
    dialog.ThresholdInput = c.threshold;
    dialog.DualThreshold = c.dual;
    // Stored names of another kind count as none.
    dialog.Sides[CSoundSelect::kAbove].files[0] = u"song.mid";
    // IDCANCEL comes from Run's second click after the refused OK. The one additional box is what
    // tells this apart from a plain cancel.
    EXPECT_EQ(Run(dialog, [&](HWND hwnd) { Choose(hwnd, c.list, kWaveFiles); }), IDCANCEL);
    ASSERT_EQ(Boxes().size(), before + 1);
    std::u16string expected = Text(c.text);
    // This text is shown with a full stop added to the string; the other four are shown as they
    // are.
    if (c.text == 1347) expected += u".";
    EXPECT_EQ(Boxes().back(), expected);
    // Also keeps the cases independent: a row saved by one would be loaded by the next.
    EXPECT_FALSE(ReadRow([](CRecFeedback&) {}));
  }
}

TEST_F(SoundSelectTest, AScreenHoldsFifteenInstrumentsWithMidiTones) {
  // Fills the screen exactly: ids 1 to 14 become controls 101 to 114 and the fifteenth row belongs
  // to control 7.
  for (int id = 1; id <= 15; ++id) AddSound(id == 15 ? kOwnId : 100 + id, [](CRecFeedback& r) { r.AudioAbove = kLiveMidi; });
  const struct {
    int controlId;
    // Control 7 is already among the fifteen, so giving it tones on its other side adds no
    // instrument. Control 99 has no row and would be the sixteenth.
    bool refused;
  } cases[] = {{kOwnId, false}, {99, true}};
  responder.OnDialog(CToneScaleSelect::IDD, IDCANCEL);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controlId);
    // One instrument plays both parts by changing its control ID, which is what ties it to its
    // row.
    instrument->m_controlId = c.controlId;
    const size_t before = Boxes().size();
    CSoundSelect dialog(instrument, nullptr);
    dialog.ThresholdInput = 1;
    Run(dialog, [](HWND hwnd) {
      Choose(hwnd, CSoundSelect::kBelowKindId, kLiveMidi);
      Click(hwnd, IDCANCEL);
    });
    // The drive cancels without pressing OK, so the box must come from the choice itself, not from
    // saving.
    EXPECT_EQ(Boxes().size(), before + (c.refused ? 1 : 0));
    if (c.refused) EXPECT_EQ(Boxes().back(), Text(1409));
  }
  instrument->m_controlId = kOwnId;
}

// The sound files of a side come from the chooser: it opens on the kind's
// folder with the note for the side, and its choice is what OK stores. A
// change of file kind forgets the alarm of wave files and MIDI songs (MP3
// files keep it), and stored names of another kind open no selection.
TEST_F(SoundSelectTest, TheFileChooserFillsTheSideAndOkStoresItsFiles) {
  std::filesystem::create_directories(dir.path() / "Waves");
  // The files are created with rain first, yet the chooser is expected to list bell first. Its
  // second entry, index 1, is therefore rain.wav, the name the row must hold later.
  for (const char* name : {"rain.wav", "bell.wav"}) std::ofstream(dir.path() / "Waves" / name) << "RIFF";
  std::vector<std::u16string> available;
  std::u16string note;
  responder.OnDialog(CSoundFileSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    HWND list = GetDlgItem(hwnd, CSoundFileSelect::kAvailableId);
    for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
      // LB_GETTEXT takes no buffer size, so the names used in this test have to fit 64 units with
      // their terminator.
      char16_t name[64] = {};
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
      available.emplace_back(name);
    }
    note = testsupport::DialogItemText(hwnd, CSoundFileSelect::kMessageId);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Click(hwnd, CSoundFileSelect::kAddId);
    Click(hwnd, IDOK);
    return std::nullopt;
  }, 1);
  CSoundSelect dialog(instrument, nullptr);
  dialog.ThresholdInput = 1;
  ASSERT_EQ(Run(dialog, [](HWND hwnd) { Choose(hwnd, CSoundSelect::kAboveKindId, kWaveFiles); }), IDOK);
  EXPECT_EQ(available, (std::vector<std::u16string>{u"bell.wav", u"rain.wav"}));
  EXPECT_EQ(note, Text(1327));
  EXPECT_TRUE(ReadRow([](CRecFeedback& r) {
    EXPECT_EQ(r.AudioAbove, kWaveFiles);
    EXPECT_EQ(r.FileNameAbove1, u"rain.wav");
  }));

  // Both cases start from the wave row stored by the first dialog. They cancel, so that the second
  // finds it unchanged.
  const struct {
    int from, to;
    bool alarmKept;
  } changes[] = {{kWaveFiles, kMidiFiles, false}, {kWaveFiles, kSoundFiles, true}};
  for (const auto& c : changes) {
    SCOPED_TRACE(c.to);
    CSoundSelect again(instrument, nullptr);
    again.ThresholdInput = 1;
    int alarmGiven = -1;
    CString firstGiven;
    responder.OnDialog(CSoundFileSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      auto* chooser = static_cast<CSoundFileSelect*>(CWnd::FromHandlePermanent(hwnd));
      alarmGiven = chooser->AlarmMode;
      firstGiven = chooser->FileNames[0];
      Click(hwnd, IDCANCEL);
      return std::nullopt;
    }, 1);
    Run(again, [&](HWND hwnd) {
      // Set while the dialog is up, after the stored row has been loaded and before the change of
      // kind that decides whether the alarm survives.
      again.Sides[CSoundSelect::kAbove].alarmMode = 1;
      Choose(hwnd, CSoundSelect::kAboveKindId, c.to);
      Click(hwnd, IDCANCEL);
    });
    EXPECT_EQ(alarmGiven, c.alarmKept ? 1 : 0);
    EXPECT_TRUE(firstGiven.IsEmpty()) << "the stored wave files are no choice of this kind";
  }
}

// Two drives hold an audio disc: the user picks one; a pick without audio
// is told and the choice goes on, and a cancelled choice refuses the CD.
TEST_F(SoundSelectTest, TheAudioCdDriveIsPickedWhenMoreThanOneCouldServe) {
  TempDir drives;
  // A copy, taken before the sources are redirected into the temporary folder, so that the end of
  // the test can put them back.
  const DvdSystem saved = DvdSystemSources();
  DvdSystemSources().cdromInfo = (drives.path() / "cdrom-info").string();
  DvdSystemSources().blockDevices = (drives.path() / "block").string();
  DvdSystemSources().deviceFolder = "/dev";
  std::ofstream(drives.path() / "cdrom-info") << "CD-ROM information\n\ndrive name:\tsr0\tsr1\tsr9\n";
  // Stands in for reading real discs: sr0 has no audio tracks, sr1 and sr9 have twelve each. Two
  // possible drives force the question, and the chooser still lists all three.
  SetAudioTrackCounter([](const std::string& device) { return device == "/dev/sr0" ? 0 : 12; });
  std::vector<std::u16string> listed;
  responder.OnDialog(CAudioCdDriveSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    HWND list = GetDlgItem(hwnd, CAudioCdDriveSelect::kDriveListId);
    for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
      char16_t name[64] = {};
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
      listed.emplace_back(name);
    }
    // The first OK, on sr0, brings up the box with text 777 and leaves the chooser open; the
    // second, on sr1, ends it. This is why one additional box and /dev/sr1 are expected.
    for (int pick : {0, 1}) {  // no audio disc in sr0
      SendMessage(list, LB_SETCURSEL, pick, 0);
      Click(hwnd, IDOK);
    }
    return std::nullopt;
  }, 1);
  size_t before = Boxes().size();
  CSoundSelect picked(instrument, nullptr);
  picked.ThresholdInput = 1;
  EXPECT_EQ(Run(picked, [](HWND hwnd) { Choose(hwnd, CSoundSelect::kAboveKindId, kAudioCd); }), IDOK);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"/dev/sr0", u"/dev/sr1", u"/dev/sr9"}));
  EXPECT_EQ(std::u16string(AudioCDDrive.GetString()), u"/dev/sr1");
  ASSERT_EQ(Boxes().size(), before + 1);
  EXPECT_EQ(Boxes().back(), Text(777));

  // Picking the CD can leave it marked as in use, which would affect what the next dialog offers.
  AudioCdInUse = false;
  responder.OnDialog(CAudioCdDriveSelect::IDD, IDCANCEL);
  before = Boxes().size();
  CSoundSelect cancelled(instrument, nullptr);
  cancelled.ThresholdInput = 1;
  EXPECT_EQ(Run(cancelled, [](HWND hwnd) { Choose(hwnd, CSoundSelect::kBelowKindId, kAudioCd); }), IDCANCEL);
  ASSERT_GT(Boxes().size(), before);
  EXPECT_EQ(Boxes().back(), Text(1431));
  // The track counter and the drive sources are global, and this fixture's TearDown does not reset
  // them itself, so they are put back here for the tests that follow.
  SetAudioTrackCounter(nullptr);
  DvdSystemSources() = saved;
  AudioCdInUse = false;
}

}  // namespace
