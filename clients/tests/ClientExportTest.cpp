// Export Client(s): the chosen clients carried into a folder with
// "Clients.dat" and their client folders.
#include <gtest/gtest.h>

#include "BrowserTest.h"
#include "db/ScriptRecords.h"
#include "win32/Utf.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

class ClientExport : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("Alba")}, {_T("Bea"), _T("Bravo")}});
    AddSessions({{1, 1, _T("walk.prt")}, {1, 3, _T("walk.prt")}, {2, 1, _T("walk.prt")}});
    sessiontest::WriteFile(SessionFolder(1, 3) / "Session.dat", "recorded");
    target = Root() / "export";
    fs::create_directories(target);
  }

  void ExportRows(std::initializer_list<int> rows) {
    RunBrowser([rows](Dlg&, HWND hwnd) {
      SelectRows(hwnd, Dlg::kClientList, rows);
      Click(hwnd, Dlg::kExportClients);
    }, IDYES);
  }

  int ExportedRows(const TCHAR* sql) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(target / "Clients.dat")));
    CADORecordset rows(&database);
    rows.Open(CADORecordset::openQuery, sql, true);
    return int(rows.GetRecordCount());
  }

  // An older "Clients.dat" in the target folder that lacks its Clients table.
  void WriteExportFileWithoutClients() {
    CADODatabase database;
    ASSERT_TRUE(database.Open(reviewtest::CopyTemplate("ClSn.emp", target / "Clients.dat")));
    ASSERT_TRUE(database.Execute(_T("DROP TABLE Clients")));
  }

  fs::path target;
};

TEST_F(ClientExport, ClientsGoWithTheirRowsAndFoldersAndAgainOnlyAfterYes) {
  folderChoices = {target};
  AnswerExport(false);
  ExportRows({0, 1});
  // The folder as a Linux user names it.
  EXPECT_EQ(boxes.back(), std::u16string(LoadLangString(980)) + win32::FromUtf8(target.string()));
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Clients")), 2);
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Sessions WHERE ClientID = 1 AND SessionID = 3")), 1);
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Sessions")), 3);
  EXPECT_EQ(sessiontest::ReadFile(target / "1" / "Sess0003" / "Session.dat"), "recorded");
  EXPECT_FALSE(fs::exists(target / "1" / "Sess0003" / "Dependences"));
  EXPECT_EQ(CountRows(_T("SELECT * FROM Settings WHERE ExportClientPath <> ''")), 1);

  // The same client again: replaced as a whole after Yes to 955.
  sessiontest::WriteFile(target / "1" / "stale.txt", "old");
  folderChoices = {target};
  AnswerExport(false);
  ExportRows({0});
  CString question;
  question.Format(LoadLangString(955), _T("1"));
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::u16string(question)), boxes.end());
  EXPECT_FALSE(fs::exists(target / "1" / "stale.txt"));
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Clients")), 2);
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Sessions")), 3);
  EXPECT_EQ(g_nCurrentClientID, 1);
}

// The busy cursor shows while the clients are copied, over the questions
// on the way, and the earlier cursor is back when the export reports its
// end, whether it succeeded or stopped at a database failure.
TEST_F(ClientExport, TheBusyCursorShowsWhileTheCopyRunsAndNotWithTheClosingMessage) {
  const UINT_PTR busy = reinterpret_cast<UINT_PTR>(IDC_WAIT);
  const UINT_PTR arrow = reinterpret_cast<UINT_PTR>(IDC_ARROW);
  const std::u16string exported = std::u16string(LoadLangString(980)) + win32::FromUtf8(target.string());
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  folderChoices = {target};
  AnswerExport(false);
  ExportRows({0});
  ASSERT_FALSE(boxCursors.empty());
  EXPECT_EQ(boxes.back(), exported);
  EXPECT_EQ(boxCursors.back(), arrow) << "the report of the export";

  // The same client again: text 955 is asked while the copy runs.
  folderChoices = {target};
  AnswerExport(false);
  ExportRows({0});
  ASSERT_GE(boxCursors.size(), 2u);
  EXPECT_EQ(boxCursors[boxCursors.size() - 2], busy) << "text 955";
  EXPECT_EQ(boxes.back(), exported);
  EXPECT_EQ(boxCursors.back(), arrow) << "the report of the export";

  // Without its Sessions table the export cannot take the client's rows.
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(target / "Clients.dat")));
    ASSERT_TRUE(database.Execute(_T("DROP TABLE Sessions")));
  }
  folderChoices = {target};
  AnswerExport(false);
  ExportRows({1});
  ASSERT_FALSE(boxCursors.empty());
  EXPECT_EQ(boxes.back(), Text(1448));
  EXPECT_EQ(boxCursors.back(), arrow) << "the report of the failure";
}

