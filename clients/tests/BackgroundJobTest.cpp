// The package import on the browser's worker thread: what it copies, that
// its boxes come from the user-interface thread, and that the wait dialog
// closes when the worker ends.
#include <thread>

#include "BrowserTest.h"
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
  EXPECT_FALSE(fs::exists(Root() / "loose.txt"));
  EXPECT_FALSE(fs::exists(Root() / "Clients" / "1"));
  TCHAR stored[MAX_PATH] = {};
  GetPrivateProfileString(_T("GLOBAL_OPTIONS"), _T("Packaging_Path"), _T(""), stored, MAX_PATH,
                          sessiontest::SuitePath(Root() / "ZedorIred.ini"));
  EXPECT_EQ(CString(stored), sessiontest::SuitePath(package));
  for (const std::thread::id& thread : boxThreads) EXPECT_EQ(thread, uiThread);
}

}  // namespace
