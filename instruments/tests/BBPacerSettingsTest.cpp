// The binaural-beat pacer's two settings dialogs on a loaded pacer: their
// bounds, the phase spins and the preview chart, the three preview
// buttons, and what the settings command writes into the pacer and its
// row.
#include <gtest/gtest.h>

#include <functional>

#include "DialogDriving.h"
#include "ScopedEnvironment.h"
#include "ScreenFiles.h"
#include "datafiles/MessageBoxes.h"
#include "instruments/CBBPacerInstrument.h"
#include "instruments/CBBPacerSettings.h"
#include "instruments/CBBPacerSettingsCh.h"
#include "instruments/InstrumentRows.h"
#include "sound/Fmod.h"

namespace {

using testsupport::Click;
using testsupport::DialogItemText;
using testsupport::SetItem;

// Fixture in which Load writes a screen file with one pacer and loads it, and Drive or RunDialog
// opens a settings dialog while a callback types, clicks and spins in it. A refused OK leaves the
// dialog open, so Drive cancels it; IDCANCEL together with a text in boxes is therefore how a test
// recognises a refusal.
class BBPacerSettings : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    // SDL's dummy driver gives the preview an output without a sound device. It has to be chosen
    // before the sound system opens, so it is set ahead of Load.
    env.Set("SDL_AUDIODRIVER", "dummy");
  }
  CBBPacerInstrument* Load(bool channel = false) {
    if (channel) AddPhysical(1, u"EEG");
    AddControl(1, CBBPacerInstrument::kType, 0, 0, 300, 200);
    // Phases are separated by '|' and hold start beat, end beat and seconds: 2 to 10 in 300 s, 10
    // held for 600 s, 10 to 4 in 300 s, 20 minutes in all. The "a" in the first phase's fourth
    // field shows later whether the text was rewritten or left as it was.
    AddRow<CRecBBPacer>(screenPath, [&](CRecBBPacer& r) {
      r.ControlID = 1;
      r.ChannelConnection = channel;
      r.ChannelNumber = channel ? 1 : 0;
      r.ChannelDescription = u"EEG";
      r.AllPhasesData = u"2.0;10.0;300;a;|10.0;10.0;600;;|10.0;4.0;300;;";
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    return static_cast<CBBPacerInstrument*>(screen.FindInstrument(CBBPacerInstrument::kType, -1, true));
  }
  // Runs `run` (which opens dialog `id`) with `drive` working the dialog; a
  // driver that leaves it open gets it cancelled.
  void Drive(UINT id, const std::function<void()>& run, const std::function<void(HWND)>& drive) {
    win32::ScriptedResponder answers;
    answers.OnMessageBox(u"", IDOK);
    // An accepted OK has already ended the modal loop, so ContinueModal is false and no cancel
    // follows. The empty answer leaves the result to the dialog's own ending, which is what
    // DoModal returns.
    answers.OnDialog(id, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      CWnd* dialog = CWnd::FromHandlePermanent(hwnd);
      if (dialog && dialog->ContinueModal()) Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    run();
    // Emptied on each run, so a loop over cases compares only the messages of its own dialog.
    boxes.clear();
    for (const win32::ModalRequest& request : answers.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  }
  INT_PTR RunDialog(CDialog& dialog, UINT id, const std::function<void(HWND)>& drive) {
    INT_PTR result = 0;
    Drive(id, [&] { result = dialog.DoModal(); }, drive);
    return result;
  }
  // Sends the notification an up-down control gives its parent before it moves. The control itself
  // is not clicked, so a changed minute text comes from the dialog's handler.
  static void Spin(HWND dialog, int spin, int delta) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = GetDlgItem(dialog, spin);
    change.hdr.idFrom = static_cast<UINT_PTR>(spin);
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = static_cast<int>(SendDlgItemMessage(dialog, spin, UDM_GETPOS, 0, 0));
    change.iDelta = delta;
    SendMessage(dialog, WM_NOTIFY, static_cast<WPARAM>(spin), reinterpret_cast<LPARAM>(&change));
  }
  static std::u16string Bounds(int text, long long low, long long high) {
    return FormatMessageText(LoadLangString(text), {low, high}).GetString();
  }

  ScopedEnvironment env;
  // Message box texts of the latest Drive, in the order they were requested.
  std::vector<std::u16string> boxes;
};

TEST_F(BBPacerSettings, TheChannelDialogHoldsItsValuesInBounds) {
  CBBPacerInstrument* p = Load(true);
  ASSERT_NE(p, nullptr);
  const std::u16string sync = (LoadLangString(6118) + u" 0 y 600.").GetString();
  struct Case {
    int edit;
    const char16_t* value;
    std::u16string refusal;  // empty: accepted
  } cases[] = {
      {CBBPacerSettingsCh::kSyncId, u"600", u""},
      {CBBPacerSettingsCh::kSyncId, u"601", sync},
      {CBBPacerSettingsCh::kSyncId, u"0", sync},
      {CBBPacerSettingsCh::kBaseId, u"99.9", Bounds(1290, 100, 1000)},
      {CBBPacerSettingsCh::kBaseId, u"1000", u""},
      {CBBPacerSettingsCh::kTargetId, u"45.1", Bounds(1291, 0, 45)},
      {CBBPacerSettingsCh::kSpeedId, u"45.5", (LoadLangString(6118) + u" 0 y 45.").GetString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.value).size() * 1000 + c.edit);
    // A new dialog for each case starts from the pacer's values, so a refused entry cannot spoil
    // the next case.
    CBBPacerSettingsCh dialog(p, true);
    const INT_PTR result = RunDialog(dialog, CBBPacerSettingsCh::IDD, [&](HWND hwnd) {
      SetItem(hwnd, c.edit, c.value);
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, c.refusal.empty() ? IDOK : IDCANCEL);
    EXPECT_EQ(boxes, c.refusal.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.refusal});
  }
}

TEST_F(BBPacerSettings, ThePhaseSpinsStayWithinOneToFortyFiveMinutes) {
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  CBBPacerSettings dialog(p);
  // The constructor already turns the phases' seconds into minutes: 300, 600 and 300 become 5, 10
  // and 5.
  EXPECT_EQ(dialog.PhaseMinutes, (std::array<std::int32_t, 3>{5, 10, 5}));
  RunDialog(dialog, CBBPacerSettings::IDD, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CBBPacerSettings::kTotalId), u"20");
    // Fifty steps up from 5 would give 55; the value stops at 45 after forty. Below, twelve steps
    // down from 10 stop at 1 after nine. With the untouched third phase the total is 45 + 1 + 5 =
    // 51.
    for (int i = 0; i < 50; ++i) Spin(hwnd, CBBPacerSettings::kPhase1SpinId, 1);
    EXPECT_EQ(DialogItemText(hwnd, CBBPacerSettings::kPhase1MinutesId), u"45");
    for (int i = 0; i < 12; ++i) Spin(hwnd, CBBPacerSettings::kPhase2SpinId, -1);
    EXPECT_EQ(DialogItemText(hwnd, CBBPacerSettings::kPhase2MinutesId), u"1");
    EXPECT_EQ(DialogItemText(hwnd, CBBPacerSettings::kTotalId), u"51");
    // The preview's phase marks at the ends of phases 1 and 2.
    const charts::ChartData& data = dialog.Chart.GetChart()->Data(1);
    // The chart's X runs in percent of the total, so phase 1 ends at 45 of 51 minutes, about 88.2,
    // and phase 2 at 46 of 51, about 90.2. The beat curve's last point stays at 100.
    EXPECT_DOUBLE_EQ(data.X(3, 1), 45 * 100.0 / 51);
    EXPECT_DOUBLE_EQ(data.X(3, 2), 46 * 100.0 / 51);
    EXPECT_DOUBLE_EQ(data.X(1, 4), 100.0);
  });
}

