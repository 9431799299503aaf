// A client's folder copied with and without the content its sessions need,
// and a "Dependences" folder installed into the data root.
#include <gtest/gtest.h>

#include "BrowserTest.h"
#include "ScreenFixtures.h"
#include "datafiles/ContentCopy.h"
#include "datafiles/DataFileTrailers.h"
#include "db/SettingsRecords.h"
#include "win32/Utf.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

// Each test starts with client 1 and two sessions whose settings name a channel set with a screen,
// and a script. The tests then copy the client's folder in one of three modes, or install a
// content folder directly, and judge the result by the files on disk and the message boxes
// gathered in boxes.
class ClientFolders : public BrowserTest {
 protected:
  void SetUp() override {
    // The base goes first because it makes the data root that the rows and files below are written
    // into.
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("Alba")}});
    // Session 1 ran the channel set with screen a.scr shown; session 2 ran
    // the script.
    AddSessions({{1, 1, _T("set.chs"), true}, {1, 2, _T("walk.prt")}});
    // The screen's own row names set.chs, and the tests look for the file under Screens/set, the
    // channel set's name without its extension.
    reviewtest::MakeScreen(
        {"a.scr", _T("Alpha"), _T(""), 0, {_T("INSERT INTO ScreenInfo (Description, ChannelSet) VALUES ('Alpha', 'set.chs')")}});
    WriteSessionSettings(1, 1, {_T("INSERT INTO SessionSettings (ODScreenNumber, ODScreen1FileName) VALUES (1, 'a.scr')")});
    WriteSessionSettings(1, 2, {_T("INSERT INTO SessionSettings (ScriptFileName) VALUES ('walk.prt')")});
    g_nCurrentClientID = 1;
  }

  static CString Suite(const fs::path& path) { return sessiontest::SuitePath(path); }
};

TEST_F(ClientFolders, APlainCopyTakesFilesAndSessionFilesButNoSubfolders) {
  const fs::path client = Root() / "Clients" / "1";
  sessiontest::WriteFile(client / "ClSn.dat", "rows");
  sessiontest::WriteFile(SessionFolder(1, 2) / "Session.dat", "recorded");
  // Makes the source read-only, so that the later permission check can tell whether the copy
  // clears that state or carries it along.
  fs::permissions(SessionFolder(1, 2) / "Session.dat", fs::perms::owner_read);
  PutFile(SessionFolder(1, 2) / "Dependences" / "Scripts" / "walk.prt", "old");
  const fs::path archive = Root() / "archive" / "1";
  // Creates only the parent; the client folder "1" itself is left for the copy to make.
  fs::create_directories(archive.parent_path());
  CMainDatabaseDlg browser(nullptr);
  ASSERT_TRUE(browser.CopyClientSessionFolders(Suite(client), Suite(archive), CMainDatabaseDlg::kCopyPlain));
  EXPECT_EQ(sessiontest::ReadFile(archive / "ClSn.dat"), "rows");
  EXPECT_EQ(sessiontest::ReadFile(archive / "Sess0002" / "Session.dat"), "recorded");
  EXPECT_NE(fs::status(archive / "Sess0002" / "Session.dat").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(fs::exists(archive / "Sess0001" / "Settings.dat"));
  EXPECT_FALSE(fs::exists(archive / "Sess0002" / "Dependences"));
  // Either session number is accepted, so the test does not depend on the order in which the
  // session folders are visited.
  EXPECT_TRUE(g_nCurrentSessionID == 1 || g_nCurrentSessionID == 2);
}

TEST_F(ClientFolders, ContentCollectedOnExportIsInstalledOnImport) {
  const fs::path exported = Root() / "export" / "1";
  fs::create_directories(exported.parent_path());
  RunBrowser([&](Dlg& browser, HWND) {
    browser.m_nJobMode = scriptCopyNamed;
    EXPECT_TRUE(browser.CopyClientSessionFolders(Suite(Root() / "Clients" / "1"), Suite(exported),
                                                 CMainDatabaseDlg::kCopyCollectingContent));
  });
  // Content is collected per session: the channel set and its screen go under Sess0001, the script
  // under Sess0002, because each session's settings name different files.
  EXPECT_TRUE(fs::exists(exported / "Sess0001" / "Dependences" / "Channels" / "set.chs"));
  EXPECT_TRUE(fs::exists(exported / "Sess0001" / "Dependences" / "Screens" / "set" / "a.scr"));
  EXPECT_TRUE(fs::exists(exported / "Sess0002" / "Dependences" / "Scripts" / "walk.prt"));
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : win32::ToUtf8(boxes[0]));

  // Another installation: the content is gone from its data root until the
  // client comes in with it.
  for (const char* file : {"Channels/set.chs", "Screens/set/a.scr", "Scripts/walk.prt"}) fs::remove(Root() / file);
  RunBrowser([&](Dlg& browser, HWND) {
    // The target number differs from the exported one, 1 against 9, so the client's files must
    // follow the target path while the content goes to the shared folders of the data root.
    EXPECT_TRUE(browser.CopyClientSessionFolders(Suite(exported), Suite(Root() / "Clients" / "9"),
                                                 CMainDatabaseDlg::kCopyInstallingContent));
  });
  for (const char* file : {"Channels/set.chs", "Screens/set/a.scr", "Scripts/walk.prt"})
    EXPECT_TRUE(fs::exists(Root() / file)) << file;
  // Installed content must not also stay in the imported session folder.
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "9" / "Sess0001" / "Dependences"));
}

