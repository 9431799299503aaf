// The sound manager: the instruments with sound rows, highlighting one on
// the screen's clock, deleting sounds after the question, select all, and
// the program's sound switch.
#include "instruments/CSoundManager.h"

#include <algorithm>
#include <chrono>

#include "DialogDriving.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "SoundDialogSupport.h"
#include "SteppedClock.h"
#include "instruments/CSoundSelect.h"
#include "win32/Input.h"

namespace {

using sound_dialogs::Click;
using sound_dialogs::Text;

using testsupport::Enabled;

class SoundManagerTest : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    AudioCdInUse = false;
    TheProgramFeedback().soundOn = true;
  }
  void TearDown() override {
    AudioCdInUse = false;
    TheProgramFeedback().soundOn = true;
    ScreenFileTest::TearDown();
  }
  // A control of the screen file with a sound row of these kinds.
  void AddSounding(int id, int above = kWaveFiles, int below = kNoFeedback) {
    AddControl(id, 2);
    AddRow<CRecFeedback>(screenPath, [&](CRecFeedback& r) {
      r.ControlID = id;
      r.AudioAbove = above;
      r.AudioBelow = below;
      if (above == kWaveFiles) r.FileNameAbove1 = u"a.wav";
    });
  }
  // Runs the manager with `drive` working it, then closes it.
  void Run(CSoundManager& dialog, const std::function<void(HWND)>& drive) {
    responder.OnDialog(CSoundManager::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      if (dialog.ContinueModal()) Click(hwnd, IDOK);
      return std::nullopt;
    }, 1);
    dialog.DoModal();
  }
  long SoundRows() {
    CRecFeedback rows(&host->ScreenDatabase());
    rows.OpenTable(CADORecordset::openTable, true);
    return rows.GetRecordCount();
  }
  // Runs one case of a table on a fresh screen; the case's instruments
  // must be gone before the screen is.
  void OnFreshScreen(const std::function<void()>& body) {
    body();
    TearDown();
    host = nullptr;
    SetUp();
  }
  std::vector<win32::ModalRequest> Boxes() const {
    std::vector<win32::ModalRequest> boxes;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request);
    return boxes;
  }
};

TEST_F(SoundManagerTest, ListsInstrumentsWithSoundDeletesTheirRowsAndSwitchesTheProgramSound) {
  for (int id : {1, 2, 3}) AddSounding(id);
  CTestHost& screen = OpenScreen();
  CTestInstrument first(&screen, 1);
  CTestInstrument second(&screen, 2);  // instrument 3 is not on the screen
  first.m_name = u"Relax";
  second.m_audioFeedback = TRUE;
  ASSERT_TRUE(screen.LoadFeedbackRecords());
  responder.OnMessageBox(u"", IDYES);
  CSoundManager dialog(&screen, nullptr);
  std::vector<int> listed;
  Run(dialog, [&](HWND hwnd) {
    for (int item = 0; item < dialog.List.GetItemCount(); ++item)
      listed.push_back(static_cast<int>(dialog.List.GetItemData(item)));
    EXPECT_EQ(dialog.List.GetItemText(0, 1), CString(u"Relax"));
    EXPECT_FALSE(Enabled(hwnd, CSoundManager::kDeleteId));
    RenderProbe probe(hwnd, "sound_manager");
    dialog.List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Click(hwnd, CSoundManager::kDeleteId);
    // The switch changes the program's flag only: the row left stays.
    Click(hwnd, CSoundManager::kSoundOnId);
    EXPECT_EQ(sound_dialogs::DialogItemText(hwnd, CSoundManager::kSoundOnId), Text(6011));
    EXPECT_EQ(dialog.List.GetItemCount(), 1);
  });
  EXPECT_EQ(listed, (std::vector<int>{1, 2}));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, Text(6009));
  EXPECT_EQ(Boxes()[0].type & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK), UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
  EXPECT_FALSE(TheProgramFeedback().soundOn);
  EXPECT_EQ(second.m_feedback.sides[0].kind, kNoFeedback);  // its sound is gone
  EXPECT_FALSE(second.m_audioFeedback);
  EXPECT_TRUE(second.m_bModified);
  EXPECT_FALSE(first.m_bModified);
  EXPECT_EQ(first.m_feedback.sides[0].kind, kWaveFiles);
  EXPECT_EQ(SoundRows(), 2);
}

