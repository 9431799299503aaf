// The table upgrades of older client databases and the deletions of
// clients, sessions and camera files.
#include "BrowserTest.h"
#include "clients/ClientDeletion.h"
#include "datafiles/ClientLayoutUpgrade.h"
#include "db/ClientTableUpgrades.h"
#include "win32/Utf.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

// Makes a current client database look older by dropping columns, then reads single values back
// once an upgrade has run. Each helper opens a connection of its own to the file at clients.
class TableUpgrades : public BrowserTest {
 protected:
  // ASSERT_TRUE leaves only this helper: after a failed open or drop the failure is recorded, but
  // the calling test runs on.
  void Drop(std::initializer_list<std::pair<const TCHAR*, const TCHAR*>> columns) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    for (const auto& [table, column] : columns) ASSERT_TRUE(database.DropColumn(table, column)) << CString(column);
  }
  // Gives the first column of the first row as text. The open is checked with EXPECT_TRUE because
  // the ASSERT macros need a function that returns void.
  CString Value(const TCHAR* sql) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(clients));
    CADORecordset row(&database);
    row.Open(CADORecordset::openQuery, sql, true);
    CString text;
    row.GetFieldTextAt(0, text);
    return text;
  }
};

TEST_F(TableUpgrades, OnlyTheMissingColumnsAreAddedAndFilledInTheRowsThatWereThere) {
  AddClients({{_T("Ana"), _T("Ruiz")}});
  AddSessions({{1, 1, _T("walk.prt")}});
  // Both tables lose columns while they already hold a row, so each upgrade has to add a column
  // and also leave that old row with a usable value.
  Drop({{_T("Sessions"), _T("IsReported")}, {_T("Sessions"), _T("PrescriptionID")}, {_T("Clients"), _T("ArchivePath")}});
  CADODatabase database;
  ASSERT_TRUE(database.Open(clients));
  EXPECT_TRUE(UpgradeClientsTable(database));
  EXPECT_TRUE(UpgradeSessionsTable(database));
  // Opening the file again makes the checks see the columns as stored, not what the upgrading
  // connection may still hold.
  database.Close();
  ASSERT_TRUE(database.Open(clients));
  EXPECT_TRUE(database.FieldExists(_T("Sessions"), _T("IsReported")));
  EXPECT_TRUE(database.FieldExists(_T("Sessions"), _T("PrescriptionID")));
  EXPECT_TRUE(database.FieldExists(_T("Clients"), _T("ArchivePath")));
  database.Close();
  EXPECT_EQ(Value(_T("SELECT PrescriptionID FROM Sessions")), CString(_T("0")));
  EXPECT_EQ(Value(_T("SELECT COUNT(*) FROM Sessions WHERE IsReported = FALSE")), CString(_T("1")));
  // In the old row the new text column may be NULL or an empty text; the test accepts either as
  // "no path yet".
  EXPECT_EQ(Value(_T("SELECT COUNT(*) FROM Clients WHERE ArchivePath IS NULL OR ArchivePath = ''")), CString(_T("1")));
  EXPECT_EQ(Value(_T("SELECT FileName FROM Sessions")), CString(_T("walk.prt")));
}

TEST_F(TableUpgrades, ColumnsSpeltInOtherCaseCountAsPresent) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(clients));
  TADOFieldInfo column;
  column.m_strName = _T("archivepath");
  column.m_nType = 202;
  column.m_lSize = 255;
  // False means here that no column was added, not that something failed: the upgrades below
  // answer true with nothing to do.
  EXPECT_FALSE(AddColumnIfMissing(database, _T("Clients"), column));
  EXPECT_TRUE(UpgradeClientsTable(database));
  EXPECT_TRUE(UpgradeSessionsTable(database));  // nothing missing: nothing written
}

