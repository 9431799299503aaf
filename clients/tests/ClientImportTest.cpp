// Import Client(s), Import Session(s) and Restore Client(s): the client
// database dialog bringing clients in from an export folder made here as
// real data files, and archived clients back from their archive folders.
#include <gtest/gtest.h>

#include <tuple>

#include "BrowserTest.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionFolders.h"
#include "session/CSelectClient.h"
#include "win32/Utf.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;
using Select = CSelectClient;

struct ExportedSession {
  int number;
  std::string recording = "recorded";
  bool dependences = false;
};

struct ExportedClient {
  int id;
  const TCHAR* last;
  std::vector<ExportedSession> sessions;
  bool archived = false;
};

class ClientImport : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("Alba")}, {_T("Bea"), _T("Bravo")}});
    AddSessions({{2, 1, _T("walk.prt")}, {2, 4, _T("walk.prt")}});
    sessiontest::WriteFile(SessionFolder(2, 1) / "Session.dat", "old");
    exportFolder = Root() / "export";
  }

  // An export folder as Export Client(s) writes it: "Clients.dat" from the
  // per-client template and a folder per client with its session folders.
  void MakeExport(const std::vector<ExportedClient>& exported) {
    const CString database = reviewtest::CopyTemplate("ClSn.emp", exportFolder / "Clients.dat");
    for (const ExportedClient& client : exported) {
      fixture::AddRow<CRecClients>(database, [&](CRecClients& r) {
        r.ClientID = client.id;
        r.FirstName = _T("Exp");
        r.LastName = client.last;
        r.Archived = client.archived;
      }, false);
      const fs::path folder = exportFolder / std::to_string(client.id);
      PutFile(folder / "ClSn.dat", "per-client");
      for (const ExportedSession& session : client.sessions) {
        fixture::AddRow<CRecSessions>(database, [&](CRecSessions& r) {
          r.ClientID = client.id;
          r.SessionID = session.number;
          r.FileName = _T("walk.prt");
          r.FullSaving = true;
        });
        const fs::path sessionFolder = folder / SessionName(session.number);
        PutFile(sessionFolder / "Session.dat", session.recording);
        if (session.dependences) fs::create_directories(sessionFolder / "Dependences" / "Scripts");
      }
    }
  }

  static void DropTable(const fs::path& file, const TCHAR* table) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(file)));
    ASSERT_TRUE(database.Execute(CString(_T("DROP TABLE ")) + table));
  }

  static std::string SessionName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Sess%04d", number);
    return name;
  }

  // Runs the browser's import or restore command; drive works the client
  // database dialog, which is then closed with OK unless drive closed it,
  // and with Cancel when it refused to close.
  void RunClientDialog(int button, const std::function<void(HWND)>& drive, bool staysOpen = false) {
    responder.OnDialog(Select::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      shownClients = Column(dialog, Select::kListId, 1);
      drive(dialog);
      if (::IsWindow(dialog) && ::IsWindowVisible(dialog)) ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      if (staysOpen) ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    }, 1);
    RunBrowser([button](Dlg&, HWND hwnd) {
      SelectRows(hwnd, Dlg::kClientList, {0});  // Alba, Ana: the current client
      Click(hwnd, button);
    }, IDYES);
  }

  void ImportRows(std::initializer_list<int> rows, bool deleteAfter = false, int button = Dlg::kImportClients) {
    folderChoices = {exportFolder};
    RunClientDialog(button, [&](HWND dialog) {
      SelectRows(dialog, Select::kListId, rows);
      if (deleteAfter) ::CheckDlgButton(dialog, Select::kDeleteAfterImportId, BST_CHECKED);
    });
  }

  CString LastNameOf(int id) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(clients));
    CRecClients row(&database, false);
    CString query;
    query.Format(_T("SELECT * FROM Clients WHERE ClientID = %d"), id);
    row.Open(CADORecordset::openQuery, query, true);
    return row.IsEOF() ? CString() : row.LastName;
  }

  std::vector<int> SessionsOf(int id) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(clients));
    CRecSessions rows(&database);
    CString query;
    query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d ORDER BY SessionID"), id);
    rows.Open(CADORecordset::openQuery, query, true);
    std::vector<int> numbers;
    for (; !rows.IsEOF(); rows.MoveNext()) numbers.push_back(rows.SessionID);
    return numbers;
  }

  fs::path exportFolder;
  std::vector<CString> shownClients;
};