TEST_F(SoundManagerTest, ButtonsFollowTheListAndItsSelection) {
  struct Case {
    int rows;
    bool selectAll;
    bool edit, highlight, del, selectAllEnabled;
  };
  // No rows: all four disabled; select all with one item keeps edit and
  // highlight; with two it leaves only delete.
  for (const Case& c : {Case{0, false, false, false, false, false}, Case{1, false, false, false, false, true},
                        Case{1, true, true, true, true, true}, Case{2, true, false, false, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, select all " << c.selectAll);
    OnFreshScreen([&] {
    for (int id = 1; id <= c.rows; ++id) AddSounding(id);
    CTestHost& screen = OpenScreen();
    std::vector<std::unique_ptr<CTestInstrument>> instruments;
    for (int id = 1; id <= c.rows; ++id) instruments.push_back(std::make_unique<CTestInstrument>(&screen, id));
    CSoundManager dialog(&screen, nullptr);
    Run(dialog, [&](HWND hwnd) {
      if (c.selectAll) Click(hwnd, CSoundManager::kSelectAllId);
      EXPECT_EQ(Enabled(hwnd, CSoundManager::kEditId), c.edit);
      EXPECT_EQ(Enabled(hwnd, CSoundManager::kHighlightId), c.highlight);
      EXPECT_EQ(Enabled(hwnd, CSoundManager::kDeleteId), c.del);
      EXPECT_EQ(Enabled(hwnd, CSoundManager::kSelectAllId), c.selectAllEnabled);
    });
    });
  }
}

// Highlight blinks the instrument on the dialog's timer: the thread is not
// held, so a timer of the screen's window keeps firing between the steps.
int g_screenTicks = 0;
void CountScreenTick(HWND, UINT, UINT_PTR, DWORD) { ++g_screenTicks; }

TEST_F(SoundManagerTest, HighlightBlinksOnTheClockWhileOtherTimersFire) {
  testsupport::SteppedClock clock;
  AddSounding(1);
  CTestHost& screen = OpenScreen();
  CTestInstrument instrument(&screen, 1);
  g_screenTicks = 0;
  ::SetTimer(screen.m_hWnd, 77, 50, &CountScreenTick);
  CSoundManager dialog(&screen, nullptr);
  std::string shown;  // 'S' selected, '-' not, every 50 ms
  Run(dialog, [&](HWND hwnd) {
    dialog.List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(hwnd, CSoundManager::kHighlightId);
    for (int half = 0; half < 16; ++half) {
      shown += TheReviewState().currentInstrument == &instrument ? 'S' : '-';
      clock.Advance(std::chrono::milliseconds(50));
      win32::test::PumpMessages();
    }
  });
  ::KillTimer(screen.m_hWnd, 77);
  EXPECT_EQ(shown, "SS--SS--SS--SSSS");
  EXPECT_GE(g_screenTicks, 14);
}

TEST_F(SoundManagerTest, DeleteAsksFirstAndReleasesTheAudioCd) {
  struct Case {
    INT_PTR answer;
    int above, below;
    long rowsLeft;
    bool cdOffered;
  };
  for (const Case& c : {Case{IDNO, kAudioCd, kNoFeedback, 2, false}, Case{IDYES, kNoFeedback, kAudioCd, 1, true},
                        Case{IDYES, kWaveFiles, kNoFeedback, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", kinds " << c.above << "/" << c.below);
    OnFreshScreen([&] {
    AddSounding(1, c.above, c.below);
    AddSounding(2);
    CTestHost& screen = OpenScreen();
    CTestInstrument playing(&screen, 1);
    CTestInstrument other(&screen, 2, 4);
    other.m_thresholdType = 1;
    AudioCdInUse = true;  // the first instrument's CD, or another screen's
    responder.OnMessageBox(Text(6009), c.answer, 1);
    CSoundManager dialog(&screen, nullptr);
    Run(dialog, [&](HWND hwnd) {
      dialog.List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      Click(hwnd, CSoundManager::kDeleteId);
      EXPECT_EQ(dialog.List.GetItemCount(), int(c.rowsLeft));
    });
    EXPECT_EQ(SoundRows(), c.rowsLeft);
    EXPECT_EQ(playing.m_bModified, c.answer == IDYES);
    // The other instrument's sound dialog offers the CD once it is free.
    CSoundSelect select(&other, nullptr);
    select.ThresholdInput = 1;
    std::vector<int> kinds;
    responder.OnDialog(CSoundSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      kinds = select.ListedKinds(CSoundSelect::kAbove);
      Click(hwnd, IDCANCEL);
      return std::nullopt;
    }, 1);
    select.DoModal();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kAudioCd) == 1, c.cdOffered);
    });
  }
}

}  // namespace
