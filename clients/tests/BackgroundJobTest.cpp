// The package import on the browser's worker thread: what it copies, that
// its boxes come from the user-interface thread, and that the wait dialog
// closes when the worker ends.
#include <thread>

#include "BrowserTest.h"
#include "ScreenFixtures.h"
#include "datafiles/ContentCopy.h"
#include "clients/PackageImport.h"
#include "dialogs/CWarningDlg.h"
#include "win32/Profile.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

TEST(PackageImport, ContentFolderNamesIgnoreCase) {
  EXPECT_TRUE(IsContentFolderName(_T("scripts")));
  EXPECT_TRUE(IsContentFolderName(_T("HRV_REPORT_CLASSICS")));
  EXPECT_FALSE(IsContentFolderName(_T("Clients")));
}

TEST_F(BrowserTest, APackageIsImportedOnAWorkerBehindTheWaitDialog) {
  WriteSettings(0, 0);
  const fs::path package = Root() / "pkg";  // not a content folder: never copied into itself
  PutFile(package / "Scripts" / "walk.prt", "new script");  // replaces the data root's
  PutFile(package / "Screens" / "Set" / "a.scr", "screen");
  PutFile(package / "Screens" / "Set" / "Sub" / "deep.scr", "too deep");
  PutFile(package / "Stims" / "Set" / "Sub" / "deep.stm", "too deep, and nothing else for its folder");
  PutFile(package / "Clients" / "1" / "ClSn.dat", "not content");
  PutFile(package / "loose.txt", "not in a folder");
  const std::thread::id uiThread = std::this_thread::get_id();
  int waitShown = 0;
  folderChoices = {Root(), package};  // the data root itself is refused
  responder.OnDialog(CWarningDlg::IDD, [&](HWND) -> win32::ModalAnswer {
    ++waitShown;
    return std::nullopt;  // runs until the worker's end closes it
  });
  RunBrowser(
      [&](Dlg&, HWND hwnd) { ::SendMessage(hwnd, WM_COMMAND, Dlg::kPackageImporterCommand, 0); }, IDYES);
  EXPECT_EQ(waitShown, 1);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(2624), Text(2623), Text(2625)}));
  EXPECT_TRUE(sessiontest::ReadFile(Root() / "Scripts" / "walk.prt") == "new script");
  EXPECT_TRUE(fs::exists(Root() / "Screens" / "Set" / "a.scr"));
  EXPECT_FALSE(fs::exists(Root() / "Screens" / "Set" / "Sub"));
  EXPECT_FALSE(fs::exists(Root() / "Stims")) << "a content folder is made only for a file it receives";
  EXPECT_FALSE(fs::exists(Root() / "loose.txt"));
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "1"));
  TCHAR stored[MAX_PATH] = {};
  GetPrivateProfileString(_T("GLOBAL_OPTIONS"), _T("Packaging_Path"), _T(""), stored, MAX_PATH,
                          sessiontest::SuitePath(Root() / "ZedorIred.ini"));
  EXPECT_EQ(CString(stored), sessiontest::SuitePath(package));
  for (const std::thread::id& thread : boxThreads) EXPECT_EQ(thread, uiThread);
}

// The content library's packager hands the browser one item: a screen is
// packed from its channel set's folder, with that channel set, into a
// folder named after it in capitals; an older package is replaced only
// after the user agreed.
TEST_F(BrowserTest, AScreenIsPackedWithItsChannelSetIntoAFolderNamedAfterIt) {
  WriteSettings(0, 0);
  reviewtest::MakeScreen(
      {"relax.scr", _T("Relax"), _T(""), 0, {_T("INSERT INTO ScreenInfo (Description, ChannelSet) VALUES ('Relax', 'set.chs')")}});
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  const fs::path packages = Root() / "packages";
  PutFile(packages / "RELAX" / "stale.txt", "an older package");
  responder.OnDialog(CWarningDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  struct Case {
    INT_PTR replace;  // the answer to "replace the package?"
    std::vector<std::u16string> boxes;
    bool packed;
  };
  const Case cases[] = {{IDNO, {Text(2595)}, false}, {IDYES, {Text(2595), Text(2300)}, true}};
  for (const Case& c : cases) {
    folderChoices = {packages};
    RunBrowser(
        [](Dlg& browser, HWND) {
          browser.m_strPackItem = _T("relax.scr");
          browser.m_nItemKind = contentItemScreen;
          EXPECT_TRUE(browser.StartPackagingJob(2));
        },
        c.replace);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(fs::exists(packages / "RELAX" / "Screens" / "set" / "relax.scr"), c.packed);
    EXPECT_EQ(fs::exists(packages / "RELAX" / "Channels" / "set.chs"), c.packed);
    EXPECT_NE(fs::exists(packages / "RELAX" / "stale.txt"), c.packed);
  }
  TCHAR stored[MAX_PATH] = {};
  GetPrivateProfileString(_T("GLOBAL_OPTIONS"), _T("Packaging_Path"), _T(""), stored, MAX_PATH,
                          sessiontest::SuitePath(Root() / "ZedorIred.ini"));
  EXPECT_EQ(CString(stored), sessiontest::SuitePath(packages));
}

TEST_F(BrowserTest, ACancelledPackageFolderStartsNoJob) {
  WriteSettings(0, 0);
  Program().m_strPackagingPath = _T("C:\\Before");
  RunBrowser([](Dlg& browser, HWND) {
    browser.m_strPackItem = _T("walk.prt");
    browser.m_nItemKind = contentItemScript;
    EXPECT_FALSE(browser.StartPackagingJob(2));
  });
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Program().m_strPackagingPath, CString(_T("C:\\Before")));
}

}  // namespace