// A favourite-based session whose script is gone still takes its favourite
// along; only what the script names is missing.
TEST_F(ClientFolders, AFavouriteIsCollectedEvenWhenItsScriptCannotBeRead) {
  AddSessions({{1, 3, _T("gone.prt")}});
  WriteSessionSettings(1, 3, {_T("INSERT INTO SessionSettings (ScriptFileName) VALUES ('gone.prt')")});
  reviewtest::CopyTemplate("Presets.emp", Root() / "Presets" / "fav.fvr");
  {
    // The block destroys the database object before the browser starts working with the same
    // client database.
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    // SessionID alone is enough here, since the fixture made only sessions 1 and 2 and this test
    // added the single 3.
    ASSERT_TRUE(database.Execute(
        _T("UPDATE Sessions SET FavouriteBased = TRUE, FavouriteFileName = 'fav.fvr' WHERE SessionID = 3")));
  }
  const fs::path exported = Root() / "export" / "1";
  fs::create_directories(exported.parent_path());
  RunBrowser([&](Dlg& browser, HWND) {
    browser.m_nJobMode = scriptCopyNamed;
    // The result is not checked; the collected files and the box decide the test.
    browser.CopyClientSessionFolders(Suite(Root() / "Clients" / "1"), Suite(exported),
                                     CMainDatabaseDlg::kCopyCollectingContent);
  });
  EXPECT_TRUE(fs::exists(exported / "Sess0003" / "Dependences" / "Presets" / "fav.fvr"));
  EXPECT_FALSE(fs::exists(exported / "Sess0003" / "Dependences" / "Scripts" / "gone.prt"));
  EXPECT_FALSE(boxes.empty()) << "the script that cannot be read is named";
}

// A hostile or damaged folder installs only into the content folders: no
// client folder, no folder named like a database, nothing of unknown
// folders; a subfolder where files belong stops the installation; pages
// already there are kept.
TEST_F(ClientFolders, InstallingWritesOnlyIntoContentFolders) {
  const fs::path dependences = Root() / "incoming" / "Dependences";
  PutFile(dependences / "Clients" / "1" / "ClSn.dat", "forged");
  PutFile(dependences / "csdb.qzr" / "x", "forged");
  PutFile(dependences / "Stuff" / "y", "forged");
  PutFile(dependences / "..\\x" / "y", "forged");  // a name that climbs once it is a Windows path
  PutFile(dependences / "HTML5" / "page.html", "new");
  // HTML5 may hold nested folders, so this file must arrive, unlike the one in the Pictures
  // subfolder below.
  PutFile(dependences / "HTML5" / "deep" / "more.html", "more");
  PutFile(dependences / "Pictures" / "ok.bmp", "picture");
  PutFile(dependences / "Pictures" / "sub" / "z.bmp", "deeper");
  PutFile(Root() / "HTML5" / "page.html", "kept");
  const fs::path clientDb = Root() / "Clients" / "1" / "ClSn.dat";
  sessiontest::WriteFile(clientDb, "own");

  CMainDatabaseDlg browser(nullptr);
  // The lambda ignores the dialog it is handed and installs through the browser object declared
  // above.
  RunBrowser([&](Dlg&, HWND) { browser.InstallDependencyFolder(Suite(dependences)); });
  EXPECT_EQ(sessiontest::ReadFile(clientDb), "own");
  // Asks for a folder, not mere existence, so a plain file of that name in the data root would not
  // fail the test.
  EXPECT_FALSE(fs::is_directory(Root() / "csdb.qzr"));
  EXPECT_FALSE(fs::exists(Root() / "Stuff"));
  // The name "..\x" could land in three places: x in the data root if the dots were dropped,
  // incoming/x if resolved against the source folder, or x beside the data root if resolved
  // against the target.
  EXPECT_FALSE(fs::exists(Root() / "x"));
  EXPECT_FALSE(fs::exists(Root() / "incoming" / "x"));
  EXPECT_FALSE(fs::exists(Root().parent_path() / "x"));
  EXPECT_EQ(sessiontest::ReadFile(Root() / "HTML5" / "page.html"), "kept");
  EXPECT_EQ(sessiontest::ReadFile(Root() / "HTML5" / "deep" / "more.html"), "more");
  EXPECT_EQ(sessiontest::ReadFile(Root() / "Pictures" / "ok.bmp"), "picture");
  EXPECT_FALSE(fs::exists(Root() / "Pictures" / "sub"));
  // Exactly one box also means that the skipped folders and the page already present are passed
  // over without a message.
  EXPECT_EQ(boxes.size(), 1u) << "one copy error, at the subfolder";
}

}  // namespace