TEST_F(ClientImport, AFreeIdIsNumberedByTheDatabaseAndSessionsKeepTheirNumbers) {
  MakeExport({{7, _T("Cruz"), {{3, "three"}, {5, "five"}}}, {8, _T("Archivada"), {}, true}});
  ImportRows({0});
  EXPECT_EQ(shownClients, (std::vector<CString>{_T("7")})) << "archived clients of the export are not offered";
  ASSERT_EQ(boxes.size(), 1u) << "only the confirmation; a free id asks nothing";
  EXPECT_EQ(LastNameOf(3), CString(_T("Cruz")));
  EXPECT_EQ(SessionsOf(3), (std::vector<int>{3, 5}));
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(3, 5) / "Session.dat"), "five");
  // The client's own database is made anew with its row and sessions.
  CADODatabase own;
  ASSERT_TRUE(own.Open(sessiontest::SuitePath(Root() / "Clients" / "3" / "ClSn.dat")));
  CRecClients ownClient(&own, false);
  ownClient.OpenTable(CADORecordset::openTable, true);
  ASSERT_FALSE(ownClient.IsEOF());
  EXPECT_EQ(ownClient.ClientID, 3);
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "3" / "ClientSession.tmp"));
  EXPECT_FALSE(fs::exists(Root() / "Clients.imp"));
  EXPECT_TRUE(fs::exists(exportFolder / "7")) << "the source stays without delete after import";
}

TEST_F(ClientImport, AnExistingIdIsOverwrittenOnYesAndKeptBesideOnNo) {
  MakeExport({{2, _T("Zeta"), {{1, "new"}}}});
  answers = {IDYES, IDYES};  // the confirmation, then text 594
  ImportRows({0});
  EXPECT_EQ(LastNameOf(2), CString(_T("Zeta")));
  EXPECT_EQ(SessionsOf(2), (std::vector<int>{1}));
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(2, 1) / "Session.dat"), "new");
  EXPECT_FALSE(fs::exists(SessionFolder(2, 4))) << "the replaced client's folder went first";

  answers = {IDYES, IDNO};
  ImportRows({0});
  EXPECT_EQ(LastNameOf(2), CString(_T("Zeta")));
  EXPECT_EQ(LastNameOf(3), CString(_T("Zeta"))) << "No gives a new client beside";
  EXPECT_EQ(SessionsOf(3), (std::vector<int>{1}));
}

TEST_F(ClientImport, TheDependencesBoxFollowsTheSelectedClientsSessions) {
  MakeExport({{7, _T("Todas"), {{1, "a", true}, {2, "b", true}}},
              {8, _T("Algunas"), {{1, "a", true}, {2, "b"}}},
              {9, _T("Ninguna"), {{1, "a"}}}});
  PutFile(exportFolder / "9" / "Sess0001" / "Dependences", "a file does not count");
  struct Case {
    int row;
    bool enabled;
    std::u16string text;
  };
  // Rows sort by name: Algunas, Ninguna, Todas.
  const std::vector<Case> cases = {
      {2, true, Text(2510)}, {0, true, Text(2510) + u" " + Text(2507)}, {1, false, Text(2510)}};
  folderChoices = {exportFolder};
  RunClientDialog(Dlg::kImportClients, [&](HWND dialog) {
    EXPECT_FALSE(Enabled(dialog, Select::kDependencesId)) << "nothing selected yet";
    for (const Case& c : cases) {
      SelectRows(dialog, Select::kListId, {c.row});
      EXPECT_EQ(Enabled(dialog, Select::kDependencesId), c.enabled) << c.row;
      EXPECT_EQ(reviewtest::ItemText(dialog, Select::kDependencesId), c.text) << c.row;
    }
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(fs::exists(Root() / "Clients.imp")) << "Cancel deletes the working copy";
}

TEST_F(ClientImport, SessionsOfAnotherClientAreNumberedAfterTheCurrentClientsLast) {
  AddSessions({{1, 7, _T("walk.prt")}});
  MakeExport({{7, _T("Cruz"), {{1}, {2}, {9}}}});
  answers = {IDYES, IDYES};  // the confirmation, then text 948 for another client
  ImportRows({0}, false, Dlg::kImportSessions);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find(u"Cruz"), std::u16string::npos);
  EXPECT_EQ(SessionsOf(1), (std::vector<int>{7, 8, 9, 10}));
  for (int number : {8, 9, 10}) EXPECT_TRUE(fs::exists(SessionFolder(1, number) / "Session.dat")) << number;
  CADODatabase database;
  ASSERT_TRUE(database.Open(clients));
  CRecClients row(&database, false);
  row.Open(CADORecordset::openQuery, _T("SELECT * FROM Clients WHERE ClientID = 1"), true);
  EXPECT_EQ(row.LastSessionID, 10);
}

TEST_F(ClientImport, DeleteAfterImportEmptiesTheExportOfItsLastClient) {
  MakeExport({{7, _T("Cruz"), {{1}}}, {9, _T("Diaz"), {{1}}}});
  ImportRows({0}, true);  // Cruz
  EXPECT_FALSE(fs::exists(exportFolder / "7"));
  ASSERT_TRUE(fs::exists(exportFolder / "Clients.dat")) << "Diaz is still in it";
  CADODatabase database;
  ASSERT_TRUE(database.Open(sessiontest::SuitePath(exportFolder / "Clients.dat")));
  CADORecordset rows(&database);
  rows.Open(CADORecordset::openQuery, _T("SELECT * FROM Clients"), true);
  EXPECT_EQ(rows.GetRecordCount(), 1);
  rows.Close();
  database.Close();

  ImportRows({0}, true);  // Diaz, the last one
  EXPECT_FALSE(fs::exists(exportFolder / "Clients.dat"));
  EXPECT_EQ(LastNameOf(4), CString(_T("Diaz")));
}

// An export whose "Clients.dat" lacks one of its tables cannot take the
// current columns: either import names the file it cannot open and brings
// nothing in.
TEST_F(ClientImport, AnExportThatCannotBeBroughtUpToDateIsNamedAndNothingIsImported) {
  struct Case {
    int button;
    const TCHAR* droppedTable;
  };
  for (const Case& c : {Case{Dlg::kImportClients, _T("Sessions")}, Case{Dlg::kImportSessions, _T("Clients")}}) {
    MakeExport({{7, _T("Cruz"), {{1}}}});
    DropTable(exportFolder / "Clients.dat", c.droppedTable);
    ImportRows({0}, false, c.button);
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), Text(189) + u"Clients.imp"), boxes.end()) << c.button;
    EXPECT_EQ(CountRows(_T("SELECT * FROM Clients")), 2) << c.button;
    EXPECT_EQ(SessionsOf(1), std::vector<int>{}) << c.button;
    EXPECT_TRUE(fs::exists(exportFolder / "7" / "Sess0001" / "Session.dat")) << c.button;
  }
}

