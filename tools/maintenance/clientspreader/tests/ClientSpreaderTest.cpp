// ClientSpreader run as Runbridge runs it, on a data root of its own with a
// main database made from "Main.emp".
#include "../../../upgrade/tests/UpgradeTestSupport.h"

#include <unistd.h>

#include "../CClientSpreaderDlg.h"
#include "ProgressTexts.h"
#include "datafiles/LanguageTexts.h"
#include "tools/upgrade/frame/UpgradeOwnerWindow.h"
#include "tools/upgrade/frame/UpgradeProgram.h"
#include "win32/Responder.h"
#include "win32/User.h"

namespace upgradetest {
namespace {

class ClientSpreader : public DataRootTest {
 protected:
  fs::path Main() const { return Root() / "csdb.qzr"; }
  fs::path ClientDatabase(int id) const { return Root() / "Clients" / std::to_string(id) / "ClSn.dat"; }
  std::string Log() const { return ReadFile(Root() / "clients.log"); }

  // Ana (1) with two sessions, Ben (2) without, Cy (3) archived to a folder
  // that is not there.
  fs::path MainDatabase(const fs::path& path) {
    FromTemplate("Main.emp", path);
    const std::string archive = win32::ToUtf8(win32::WindowsPath((dir_.path() / "gone").string()));
    const std::u16string archived = u"INSERT INTO Clients (ClientID, FirstName, Archived, ArchivePath) VALUES (3, 'Cy', "
                                    u"True, '" + win32::FromUtf8(archive) + u"')";
    Execute(path, {u"INSERT INTO Clients (ClientID, FirstName, LastName) VALUES (1, 'Ana', 'Ruiz')",
                   u"INSERT INTO Clients (ClientID, FirstName) VALUES (2, 'Ben')", archived.c_str(),
                   u"INSERT INTO Sessions (ClientID, SessionID, Description, IsReported) VALUES (1, 1, 'Calm', True)",
                   u"INSERT INTO Sessions (ClientID, SessionID, Description) VALUES (1, 2, 'Focus')"});
    return path;
  }

  // A client database of an older version: no IsReported, one session of
  // its own.
  void OldClientDatabase(int id) {
    const fs::path path = FromTemplate("ClSn.emp", ClientDatabase(id));
    Execute(path, {u"INSERT INTO Clients (ClientID, FirstName) VALUES (1, 'Ana')",
                   u"INSERT INTO Sessions (ClientID, SessionID, Description) VALUES (1, 9, 'Old')",
                   u"ALTER TABLE Sessions DROP COLUMN IsReported"});
  }