// A table that still lacks a column no upgrade adds cannot be read once the
// upgrade's columns are in: the file is reported as outdated, by name, and
// the upgrade answers false instead of raising.
TEST_F(TableUpgrades, ATableStillUnreadableAfterItsColumnsAreAddedIsReportedAsOutdated) {
  AddClients({{_T("Ana"), _T("Ruiz")}});
  AddSessions({{1, 1, _T("walk.prt")}});
  struct Case {
    const char* what;
    // The column named by upgraded is put back by the upgrade, the one named by unknown is not, so
    // adding the first still leaves the table incomplete.
    std::pair<const TCHAR*, const TCHAR*> upgraded, unknown;
    bool (*upgrade)(CADODatabase&);
  };
  const Case cases[] = {
      {"clients", {_T("Clients"), _T("ArchivePath")}, {_T("Clients"), _T("Notes")}, &UpgradeClientsTable},
      {"sessions", {_T("Sessions"), _T("IsReported")}, {_T("Sessions"), _T("Notes")}, &UpgradeSessionsTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The drops add up over the turns: in the second one Clients still lacks Notes, and only the
    // sessions upgrade is called.
    Drop({c.upgraded, c.unknown});
    // Starts as true so that a run in which the upgrade is never reached, say because the open
    // failed, cannot pass for a refusal.
    bool answer = true;
    RunBrowser([&](Dlg&, HWND) {
      CADODatabase database;
      ASSERT_TRUE(database.Open(clients));
      answer = c.upgrade(database);
    });
    EXPECT_FALSE(answer);
    // ASSERT_EQ guards the index below, which must not be used on an empty list. One box is
    // expected in each turn, so boxes has to hold the present run only.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(u"csdb.qzr"), std::u16string::npos) << win32::ToUtf8(boxes[0]);
  }
}

// Client 1's folder holds a read-only file that cannot be deleted: its rows
// stay (the client shows again at the next fill); client 2 goes whole.
TEST_F(BrowserTest, AClientWhoseFolderCannotBeRemovedKeepsItsRows) {
  WriteSettings(0, 0);
  AddClients({{_T("Ana"), _T("Alba")}, {_T("Eva"), _T("Bosch")}, {_T("Rosa"), _T("Costa")}});
  AddSessions({{1, 1, _T("walk.prt")}, {2, 1, _T("walk.prt")}, {2, 2, _T("walk.prt")}, {3, 1, _T("walk.prt")}});
  const fs::path locked = SessionFolder(1, 1) / "Session.dat";
  sessiontest::WriteFile(locked, "data");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  RunBrowser(
      [](Dlg& browser, HWND hwnd) {
        // Rows count from 0 and clients from 1: rows 0 and 1 are clients 1 and 2, and client 3 is
        // the one left alone.
        SelectRows(hwnd, Dlg::kClientList, {0, 1});
        Click(hwnd, Dlg::kDeleteClients);
        // Both chosen rows leave the list, even that of client 1, whose database row is still
        // there; the fill further down reads the table again and brings it back.
        EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1), std::vector<CString>{_T("3")});
        EXPECT_EQ(ListOf(hwnd, Dlg::kClientList).GetSelectedCount(), 0u);
        EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetItemCount(), 0);
        browser.FillClientList();
        EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1), (std::vector<CString>{_T("1"), _T("3")}));
      },
      IDYES);
  // Write permission comes back once the browser run is over, so that the file does not resist a
  // later removal of the test's folders.
  fs::permissions(locked, fs::perms::owner_all);
  // Clients 1 and 3 remain, 3 - 1 = 2. Client 2 had two sessions and loses both rows along with
  // its folder.
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients")), 2);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 1);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 2")), 0);
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "2"));
  EXPECT_TRUE(fs::exists(locked));
}

// The open reports the file and nothing else happens: the chosen client
// stays chosen with its sessions listed, so the user can try again.
TEST_F(BrowserTest, AnUnreadableClientsTableEndsTheClientDeletionAsItStands) {
  WriteSettings(0, 0);
  AddClients({{_T("Ana"), _T("Alba")}});
  AddSessions({{1, 1, _T("walk.prt")}});
  RunBrowser(
      [](Dlg&, HWND hwnd) {
        SelectRows(hwnd, Dlg::kClientList, {0});
        SelectRows(hwnd, Dlg::kSessionList, {0});
        ASSERT_TRUE(Enabled(hwnd, Dlg::kDeleteSessions));
        // The table goes only after the lists are filled and rows are chosen, so it is the
        // deletion that meets it missing, with a selection that could be lost.
        ASSERT_TRUE(Program().m_dbClients.Execute(_T("DROP TABLE Clients")));
        Click(hwnd, Dlg::kDeleteClients);
        EXPECT_EQ(ListOf(hwnd, Dlg::kClientList).GetSelectedCount(), 1u);
        EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetItemCount(), 1);
        EXPECT_TRUE(Enabled(hwnd, Dlg::kDeleteSessions));
      },
      IDYES);
  // Only the last box is compared, since the question answered with IDYES may come before the
  // report.
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find(u"csdb.qzr"), std::u16string::npos);
  EXPECT_TRUE(fs::exists(SessionFolder(1, 1)));
}