// All cases share one pacer, so their order matters: the fade stays at the loaded 30 through two
// refusals, becomes 299 with the first accepted one and is expected to stay there.
TEST_F(BBPacerSettings, ThePhaseDialogRefusesBeatsAndFadesOutOfBounds) {
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  const std::u16string fade = LoadLangString(6117).GetString();
  struct Case {
    bool fade;
    int edit;
    const char16_t* value;
    std::u16string refusal;
    int fadeSeconds;  // the pacer's fade afterwards
  } cases[] = {
      {true, CBBPacerSettings::kFadeSecondsId, u"300", fade, 30},
      {true, CBBPacerSettings::kFadeSecondsId, u"0", fade, 30},
      {true, CBBPacerSettings::kFadeSecondsId, u"299", u"", 299},
      // Unchecked, the seconds are not read: the earlier value is written back.
      {false, CBBPacerSettings::kFadeSecondsId, u"300", u"", 299},
      {false, CBBPacerSettings::kStartId, u"0", Bounds(1291, 0, 45), 299},
      {false, CBBPacerSettings::kEndId, u"45", u"", 299},
      {false, CBBPacerSettings::kBaseId, u"99.9", Bounds(1290, 100, 1000), 299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.value).size() * 1000 + c.edit);
    CBBPacerSettings dialog(p);
    const INT_PTR result = RunDialog(dialog, CBBPacerSettings::IDD, [&](HWND hwnd) {
      // The box decides whether the seconds are read at all, so it is set in every case: 300 is
      // refused when checked and passes when unchecked.
      CheckDlgButton(hwnd, CBBPacerSettings::kLowerVolumeId, c.fade ? BST_CHECKED : BST_UNCHECKED);
      SetItem(hwnd, c.edit, c.value);
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, c.refusal.empty() ? IDOK : IDCANCEL);
    EXPECT_EQ(boxes, c.refusal.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.refusal});
    // Checked after refusals too, which shows that a cancelled dialog leaves the fade alone.
    EXPECT_EQ(p->LowerVolumeDuration, c.fadeSeconds);
  }
}