// A browser whose removal of a client folder leaves the folder in place,
// as when a file in it is held open.
class StubbornBrowser : public CMainDatabaseDlg {
 public:
  StubbornBrowser() : CMainDatabaseDlg(nullptr) {}
  bool DeleteClientAndSessions(const CString&, const CString&, CRecClients*, CRecSessions*, bool, bool) override {
    return true;
  }
};

TEST_F(ClientImport, AnOldFolderThatStaysStopsThatClientsImport) {
  MakeExport({{2, _T("Zeta"), {{1, "new"}}}, {7, _T("Cruz"), {{3}}}});
  ASSERT_TRUE(Program().m_dbClients.Open(clients));
  StubbornBrowser browser;
  Select import(Select::kImportClients, &browser);
  folderChoices = {exportFolder};
  RunBrowser([&](Dlg&, HWND) {
    responder.OnDialog(Select::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      SelectRows(dialog, Select::kListId, {0, 1});
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
    answers = {IDYES, IDYES};
    import.DoModal();
  });
  EXPECT_EQ(LastNameOf(2), CString(_T("Bravo"))) << "nothing mixed into the old client";
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(2, 1) / "Session.dat"), "old");
  EXPECT_EQ(LastNameOf(3), CString(_T("Cruz"))) << "the next client is imported";
  ASSERT_GE(boxes.size(), 3u);
  EXPECT_NE(boxes[2].find(u"Clients"), std::u16string::npos);
}

// Two clients with their sessions exported and imported into a data root
// that has never seen them.
TEST_F(ClientImport, ExportedClientsComeBackWholeIntoAnotherDataRoot) {
  AddSessions({{1, 2, _T("walk.prt")}});
  sessiontest::WriteFile(SessionFolder(1, 2) / "Session.dat", std::string(70000, 'a'));
  sessiontest::WriteFile(SessionFolder(2, 4) / "Events.dat", "events");
  const fs::path carried = Root() / "carried";
  fs::create_directories(carried);
  folderChoices = {carried};
  AnswerExport(false);
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kClientList, {0, 1});
    Click(hwnd, Dlg::kExportClients);
  }, IDYES);
  const fs::path oldRoot = Root();

  BrowserTest::SetUp();
  exportFolder = carried;
  ImportRows({0, 1});
  EXPECT_EQ(LastNameOf(1), CString(_T("Alba")));
  EXPECT_EQ(LastNameOf(2), CString(_T("Bravo")));
  EXPECT_EQ(SessionsOf(1), (std::vector<int>{2}));
  EXPECT_EQ(SessionsOf(2), (std::vector<int>{1, 4}));
  for (const auto& [client, number, file] : {std::tuple{1, 2, "Session.dat"}, std::tuple{2, 1, "Session.dat"},
                                             std::tuple{2, 4, "Events.dat"}}) {
    const fs::path relative = fs::relative(SessionFolder(client, number), Root()) / file;
    EXPECT_EQ(sessiontest::ReadFile(Root() / relative), sessiontest::ReadFile(oldRoot / relative)) << relative;
  }
}

