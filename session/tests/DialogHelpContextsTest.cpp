// F1 in the program's dialogs: each dialog that has a help topic of its own
// opens the help file at that topic when F1 is pressed on one of its
// windows. One row per dialog, so that a dialog which loses its answer (or
// answers with another dialog's topic) is caught.
#include <gtest/gtest.h>

#include "EveryDialogRows.h"
#include "HelpKeys.h"
#include "datafiles/ProgramTexts.h"

namespace dialoghelpcontexts {

using everydialog::DialogRow;
using everydialog::kDialogs;
using testsupport::HelpRequests;
using testsupport::PressF1;

class DialogHelpContexts : public everydialog::DialogFixture {};

TEST_P(DialogHelpContexts, F1OpensTheDialogsTopic) {
  const DialogRow& row = GetParam();
  std::unique_ptr<CDialog> dialog = row.make(*frame, *instrument, set);
  HelpRequests help;
  // Opened as a modeless window: a dialog whose start needs more than the
  // fixture gives (and ends itself) still has its window to ask help of.
  ASSERT_TRUE(dialog->Create(row.templateId, frame)) << "the dialog did not open";
  dialog->ShowWindow(SW_SHOW);
  HWND first = ::GetNextDlgTabItem(dialog->m_hWnd, nullptr, FALSE);
  ::SetFocus(first ? first : dialog->m_hWnd);
  PressF1(dialog->m_hWnd, dialog->m_hWnd, [&help] { return !help.seen.empty(); });
  dialog->DestroyWindow();
  ASSERT_EQ(help.seen.size(), 1u) << "F1 opened no help";
  EXPECT_EQ(help.seen[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, row.context);
  EXPECT_EQ(help.seen[0].file, std::u16string(g_strHelpFilePath.GetString()));
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogHelpContexts, ::testing::ValuesIn(kDialogs), everydialog::RowName);

}  // namespace dialoghelpcontexts
