// Archive Client(s): the chosen clients' folders and rows move into an
// archive folder, and the client database keeps a row marked archived.
#include <gtest/gtest.h>

#include "BrowserTest.h"
#include "datafiles/DataFileTrailers.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

class ArchiveTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("Alba")}, {_T("Bea"), _T("Bravo")}});
    AddSessions({{1, 1, _T("walk.prt")}, {1, 2, _T("walk.prt")}, {2, 1, _T("walk.prt")}});
    for (int number : {1, 2}) sessiontest::WriteFile(SessionFolder(1, number) / "Session.dat", "recorded");
    archive = Root() / "archive";
    fs::create_directories(archive);
  }

  CString StoredArchivePath() {
    CADODatabase database;
    EXPECT_TRUE(database.Open(clients));
    CRecSettings row(&database);
    row.OpenTable(CADORecordset::openTable, true);
    return row.ArchivePath;
  }

  // Archives the client list's first row ("Alba, Ana").
  void ArchiveFirstClient() {
    RunBrowser([](Dlg&, HWND hwnd) {
      SelectRows(hwnd, Dlg::kClientList, {0});
      SelectRows(hwnd, Dlg::kSessionList, {0});
      Click(hwnd, Dlg::kArchiveClients);
    }, IDYES);
  }

  fs::path archive;
};

TEST_F(ArchiveTest, TheClientsFolderAndRowsMoveIntoTheArchive) {
  folderChoices = {archive};
  ArchiveFirstClient();
  EXPECT_TRUE(fs::exists(archive / "1" / "Sess0002" / "Session.dat"));
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "1"));
  EXPECT_TRUE(fs::exists(Root() / "Clients" / "2")) << "the other client stays";
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 0);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 2")), 1);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND Archived <> 0")), 1);
  EXPECT_EQ(StoredArchivePath(), sessiontest::SuitePath(archive));
  // The archive's own database holds the client and both sessions.
  CADODatabase own;
  ASSERT_TRUE(own.Open(sessiontest::SuitePath(archive / "1" / "ClSn.dat")));
  CADORecordset rows(&own);
  rows.Open(CADORecordset::openQuery, _T("SELECT * FROM Sessions WHERE ClientID = 1"), true);
  EXPECT_EQ(rows.GetRecordCount(), 2);
  CRecClients client(&own, false);
  client.OpenTable(CADORecordset::openTable, true);
  ASSERT_FALSE(client.IsEOF());
  EXPECT_EQ(client.ClientID, 1);
  EXPECT_EQ(client.LastName, CString(_T("Alba")));

  // The browser lists only the client left.
  RunBrowser([](Dlg&, HWND hwnd) {
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1), (std::vector<CString>{_T("2")}));
  });
}

TEST_F(ArchiveTest, NothingChosenOrCancelledChangesNothing) {
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kClientList, {});
    Click(hwnd, Dlg::kArchiveClients);
  }, IDYES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(178));
  ArchiveFirstClient();  // the folder choice is cancelled
  EXPECT_TRUE(fs::exists(SessionFolder(1, 1) / "Session.dat"));
  EXPECT_EQ(StoredArchivePath(), CString());
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 2);
}

// The archive's database cannot be made: the client stays where it was,
// folder and rows, instead of losing its folder to a half-made archive.
TEST_F(ArchiveTest, AnArchiveThatCannotBeMadeLeavesTheClientWhereItWas) {
  fs::create_directories(archive / "1" / "ClSn.dat");
  folderChoices = {archive};
  ArchiveFirstClient();
  EXPECT_EQ(boxes.back(), Text(566));
  EXPECT_TRUE(fs::exists(SessionFolder(1, 2) / "Session.dat"));
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 2);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND Archived <> 0")), 0);
}

}  // namespace