// Sessions exported from one client come back into another after its last
// session folder, byte for byte, under new numbers.
TEST_F(ClientImport, ExportedSessionsAreImportedIntoAnotherClientRenumbered) {
  AddSessions({{1, 5, _T("walk.prt")}});
  sessiontest::WriteFile(SessionFolder(2, 4) / "Session.dat", std::string(70000, 'f'));
  sessiontest::WriteFile(SessionFolder(2, 4) / "Events.dat", "events");
  exportFolder = Root() / "carried";
  fs::create_directories(exportFolder);
  folderChoices = {exportFolder};
  AnswerExport(false);
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kClientList, {1});  // Bravo, Bea
    SelectRows(hwnd, Dlg::kSessionList, {0, 1});
    Click(hwnd, Dlg::kExportSessions);
  }, IDYES);
  ASSERT_TRUE(fs::exists(exportFolder / "2" / "Sess0004" / "Session.dat"));

  answers = {IDYES, IDYES};  // the confirmation, then text 948 for another client
  ImportRows({0}, false, Dlg::kImportSessions);
  EXPECT_EQ(SessionsOf(1), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(SessionsOf(2), (std::vector<int>{1, 4})) << "the exporting client keeps its own";
  for (const auto& [from, to, file] : {std::tuple{1, 6, "Session.dat"}, std::tuple{4, 7, "Session.dat"},
                                       std::tuple{4, 7, "Events.dat"}})
    EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, to) / file), sessiontest::ReadFile(SessionFolder(2, from) / file))
        << to << " " << file;
}

// Exported with their content, the sessions bring the script they ran into
// a data root that lacks it, when the dependences box is ticked.
TEST_F(ClientImport, ContentExportedWithTheSessionsIsInstalledByTheImport) {
  for (int number : {1, 4}) {
    WriteSessionSettings(2, number, {_T("INSERT INTO SessionSettings (ScriptFileName) VALUES ('walk.prt')")});
    // The session's copy of its script, stamped as the program stamps it.
    const CString copy = reviewtest::CopyTemplate("Protocol.emp", SessionFolder(2, number) / "Protocol.dat");
    fixture::AddRow<CRecProtocolInfo>(copy, [](CRecProtocolInfo& r) { r.ProtocolFileName = _T("walk.prt"); });
    ASSERT_TRUE(WriteSessionFileTrailer(copy, false, true));
  }
  const fs::path carried = Root() / "carried";
  fs::create_directories(carried);
  folderChoices = {carried};
  AnswerExport(true);
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kClientList, {1});  // Bravo, whose sessions ran walk.prt
    Click(hwnd, Dlg::kExportClients);
  }, IDYES);
  std::string shown;
  for (const std::u16string& box : boxes) shown += win32::ToUtf8(box) + "\n";
  ASSERT_TRUE(fs::exists(carried / "2" / "Sess0001" / "Dependences" / "Scripts" / "walk.prt")) << shown;
  const std::string script = sessiontest::ReadFile(carried / "2" / "Sess0001" / "Dependences" / "Scripts" / "walk.prt");

  BrowserTest::SetUp();
  fs::remove(Root() / "Scripts" / "walk.prt");
  exportFolder = carried;
  folderChoices = {exportFolder};
  bool offered = false;
  RunClientDialog(Dlg::kImportClients, [&](HWND dialog) {
    SelectRows(dialog, Select::kListId, {0});
    offered = Enabled(dialog, Select::kDependencesId);
    ::CheckDlgButton(dialog, Select::kDependencesId, BST_CHECKED);
  });
  EXPECT_TRUE(offered);
  EXPECT_EQ(SessionsOf(1), (std::vector<int>{1, 4})) << "the database numbers the client 1";
  EXPECT_EQ(sessiontest::ReadFile(Root() / "Scripts" / "walk.prt"), script) << "the script installed whole";
  EXPECT_FALSE(fs::exists(SessionFolder(1, 1) / "Dependences")) << "the content goes to its folders, not the session";
}

class ClientRestore : public ClientImport {
 protected:
  void ArchiveFirstClient(const fs::path& archive) {
    folderChoices = {archive};
    RunBrowser([](Dlg&, HWND hwnd) {
      SelectRows(hwnd, Dlg::kClientList, {0});
      Click(hwnd, Dlg::kArchiveClients);
    }, IDYES);
  }

  void RestoreRows(std::initializer_list<int> rows, const std::vector<fs::path>& otherFolder = {},
                   bool staysOpen = false) {
    folderChoices = otherFolder;
    RunClientDialog(Dlg::kRestoreClients, [&](HWND dialog) {
      if (!otherFolder.empty()) Click(dialog, Select::kActionId);
      listed = Column(dialog, Select::kListId, 1);
      SelectRows(dialog, Select::kListId, rows);
    }, staysOpen);
  }

  int ArchivedCount() { return CountRows(_T("SELECT * FROM Clients WHERE Archived <> 0")); }