  std::vector<std::string> Sessions(int id) {
    return Column(ClientDatabase(id), u"SELECT Description FROM Sessions ORDER BY SessionID");
  }
};

TEST_F(ClientSpreader, EveryClientGetsItsDatabase) {
  MainDatabase(Main());
  EXPECT_EQ(Run("ClientSpreader"), 1);
  EXPECT_EQ(Log(), "Cannot create ClSn.dat for Client ID = 3\r\n");
  EXPECT_EQ(Column(ClientDatabase(1), u"SELECT LastName FROM Clients"), std::vector<std::string>{"Ruiz"});
  EXPECT_EQ(Sessions(1), (std::vector<std::string>{"Calm", "Focus"}));
  EXPECT_EQ(Column(ClientDatabase(2), u"SELECT FirstName FROM Clients"), std::vector<std::string>{"Ben"});
  EXPECT_EQ(Sessions(2), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(dir_.path() / "gone"));
  for (const auto& entry : fs::recursive_directory_iterator(Root()))
    EXPECT_NE(entry.path().extension(), ".new") << entry.path();
}

// Without argument an existing client database keeps its rows and only
// gains the newer columns; with one it is made anew from the main database.
TEST_F(ClientSpreader, DistributionThatCannotStartSaysSoAndWritesNoClient) {
  MainDatabase(Main());
  RunWithPreload("ClientSpreader", AURELON_REFUSED_THREADS_LIBRARY);
  EXPECT_EQ(Log(), "Could not create modifier thread. Distribution will exit now. \r\n");
  EXPECT_FALSE(fs::exists(ClientDatabase(1)));
}

TEST_F(ClientSpreader, ExistingClientDatabase) {
  MainDatabase(Main());
  OldClientDatabase(1);
  Run("ClientSpreader");
  EXPECT_EQ(Sessions(1), std::vector<std::string>{"Old"});
  EXPECT_EQ(Column(ClientDatabase(1), u"SELECT IsReported FROM Sessions"), std::vector<std::string>{"F"});
  Run("ClientSpreader", {"C"});
  EXPECT_EQ(Sessions(1), (std::vector<std::string>{"Calm", "Focus"}));
  EXPECT_EQ(Column(ClientDatabase(1), u"SELECT LastName FROM Clients"), std::vector<std::string>{"Ruiz"});
}

// The backup stands in for a missing main database; it makes the missing
// client databases, but never replaces one that is there.
TEST_F(ClientSpreader, BackupAsSource) {
  MainDatabase(Root() / "Clients" / "BackupMain.qzr");
  OldClientDatabase(1);
  Run("ClientSpreader", {"C"});
  EXPECT_EQ(Sessions(1), std::vector<std::string>{"Old"});
  EXPECT_TRUE(HasColumn(ClientDatabase(1), u"Sessions", u"IsReported"));
  EXPECT_EQ(Column(ClientDatabase(2), u"SELECT FirstName FROM Clients"), std::vector<std::string>{"Ben"});
}

// Sessions the main database cannot give still leave every client its
// client row, and each client's turn says so; a client database already
// there is not replaced by one without its sessions.
TEST_F(ClientSpreader, UnreadableSessionsStillGiveEachClientItsRow) {
  Execute(MainDatabase(Main()), {u"DROP TABLE Sessions"});
  OldClientDatabase(1);
  EXPECT_EQ(Run("ClientSpreader", {"C"}), 1);
  EXPECT_EQ(Log(),
            "Cannot open Sessions table\r\nCannot open Sessions table\r\n"
            "Cannot create ClSn.dat for Client ID = 3\r\n");
  EXPECT_EQ(Sessions(1), std::vector<std::string>{"Old"});
  EXPECT_EQ(Column(ClientDatabase(2), u"SELECT FirstName FROM Clients"), std::vector<std::string>{"Ben"});
  EXPECT_EQ(Sessions(2), std::vector<std::string>{});
}

TEST_F(ClientSpreader, NothingToDistribute) {
  struct Case {
    bool mainThere;
    const char* line;
  };
  for (const Case& c : {Case{false, "Could not find or open main database\r\n"},
                        Case{true, "There is no clients in the main database\r\n"}}) {
    if (c.mainThere) FromTemplate("Main.emp", Main());
    EXPECT_EQ(Run("ClientSpreader"), 2);
    EXPECT_EQ(Log(), c.line);
    EXPECT_FALSE(fs::exists(Root() / "Clients" / "1"));
  }
}

// The dialog as the program runs it, watched from inside: the progress
// text after each client, and the window that owns the dialog.
class WatchedSpreaderDlg : public ProgressTexts<CClientSpreaderDlg> {
 public:
  using ProgressTexts::ProgressTexts;
  HWND owner = nullptr;

 protected:
  void OnProgressText() override { owner = ::GetWindow(m_hWnd, GW_OWNER); }
};

// Started by Runbridge with " C": each client handled shows "Client n of
// total", and the dialog is owned by a window that is never shown.
TEST_F(ClientSpreader, ProgressNamesEachClientOfTheTotalUnderAnInvisibleOwner) {
  ::chdir(AURELON_PROGRAM_DIR);
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  RegisterUpgradeDialogTemplate(CClientSpreaderDlg::kValues);
  MainDatabase(Main());
  win32::ScriptedResponder responder;
  responder.OnDialog(CClientSpreaderDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  const UpgradeOwnerWindow owner(_T(" C"));
  ASSERT_NE(owner.Window(), nullptr);
  WatchedSpreaderDlg dialog(_T(" C"), owner.Window());
  dialog.DoModal();
  EXPECT_EQ(dialog.progressTexts, (std::vector<std::u16string>{u"Client 1 of 3", u"Client 2 of 3", u"Client 3 of 3"}));
  EXPECT_EQ(dialog.owner, owner.Window()->m_hWnd);
  EXPECT_FALSE(::IsWindowVisible(owner.Window()->m_hWnd));
  EXPECT_EQ(UpgradeOwnerWindow(CString()).Window(), nullptr) << "no command line, no owner";
}

}  // namespace
}  // namespace upgradetest