TEST_F(BrowserTest, DeletingWithNothingSelectedOrAnsweringNoChangesNothing) {
  WriteSettings(0, 1);
  AddClients({{_T("Ana"), _T("Alba")}});
  AddSessions({{1, 1, _T("walk.prt")}});
  RunBrowser(
      [](Dlg&, HWND hwnd) {
        SelectRows(hwnd, Dlg::kSessionList, {0});
        Click(hwnd, Dlg::kDeleteSessions);  // answered No
        EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetSelectedCount(), 0u);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(Dlg::kDeleteSessions, BN_CLICKED), 0);  // nothing selected now
        // Index -1 applies the change to every row, so no client is selected when the key arrives.
        ListOf(hwnd, Dlg::kClientList).SetItemState(-1, 0, LVIS_SELECTED);
        NMLVKEYDOWN key{};
        key.hdr.hwndFrom = ::GetDlgItem(hwnd, Dlg::kClientList);
        key.hdr.idFrom = Dlg::kClientList;
        key.hdr.code = LVN_KEYDOWN;
        key.wVKey = VK_DELETE;  // the Delete key works though the button is disabled
        ::SendMessage(hwnd, WM_NOTIFY, Dlg::kClientList, LPARAM(&key));
      },
      IDNO);
  // One box for each attempt, in order: the question answered No, text 170 for sessions with none
  // selected, text 164 for clients with none selected.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1], Text(170));
  EXPECT_EQ(boxes[2], Text(164));
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions")), 1);
  EXPECT_TRUE(fs::exists(SessionFolder(1, 1)));
}

TEST_F(BrowserTest, DeletedSessionsLeaveDiskDatabaseAndTheClientsOwnCopy) {
  WriteSettings(0, 1);
  AddClients({{_T("Ana"), _T("Alba")}});
  AddSessions({{1, 1, _T("walk.prt")}, {1, 2, _T("walk.prt")}, {1, 3, _T("walk.prt")}});
  // The client's folder gets a database of its own listing the same three sessions, so the
  // deletion has two Sessions tables to keep in step.
  const CString own = reviewtest::CopyTemplate("ClSn.emp", Root() / "Clients" / "1" / "ClSn.dat");
  for (int number : {1, 2, 3})
    fixture::AddRow<CRecSessions>(own, [&](CRecSessions& r) {
      r.ClientID = 1;
      r.SessionID = number;
    });
  fs::remove_all(SessionFolder(1, 3));  // already gone from the disk: still deleted
  sessiontest::WriteFile(SessionFolder(1, 1) / "Session.dat", "data");
  RunBrowser([](Dlg&, HWND hwnd) {
    // The two outer rows are chosen, so session 2 is the one left whether the list runs up or down
    // by number.
    SelectRows(hwnd, Dlg::kSessionList, {0, 2});
    Click(hwnd, Dlg::kDeleteSessions);
    EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetItemCount(), 1);
  }, IDYES);
  // The two counts work together: session 2 is still there, and a total of 1 shows that no other
  // session is.
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE SessionID = 2")), 1);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions")), 1);
  EXPECT_FALSE(fs::exists(SessionFolder(1, 1)));
  CADODatabase database;
  ASSERT_TRUE(database.Open(own));
  CADORecordset rows(&database);
  rows.Open(CADORecordset::openQuery, _T("SELECT * FROM Sessions"), true);
  EXPECT_EQ(rows.GetRecordCount(), 1);
}

TEST_F(BrowserTest, VideoDataDeletionStopsAtACompressedSessionAndTouchesOnlyCameraFiles) {
  WriteSettings(0, 1);
  AddClients({{_T("Ana"), _T("Alba")}});
  // The fifth value marks session 2 as compressed, and the dates place it between the others.
  // Worked through in that order, session 1 loses Camera1.avi, session 2 stops the run, and
  // session 3 is not reached and keeps its file.
  AddSessions({{1, 1, _T("walk.prt"), false, false, 45001},
               {1, 2, _T("walk.prt"), false, true, 45002},
               {1, 3, _T("walk.prt"), false, false, 45003}});
  for (int number : {1, 3}) {
    sessiontest::WriteFile(SessionFolder(1, number) / "Camera1.avi", "v");
    sessiontest::WriteFile(SessionFolder(1, number) / "Session.dat", "d");
  }
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {0, 1, 2});
    Click(hwnd, Dlg::kDeleteVideo);
  }, IDYES);
  EXPECT_FALSE(fs::exists(SessionFolder(1, 1) / "Camera1.avi"));
  EXPECT_TRUE(fs::exists(SessionFolder(1, 1) / "Session.dat"));
  EXPECT_TRUE(fs::exists(SessionFolder(1, 3) / "Camera1.avi"));
  EXPECT_EQ(boxes.back(), Text(919));
}

}  // namespace
