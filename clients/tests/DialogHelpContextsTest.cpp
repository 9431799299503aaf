// F1 in the client and session database's dialogs: each dialog with a help
// topic of its own opens the help file at that topic when F1 is pressed on
// one of its windows. One row per dialog, so that a dialog which loses its
// answer (or answers with another dialog's topic) is caught.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "BrowserTest.h"
#include "HelpKeys.h"
#include "clients/CCompactFlash.h"
#include "clients/CCompactFlashRebuild.h"
#include "clients/CInactivitySetting.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/ProgramTexts.h"

namespace clienthelpcontexts {

using testsupport::HelpRequests;
using testsupport::PressF1;

struct ClientDialogRow {
  const char* name;
  std::function<std::unique_ptr<CDialog>()> make;
  UINT templateId;
  DWORD context;
};

template <class Dialog>
ClientDialogRow Unowned(const char* name, DWORD context) {
  return {name, [] { return std::make_unique<Dialog>(nullptr); }, Dialog::IDD, context};
}

const ClientDialogRow kClientDialogs[] = {
    Unowned<CMainDatabaseDlg>("ClientAndSessionBrowser", 4),
    Unowned<CInactivitySetting>("InactivityPeriod", 5),
    Unowned<CCompactFlash>("RecorderCard", 21),
    Unowned<CCompactFlashRebuild>("RecorderCardPreparation", 60),
};

void PrintTo(const ClientDialogRow& row, std::ostream* out) { *out << row.name; }

// The browser's fixture: its lists read the client database it makes.
class DialogHelpContexts : public browsertest::BrowserTest,
                           public ::testing::WithParamInterface<ClientDialogRow> {
 protected:
  void SetUp() override {
    browsertest::BrowserTest::SetUp();
    WriteSettings(0, 0);
    ASSERT_TRUE(Program().m_dbClients.IsOpen() || Program().m_dbClients.Open(clients));
  }
};

TEST_P(DialogHelpContexts, F1OpensTheDialogsTopic) {
  const ClientDialogRow& row = GetParam();
  std::unique_ptr<CDialog> dialog = row.make();
  HelpRequests help;
  // Opened as a modeless window, so that F1 reaches it as a user's key.
  ASSERT_TRUE(dialog->Create(row.templateId, nullptr)) << "the dialog did not open";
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

INSTANTIATE_TEST_SUITE_P(EveryClientDialog, DialogHelpContexts, ::testing::ValuesIn(kClientDialogs),
                         [](const ::testing::TestParamInfo<ClientDialogRow>& info) { return info.param.name; });

}  // namespace clienthelpcontexts