  // Another archive folder of the data root holding client 2 ("Otra"),
  // whose number the active Bravo has, with its session 7 recorded as
  // "archived" (the session's row in its database when asked); the folder.
  fs::path OtherArchiveWithClientTwo(const std::string& name, bool sessionRow = false) {
    return OtherArchiveWithClient(name, 2, sessionRow);
  }
  fs::path OtherArchiveWithClient(const std::string& name, int id, bool sessionRow) {
    const fs::path other = Root() / name;
    const CString ownDb = reviewtest::CopyTemplate("ClSn.emp", other / std::to_string(id) / "ClSn.dat");
    fixture::AddRow<CRecClients>(ownDb, [id](CRecClients& r) {
      r.ClientID = id;
      r.LastName = _T("Otra");
    }, false);
    if (sessionRow) {
      fixture::AddRow<CRecSessions>(ownDb, [id](CRecSessions& r) {
        r.ClientID = id;
        r.SessionID = 7;
        r.FileName = _T("walk.prt");
      });
    }
    PutFile(other / std::to_string(id) / "Sess0007" / "Session.dat", "archived");
    return other;
  }

  // The archived client's database, as a damaged one is: its Sessions
  // table lacks a column, so that its sessions cannot be read.
  static void DamageArchivedSessions(const fs::path& clientFolder) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(clientFolder / "ClSn.dat")));
    database.Execute(_T("ALTER TABLE Sessions DROP COLUMN FileName"));
  }

  // Bravo, the active client 2, with its rows, sessions and files as the
  // fixture made them.
  void ExpectBravoAsItWas(const std::string& what) {
    EXPECT_EQ(LastNameOf(2), CString(_T("Bravo"))) << what;
    EXPECT_EQ(SessionsOf(2), (std::vector<int>{1, 4})) << what;
    EXPECT_EQ(sessiontest::ReadFile(SessionFolder(2, 1) / "Session.dat"), "old") << what;
  }

  std::vector<CString> listed;
};

TEST_F(ClientRestore, AnArchivedClientComesBackWithItsSessionsAndFiles) {
  AddSessions({{1, 2, _T("walk.prt")}});
  sessiontest::WriteFile(SessionFolder(1, 2) / "Session.dat", "kept");
  const fs::path archive = Root() / "archive";
  fs::create_directories(archive);
  ArchiveFirstClient(archive);
  ASSERT_EQ(ArchivedCount(), 1);
  RestoreRows({0});
  EXPECT_EQ(ArchivedCount(), 0);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND ArchivePath = ''")) +
                CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND ArchivePath IS NULL")),
            1);
  EXPECT_EQ(SessionsOf(1), (std::vector<int>{2}));
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, 2) / "Session.dat"), "kept");
  EXPECT_FALSE(fs::exists(archive / "1"));
}

TEST_F(ClientRestore, AClientWithoutArchiveFolderStopsTheRestore) {
  const fs::path archive = Root() / "archive";
  fs::create_directories(archive);
  ArchiveFirstClient(archive);  // Alba, archived properly
  Program().m_dbClients.Execute(_T("UPDATE Clients SET Archived = True, ArchivePath = '' WHERE ClientID = 2"));
  RestoreRows({0, 1}, {}, true);  // Alba sorts first; the pass takes the first selected row
  // Bravo without a folder: the dialog names it once the passes reach it.
  EXPECT_EQ(ArchivedCount(), 1);
  bool told = false;
  CString expected;
  expected.Format(LoadLangString(2211), 2);
  for (const auto& box : boxes) told = told || box == std::u16string(expected.GetString()) + u" " + Text(2217);
  EXPECT_TRUE(told);
}

// The first chosen client has no archive folder: the restore stops there,
// and the other chosen client stays archived too.
TEST_F(ClientRestore, AFirstClientWithoutArchiveFolderRestoresNothing) {
  const fs::path archive = Root() / "archive";
  fs::create_directories(archive);
  folderChoices = {archive};
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kClientList, {1});  // Bravo
    Click(hwnd, Dlg::kArchiveClients);
  }, IDYES);
  Program().m_dbClients.Execute(_T("UPDATE Clients SET Archived = True, ArchivePath = '' WHERE ClientID = 1"));
  RestoreRows({0, 1}, {}, true);  // Alba, without a folder, sorts first
  EXPECT_EQ(ArchivedCount(), 2);
  EXPECT_TRUE(fs::exists(archive / "2")) << "Bravo's files stay in the archive";
  CString expected;
  expected.Format(LoadLangString(2211), 1);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::u16string(expected.GetString()) + u" " + Text(2217)), boxes.end());
}

TEST_F(ClientRestore, AnotherArchiveFolderListsClientsByTheirFolderNames) {
  const fs::path other = Root() / "other";
  const CString ownDb = reviewtest::CopyTemplate("ClSn.emp", other / "17" / "ClSn.dat");
  fixture::AddRow<CRecClients>(ownDb, [](CRecClients& r) {
    r.ClientID = 23;
    r.LastName = _T("Lejos");
    r.FirstName = _T("Lia");
  }, false);
  fixture::AddRow<CRecSessions>(ownDb, [](CRecSessions& r) {
    r.ClientID = 23;
    r.SessionID = 4;
    r.FileName = _T("walk.prt");
  });
  PutFile(other / "17" / "Sess0004" / "Session.dat", "far");
  fs::create_directories(other / "18");  // no "ClSn.dat": not a client
  RestoreRows({0}, {other});
  EXPECT_EQ(listed, (std::vector<CString>{_T("17")}));
  EXPECT_EQ(LastNameOf(17), CString(_T("Lejos"))) << "a free id is taken without a question";
  EXPECT_EQ(SessionsOf(17), (std::vector<int>{4}));
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(17, 4) / "Session.dat"), "far");
  EXPECT_FALSE(fs::exists(other / "17"));
}