TEST_F(BBPacerSettings, ThePreviewButtonsSwitchBeatsAndStop) {
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  CBBPacerSettings dialog(p);
  RunDialog(dialog, CBBPacerSettings::IDD, [&](HWND hwnd) {
    Click(hwnd, CBBPacerSettings::kPlay1Id);
    // A failed ASSERT leaves only this lambda; Drive then still cancels the dialog.
    ASSERT_NE(dialog.Preview.BeatOscillator, nullptr);
    float rate = 0;
    dialog.Preview.BeatOscillator->getParameter(FMOD_DSP_OSCILLATOR_RATE, &rate, nullptr, 0);
    // The oscillator runs at base plus beat: 300 + 2 for the first phase's start, and 300 + 10
    // once the second button is pressed. That second click switches the running preview instead of
    // stopping it.
    EXPECT_FLOAT_EQ(rate, 302.0f);
    Click(hwnd, CBBPacerSettings::kPlay2Id);
    dialog.Preview.BeatOscillator->getParameter(FMOD_DSP_OSCILLATOR_RATE, &rate, nullptr, 0);
    EXPECT_FLOAT_EQ(rate, 310.0f);
    // The playing button carries text 1367 and the others 1366, so switching must also reset the
    // button that played before.
    EXPECT_EQ(DialogItemText(hwnd, CBBPacerSettings::kPlay2Id), LoadLangString(1367).GetString());
    EXPECT_EQ(DialogItemText(hwnd, CBBPacerSettings::kPlay1Id), LoadLangString(1366).GetString());
    Click(hwnd, CBBPacerSettings::kPlay2Id);
    EXPECT_FALSE(dialog.Preview.Playing());
    for (int button : {CBBPacerSettings::kPlay1Id, CBBPacerSettings::kPlay2Id, CBBPacerSettings::kPlay3Id})
      EXPECT_EQ(DialogItemText(hwnd, button), LoadLangString(1366).GetString());
  });
}

TEST_F(BBPacerSettings, TheCommandRewritesThreePhasesAndStoresThem) {
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  // The command builds its own dialog, so Drive is used directly and the outcome is read from the
  // pacer and its row.
  Drive(CBBPacerSettings::IDD, [&] { p->SendMessage(WM_COMMAND, CBBPacerInstrument::kSettings, 0); }, [](HWND hwnd) {
    SetItem(hwnd, CBBPacerSettings::kStartId, u"3");
    SetItem(hwnd, CBBPacerSettings::kTargetId, u"7.26");
    SetItem(hwnd, CBBPacerSettings::kEndId, u"5");
    Spin(hwnd, CBBPacerSettings::kPhase3SpinId, 1);
    Click(hwnd, IDOK);
  });
  // The target 7.26 is stored with one decimal as 7.3 and joins all three phases. One spin makes
  // the last phase 6 minutes, 360 s, so the total is 300 + 600 + 360 = 1260. The "a" of the first
  // phase is gone because the text is built anew.
  EXPECT_EQ(bbeat::PhasesText(p->Phases), CString(u"3.0;7.3;300;;|7.3;7.3;600;;|7.3;5.0;360;;"));
  EXPECT_EQ(p->TotalDuration, 1260);
  EXPECT_DOUBLE_EQ(p->CurrentBeat, 3.0);
  CRecBBPacer row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(CString(row.AllPhasesData), CString(u"3.0;7.3;300;;|7.3;7.3;600;;|7.3;5.0;360;;"));
}

// The channel dialog has no phases to give; the programme the row holds
// stays for a pacer the designer disconnects later.
TEST_F(BBPacerSettings, SavingAChannelPacerKeepsItsStoredPhases) {
  CBBPacerInstrument* p = Load(true);
  ASSERT_NE(p, nullptr);
  // The same command opens the channel dialog here, because the loaded pacer is connected to a
  // channel.
  Drive(CBBPacerSettingsCh::IDD, [&] { p->SendMessage(WM_COMMAND, CBBPacerInstrument::kSettings, 0); }, [](HWND hwnd) {
    SetItem(hwnd, CBBPacerSettingsCh::kTargetId, u"12");
    SetItem(hwnd, CBBPacerSettingsCh::kSyncId, u"20");
    Click(hwnd, IDOK);
  });
  EXPECT_DOUBLE_EQ(p->TargetFreq, 12.0);
  EXPECT_EQ(p->SyncPeriod, 20);
  EXPECT_EQ(p->PhaseCount, 3);  // the phases in memory stay
  CRecBBPacer row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  // The text is exactly what Load wrote, with the "a" that a rewrite would drop.
  EXPECT_EQ(CString(row.AllPhasesData), CString(u"2.0;10.0;300;a;|10.0;10.0;600;;|10.0;4.0;300;;"));
  EXPECT_DOUBLE_EQ(row.TargetFreq, 12.0);
  EXPECT_EQ(row.SyncPeriod, 20);
}

}  // namespace
