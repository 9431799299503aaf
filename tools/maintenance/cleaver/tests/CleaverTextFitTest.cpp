// Cleaver's progress dialog shows its texts whole, opened before its run
// starts, with the language library's texts.
#include <unistd.h>

#include "../CCleaverDlg.h"
#include "DialogTextFit.h"
#include "UpgradeIcon.h"
#include "UpgradeTestSupport.h"
#include "datafiles/LanguageTexts.h"

namespace {

class CleaverTextFit : public upgradetest::DataRootTest {};

// Create runs OnInitDialog, which sets the texts and starts the timer; the sorting itself waits
// for the timer message.
TEST_F(CleaverTextFit, EveryTextShowsWhole) {
  ::chdir(AURELON_PROGRAM_DIR);
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  CCleaverDlg::RegisterTemplate();
  // The empty command line leaves m_bHidden false, so OnInitDialog does not hide the window.
  CCleaverDlg dialog{CString()};
  ASSERT_TRUE(dialog.Create(CCleaverDlg::IDD));
  const std::string clipped = textfit::ClippedTexts(dialog.m_hWnd, "Cleaver");
  // The result is kept as a string, so the window can go before the check.
  dialog.DestroyWindow();
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

TEST_F(CleaverTextFit, TheWindowShowsTheProgramsIcon) {
  ::chdir(AURELON_PROGRAM_DIR);
  // Loaded first because OnInitDialog takes its texts from this library.
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  CCleaverDlg::RegisterTemplate();
  CCleaverDlg dialog{CString()};
  ASSERT_TRUE(dialog.Create(CCleaverDlg::IDD));
  EXPECT_TRUE(upgradetest::ShowsUpgradeIcon(dialog.m_hWnd));
  dialog.DestroyWindow();
}

}  // namespace