TEST_F(ClientRestore, AnIdOfAnActiveClientAsksAndNoAddsANewClient) {
  const fs::path other = Root() / "other";
  const CString ownDb = reviewtest::CopyTemplate("ClSn.emp", other / "2" / "ClSn.dat");
  fixture::AddRow<CRecClients>(ownDb, [](CRecClients& r) {
    r.ClientID = 2;
    r.LastName = _T("Otra");
  }, false);
  answers = {IDYES, IDNO};  // the confirmation, then text 594
  RestoreRows({0}, {other});
  CString question;
  question.Format(LoadLangString(594), _T("2"));
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::u16string(question)), boxes.end());
  EXPECT_EQ(LastNameOf(2), CString(_T("Bravo")));
  EXPECT_EQ(LastNameOf(3), CString(_T("Otra")));
}

// Yes: the archived client takes the active client's number, row and
// folder; the active client's sessions and files are gone.
TEST_F(ClientRestore, AnIdOfAnActiveClientAsksAndYesReplacesIt) {
  const fs::path other = OtherArchiveWithClientTwo("other", true);
  answers = {IDYES, IDYES};  // the confirmation, then text 594
  RestoreRows({0}, {other});
  EXPECT_EQ(LastNameOf(2), CString(_T("Otra")));
  EXPECT_EQ(SessionsOf(2), std::vector<int>{7});
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(2, 7) / "Session.dat"), "archived");
  EXPECT_FALSE(fs::exists(SessionFolder(2, 1)));
  EXPECT_FALSE(fs::exists(other / "2"));
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "2.replaced"));
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "2.restoring"));
}

// A client of another archive folder whose number is in use, with a file
// of its archive held open without sharing so that its copy fails: on Yes
// the active client keeps its row, sessions and files, on No no row is
// added; either way nothing is left of the pass but the archive.
TEST_F(ClientRestore, AFailedCopyOfAClientWhoseNumberIsInUseChangesNothing) {
  for (const INT_PTR answer : {IDYES, IDNO}) {
    const fs::path other = OtherArchiveWithClientTwo(answer == IDYES ? "yes" : "no");
    const HANDLE holder = CreateFile(sessiontest::SuitePath(other / "2" / "Sess0007" / "Session.dat"), GENERIC_READ,
                                     0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const int clientsBefore = CountRows(_T("SELECT * FROM Clients"));
    answers = {IDYES, answer};  // the confirmation, then text 594
    RestoreRows({0}, {other});
    CloseHandle(holder);
    CString question;
    question.Format(LoadLangString(594), _T("2"));
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::u16string(question)), boxes.end()) << answer;
    EXPECT_EQ(CountRows(_T("SELECT * FROM Clients")), clientsBefore) << answer;
    EXPECT_EQ(LastNameOf(2), CString(_T("Bravo"))) << answer;
    EXPECT_EQ(SessionsOf(2), (std::vector<int>{1, 4})) << answer;
    EXPECT_EQ(sessiontest::ReadFile(SessionFolder(2, 1) / "Session.dat"), "old") << answer;
    EXPECT_FALSE(fs::exists(Root() / "Clients" / "3")) << answer;
    EXPECT_FALSE(fs::exists(Root() / "Clients" / "2.restoring")) << answer;
    EXPECT_EQ(sessiontest::ReadFile(other / "2" / "Sess0007" / "Session.dat"), "archived") << answer;
  }
}

