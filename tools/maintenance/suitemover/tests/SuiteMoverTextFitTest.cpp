// SuiteMover's progress dialog shows its texts whole, and the programs'
// icon.
#include "../../../upgrade/tests/UpgradeIcon.h"
#include "../../../upgrade/tests/UpgradeTestSupport.h"
#include "../../../upgrade/tests/UpgradeTextFit.h"
#include "../CSuiteMoverDlg.h"

namespace {

class SuiteMoverTextFit : public upgradetest::DataRootTest {};

TEST_F(SuiteMoverTextFit, EveryTextShowsWhole) {
  // The dialog gets no window here; the helper is handed the bare object with the table of values
  // and the program's name.
  CSuiteMoverDlg dialog{CString()};
  EXPECT_EQ(upgradetest::ClippedUpgradeTexts(dialog, CSuiteMoverDlg::kValues, "SuiteMover"), "")
      << "texts that do not fit their controls";
}

TEST_F(SuiteMoverTextFit, TheWindowShowsTheProgramsIcon) {
  // The language library is named without a folder, so the working folder is set first.
  ASSERT_EQ(::chdir(AURELON_PROGRAM_DIR), 0);
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  RegisterUpgradeDialogTemplate(CSuiteMoverDlg::kValues);
  CSuiteMoverDlg dialog{CString()};
  // Create, unlike DoModal, returns while the window is still up, so its icon can be looked at
  // before DestroyWindow.
  ASSERT_TRUE(dialog.Create(CUpgradeDlg::IDD));
  EXPECT_TRUE(upgradetest::ShowsUpgradeIcon(dialog.m_hWnd));
  dialog.DestroyWindow();
}

}  // namespace