TEST_F(ClientExport, NothingChosenOrNoWritesNothing) {
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kClientList, {});
    Click(hwnd, Dlg::kExportClients);
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(215));
  responder.OnDialog(CShowFileNamesPopup::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  }, 1);
  folderChoices = {target};
  ExportRows({0});
  EXPECT_FALSE(fs::exists(target / "Clients.dat"));
}

// The client database's Clients table is read before the export's own: when
// it cannot be read the export ends with that report, before any question
// about the folder's older "Clients.dat".
TEST_F(ClientExport, AnUnreadableClientDatabaseEndsTheExportBeforeTheFolderIsQuestioned) {
  ASSERT_NO_FATAL_FAILURE(WriteExportFileWithoutClients());
  folderChoices = {target};
  answers = {IDNO};  // to text 2484, should it come
  AnswerExport(false);
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kClientList, {0});
    ASSERT_TRUE(Program().m_dbClients.Execute(_T("DROP TABLE Clients")));
    Click(hwnd, Dlg::kExportClients);
  }, IDYES);
  EXPECT_EQ(std::find(boxes.begin(), boxes.end(), Text(2484)), boxes.end());
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find(u"csdb.qzr"), std::u16string::npos);
  EXPECT_TRUE(fs::exists(target / "Clients.dat"));
}

// A "Clients.dat" without a Clients table cannot take the current columns:
// the session export ends with the database failure's message.
TEST_F(ClientExport, AnExportFileThatCannotBeUpgradedEndsTheSessionExport) {
  ASSERT_NO_FATAL_FAILURE(WriteExportFileWithoutClients());
  folderChoices = {target};
  AnswerExport(false);
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kClientList, {0});
    SelectRows(hwnd, Dlg::kSessionList, {0});
    Click(hwnd, Dlg::kExportSessions);
  }, IDYES);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), Text(1448));
  EXPECT_FALSE(fs::exists(target / "1"));
}

// Sessions of one client: the chosen folders and rows only; a compressed
// session takes no content even with the box ticked; a second export of
// the client keeps only the second run's sessions.
TEST_F(ClientExport, ChosenSessionsGoWithTheirRowsAndTheSecondRunReplacesTheFirst) {
  AddSessions({{1, 4, _T("walk.prt"), false, true}});
  sessiontest::WriteFile(SessionFolder(1, 4) / "Sess0004.cab", "packed");
  const auto exportSessions = [&](std::initializer_list<int> rows, int expectedOption) {
    folderChoices = {target};
    responder.OnDialog(CShowFileNamesPopup::IDD, [expectedOption](HWND hwnd) -> win32::ModalAnswer {
      EXPECT_EQ(::IsWindowVisible(::GetDlgItem(hwnd, CShowFileNamesPopup::kDontShowAgainId)) != FALSE, expectedOption != 2);
      ::CheckDlgButton(hwnd, CShowFileNamesPopup::kDontShowAgainId, BST_CHECKED);
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
    RunBrowser([rows](Dlg&, HWND hwnd) {
      SelectRows(hwnd, Dlg::kClientList, {0});
      SelectRows(hwnd, Dlg::kSessionList, rows);
      Click(hwnd, Dlg::kExportSessions);
    }, IDYES);
  };
  g_nCurrentClientID = 1;
  // The list is sorted by date; all rows have the same date, so by number.
  exportSessions({1, 2}, 1);  // sessions 3 and 4
  EXPECT_EQ(boxes.back(), std::u16string(LoadLangString(980)) + win32::FromUtf8(target.string()));
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Sessions")), 2);
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Clients WHERE ClientID = 1")), 1);
  EXPECT_EQ(sessiontest::ReadFile(target / "1" / "Sess0004" / "Sess0004.cab"), "packed");
  EXPECT_FALSE(fs::exists(target / "1" / "Sess0004" / "Dependences"));
  EXPECT_FALSE(fs::exists(target / "1" / "Sess0001"));

  exportSessions({0}, 0);  // session 1, after Yes to the client's replacement
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Sessions")), 1);
  EXPECT_EQ(ExportedRows(_T("SELECT * FROM Sessions WHERE SessionID = 1")), 1);
  EXPECT_FALSE(fs::exists(target / "1" / "Sess0003"));
  EXPECT_TRUE(fs::exists(target / "1" / "Sess0001"));
}

}  // namespace