// A client of another archive folder whose number is in use, with files
// held open so that its waiting files can neither be moved nor copied into
// place (a folder and a file of the waiting folder, and a file of the
// active client's folder that cannot be deleted): on Yes the active client
// keeps its row, sessions and every file, on No no row is added; the
// archive keeps the archived client.
TEST_F(ClientRestore, AFailedMoveOfTheWaitingFilesLeavesBothClientsAsTheyWere) {
  for (const INT_PTR answer : {IDYES, IDNO}) {
    const fs::path other = OtherArchiveWithClientTwo(answer == IDYES ? "yes" : "no");
    const fs::path waiting = Root() / "Clients" / "2.restoring";
    PutFile(waiting / "Held.dat", "held");
    PutFile(Root() / "Clients" / "2" / "Notes.txt", "active");
    const auto open = [](const fs::path& path, DWORD share, DWORD flags) {
      return CreateFile(sessiontest::SuitePath(path), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr);
    };
    const HANDLE held[] = {open(waiting, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_FLAG_BACKUP_SEMANTICS),
                           open(waiting / "Held.dat", 0, 0),
                           open(Root() / "Clients" / "2" / "Notes.txt", FILE_SHARE_READ | FILE_SHARE_WRITE, 0)};
    for (const HANDLE handle : held) ASSERT_NE(handle, INVALID_HANDLE_VALUE) << answer;
    const int clientsBefore = CountRows(_T("SELECT * FROM Clients"));
    answers = {IDYES, answer};  // the confirmation, then text 594
    RestoreRows({0}, {other}, true);  // the failed pass keeps the dialog open
    for (const HANDLE handle : held) CloseHandle(handle);
    EXPECT_EQ(CountRows(_T("SELECT * FROM Clients")), clientsBefore) << answer;
    EXPECT_EQ(LastNameOf(2), CString(_T("Bravo"))) << answer;
    EXPECT_EQ(SessionsOf(2), (std::vector<int>{1, 4})) << answer;
    EXPECT_EQ(sessiontest::ReadFile(SessionFolder(2, 1) / "Session.dat"), "old") << answer;
    EXPECT_EQ(sessiontest::ReadFile(Root() / "Clients" / "2" / "Notes.txt"), "active") << answer;
    EXPECT_FALSE(fs::exists(Root() / "Clients" / "2" / "Sess0007")) << answer;
    EXPECT_FALSE(fs::exists(Root() / "Clients" / "3")) << answer;
    EXPECT_FALSE(fs::exists(Root() / "Clients" / "2.replaced")) << answer;
    EXPECT_EQ(sessiontest::ReadFile(other / "2" / "Sess0007" / "Session.dat"), "archived") << answer;
    fs::remove_all(waiting);
  }
}

TEST_F(ClientRestore, AFailedCopyLeavesTheClientArchivedWithoutRows) {
  AddSessions({{1, 2, _T("walk.prt")}});
  sessiontest::WriteFile(SessionFolder(1, 2) / "Session.dat", "kept");
  const fs::path archive = Root() / "archive";
  fs::create_directories(archive);
  ArchiveFirstClient(archive);
  // A file where the session folder would go makes its copy fail.
  PutFile(Root() / "Clients" / "1" / "Sess0002", "in the way");
  RestoreRows({0});
  EXPECT_EQ(ArchivedCount(), 1);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND ArchivePath <> ''")), 1);
  EXPECT_TRUE(SessionsOf(1).empty());
  EXPECT_TRUE(fs::exists(archive / "1" / "Sess0002" / "Session.dat"));
}

// An archived client's database that lacks one of its tables cannot take
// the current columns: the client is named as one that cannot be restored
// and stays archived, its archive whole, from its own archive folder and
// from another one alike.
TEST_F(ClientRestore, AnArchiveThatCannotBeBroughtUpToDateIsNamedAndStaysArchived) {
  struct Case {
    const char* what;
    const TCHAR* droppedTable;
  };
  const fs::path archive = Root() / "archive";
  fs::create_directories(archive);
  ArchiveFirstClient(archive);
  for (const Case& c : {Case{"own archive", _T("Clients")}, Case{"another archive folder", _T("Sessions")}}) {
    const bool own = std::string(c.what) == "own archive";
    const fs::path other = own ? fs::path() : OtherArchiveWithClient(c.what, 5, true);
    const fs::path archived = own ? archive / "1" : other / "5";
    DropTable(archived / "ClSn.dat", c.droppedTable);
    if (own) RestoreRows({0}, {}, true);
    else RestoreRows({0}, {other}, true);
    CString told;
    told.Format(LoadLangString(738), own ? _T("1") : _T("5"));
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::u16string(told.GetString())), boxes.end()) << c.what;
    EXPECT_EQ(ArchivedCount(), 1) << c.what;
    EXPECT_EQ(LastNameOf(5), CString()) << c.what;
    EXPECT_FALSE(fs::exists(Root() / "Clients" / (own ? "1" : "5"))) << c.what;
    EXPECT_TRUE(fs::exists(archived / "ClSn.dat")) << c.what;
  }
}

// An archived client whose sessions cannot be read in its archive folder:
// the user is told, and the client stays archived with its archive whole
// and no session row or file of the pass left in the data root.
TEST_F(ClientRestore, AnArchivedClientWhoseSessionsCannotBeReadStaysArchived) {
  AddSessions({{1, 2, _T("walk.prt")}});
  sessiontest::WriteFile(SessionFolder(1, 2) / "Session.dat", "kept");
  const fs::path archive = Root() / "archive";
  fs::create_directories(archive);
  ArchiveFirstClient(archive);
  DamageArchivedSessions(archive / "1");
  RestoreRows({0});
  CString told;
  told.Format(LoadLangString(1422), sessiontest::SuitePath(archive / "1" / "ClSn.dat").GetString());
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::u16string(told.GetString())), boxes.end());
  EXPECT_EQ(ArchivedCount(), 1);
  EXPECT_TRUE(SessionsOf(1).empty());
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "1"));
  EXPECT_EQ(sessiontest::ReadFile(archive / "1" / "Sess0002" / "Session.dat"), "kept");
}

