// The sound manager: the instruments with sound rows, deleting a sound and
// the program's sound switch.
#include "instruments/CSoundManager.h"

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "SoundDialogSupport.h"

namespace {


class SoundManagerTest : public ScreenFileTest {};

TEST_F(SoundManagerTest, ListsInstrumentsWithSoundDeletesTheirRowsAndSwitchesTheProgramSound) {
  for (int id : {1, 2, 3}) {
    AddControl(id, 2);
    AddRow<CRecFeedback>(screenPath, [id](CRecFeedback& r) {
      r.ControlID = id;
      r.AudioAbove = kWaveFiles;
      r.FileNameAbove1 = u"a.wav";
    });
  }
  CTestHost& screen = OpenScreen();
  CTestInstrument first(&screen, 1);
  CTestInstrument second(&screen, 2);  // instrument 3 is not on the screen
  first.m_name = u"Relax";
  ASSERT_TRUE(screen.LoadFeedbackRecords());
  TheProgramFeedback().soundOn = true;
  CSoundManager dialog(&screen, nullptr);
  std::vector<int> listed;
  responder.OnDialog(CSoundManager::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    for (int item = 0; item < dialog.List.GetItemCount(); ++item)
      listed.push_back(static_cast<int>(dialog.List.GetItemData(item)));
    EXPECT_EQ(dialog.List.GetItemText(0, 1), CString(u"Relax"));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, CSoundManager::kDeleteId)));
    RenderProbe probe(hwnd, "sound_manager");
    dialog.List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ::SendDlgItemMessage(hwnd, CSoundManager::kDeleteId, BM_CLICK, 0, 0);
    ::SendDlgItemMessage(hwnd, CSoundManager::kSoundOnId, BM_CLICK, 0, 0);
    EXPECT_EQ(sound_dialogs::DialogItemText(hwnd, CSoundManager::kSoundOnId), sound_dialogs::Text(6011));
    ::SendDlgItemMessage(hwnd, IDOK, BM_CLICK, 0, 0);
    return std::nullopt;
  });
  dialog.DoModal();
  EXPECT_EQ(listed, (std::vector<int>{1, 2}));
  EXPECT_FALSE(TheProgramFeedback().soundOn);
  EXPECT_EQ(second.m_feedback.sides[0].kind, kNoFeedback);  // its sound is gone
  EXPECT_EQ(first.m_feedback.sides[0].kind, kWaveFiles);
  CRecFeedback rows(&screen.ScreenDatabase());
  rows.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(rows.GetRecordCount(), 2);
  TheProgramFeedback().soundOn = true;
}

}  // namespace