// An archived client whose database in its archive folder is no database
// any more: the box names that file by its path, and the client stays
// archived with its archive as it was.
TEST_F(ClientRestore, AnArchivedDatabaseThatDoesNotOpenIsNamedByItsPath) {
  const fs::path archive = Root() / "archive";
  fs::create_directories(archive);
  ArchiveFirstClient(archive);
  sessiontest::WriteFile(archive / "1" / "ClSn.dat", "not a database");
  RestoreRows({0});
  // The folder as the row keeps it, then the client's number and the file.
  const std::u16string file = u"\\1\\ClSn.dat";
  const auto namesTheFile = [&](const std::u16string& box) {
    return box.starts_with(Text(189)) && box.ends_with(file) && box.find(u"archive") != std::u16string::npos;
  };
  EXPECT_NE(std::find_if(boxes.begin(), boxes.end(), namesTheFile), boxes.end());
  EXPECT_EQ(ArchivedCount(), 1);
  EXPECT_EQ(sessiontest::ReadFile(archive / "1" / "ClSn.dat"), "not a database");
}

// A client of another archive folder whose sessions cannot be read, on a
// free number, on Yes and on No to text 594: the user is told, the client
// is not restored, and the archive keeps it whole; no row, no session row
// and no file of the pass is left, and Bravo is as it was.
TEST_F(ClientRestore, ArchivedSessionsThatCannotBeReadLeaveTheArchiveAndBothClientsAsTheyWere) {
  struct Case {
    const char* what;
    int id;
    std::vector<INT_PTR> answers;  // the confirmation, then text 594
    const TCHAR* copiedTo;         // the client folder its files were copied into
  };
  for (const Case& c : {Case{"free number", 5, {IDYES}, _T("5")}, Case{"yes", 2, {IDYES, IDYES}, _T("2")},
                        Case{"no", 2, {IDYES, IDNO}, _T("3")}}) {
    const fs::path other = OtherArchiveWithClient(c.what, c.id, true);
    const fs::path archived = other / std::to_string(c.id);
    DamageArchivedSessions(archived);
    const std::string databaseBefore = sessiontest::ReadFile(archived / "ClSn.dat");
    const int clientsBefore = CountRows(_T("SELECT * FROM Clients"));
    answers = c.answers;
    RestoreRows({0}, {other}, true);  // the client stays in the list
    CString told;
    told.Format(LoadLangString(1422), (g_strDataRoot + _T("\\Clients\\") + c.copiedTo + _T("\\ClSn.dat")).GetString());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::u16string(told.GetString())), boxes.end()) << c.what;
    EXPECT_EQ(CountRows(_T("SELECT * FROM Clients")), clientsBefore) << c.what;
    EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE SessionID = 7")), 0) << c.what;
    ExpectBravoAsItWas(c.what);
    for (const char* left : {"2.restoring", "2.replaced", "3", "5"})
      EXPECT_FALSE(fs::exists(Root() / "Clients" / left)) << c.what << ": " << left;
    EXPECT_EQ(sessiontest::ReadFile(archived / "Sess0007" / "Session.dat"), "archived") << c.what;
    EXPECT_TRUE(sessiontest::ReadFile(archived / "ClSn.dat") == databaseBefore) << c.what;
  }
}

// On Yes, when the archived client's rows fail after its files took the
// active client's folder, and a file held open there keeps them from going:
// the active client's files stay whole where they were set aside, and the
// user is told that folder's name; Bravo's rows and the archive are as they
// were.
TEST_F(ClientRestore, ActiveFilesThatCannotGoBackAreNamedToTheUser) {
  const fs::path other = OtherArchiveWithClientTwo("other", true);
  DamageArchivedSessions(other / "2");
  // Travels with the waiting files into the active client's folder, where
  // it cannot be deleted.
  const fs::path held = Root() / "Clients" / "2.restoring" / "Held.dat";
  PutFile(held, "held");
  const HANDLE holder = CreateFile(sessiontest::SuitePath(held), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  answers = {IDYES, IDYES};  // the confirmation, then text 594
  RestoreRows({0}, {other}, true);
  CloseHandle(holder);
  const CString clients = g_strDataRoot + _T("\\Clients\\");
  const CString told =
      FormatMessageText(LoadLangString(51020), {CString(_T("2")), clients + _T("2"), clients + _T("2.replaced")});
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), std::u16string(told.GetString())), boxes.end());
  EXPECT_EQ(sessiontest::ReadFile(Root() / "Clients" / "2.replaced" / "Sess0001" / "Session.dat"), "old");
  EXPECT_EQ(LastNameOf(2), CString(_T("Bravo")));
  EXPECT_EQ(SessionsOf(2), (std::vector<int>{1, 4}));
  EXPECT_EQ(sessiontest::ReadFile(other / "2" / "Sess0007" / "Session.dat"), "archived");
  EXPECT_TRUE(fs::exists(other / "2" / "ClSn.dat"));
}

}  // namespace
