// SuiteMover on a temporary earlier installation, its product key in a
// registry of the test's own.
#include "../../../upgrade/tests/UpgradeTestSupport.h"

#include <unistd.h>

#include "../CSuiteMoverDlg.h"
#include "datafiles/LanguageTexts.h"
#include "tools/upgrade/frame/UpgradeProgram.h"
#include "ProgressTexts.h"
#include "win32/Registry.h"
#include "win32/Responder.h"
#include "win32/User.h"
#include "win32/UserCursor.h"
#include "win32/WinError.h"

namespace upgradetest {
namespace {

class SuiteMover : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    environment_.Set("AURELON_REGISTRY_DIR", (dir_.path() / "registry").string());
    fs::create_directories(dir_.path() / "registry");
  }

  fs::path Old() const { return dir_.path() / "Old Aurelon"; }
  std::string Log() const { return ReadFile(Root() / "relocation.log"); }

  // The product key in one hive; a version of 0 writes none.
  void ProductKey(HKEY hive, DWORD version, bool withFolder = true) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(hive, u"SOFTWARE\\Veltrane\\Somnexa Aurelon", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    if (withFolder) {
      const std::u16string folder = win32::WindowsPath(Old().string());
      RegSetValueEx(key, u"AurelonDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                    static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t)));
    }
    if (version != 0) RegSetValueEx(key, u"VersionNum", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version), 4);
    RegCloseKey(key);
  }

  // Files at every level of known folders, one four levels deep, the old
  // pure tones, a folder that stays and the client database.
  void OldInstallation() {
    for (const char* file : {"Pictures/a.png", "pictures2/x.txt", "Screens/Calm/b.scr", "Screens/Calm/Night/c.scr",
                             "Screens/Deep/1/2/d.scr", "PureTones/t.wav", "Resources/r.bmp", "csdb.qzr"})
      WriteFile(Old() / file, std::string("old ") + file);
  }
};

TEST_F(SuiteMover, MovesTheKnownFoldersFromTheUsersKey) {
  OldInstallation();
  WriteFile(Root() / "Screens" / "Calm" / "b.scr", "already there");
  ProductKey(HKEY_CURRENT_USER, 0);
  EXPECT_EQ(Run("SuiteMover"), 1);
  EXPECT_EQ(ReadFile(Root() / "Pictures" / "a.png"), "old Pictures/a.png");
  EXPECT_EQ(ReadFile(Root() / "Screens" / "Calm" / "Night" / "c.scr"), "old Screens/Calm/Night/c.scr");
  EXPECT_EQ(ReadFile(Root() / "Screens" / "Calm" / "b.scr"), "already there");
  const std::string kept = win32::ToUtf8(win32::WindowsPath((Old() / "Screens" / "Calm" / "b.scr").string()));
  EXPECT_EQ(Log().rfind("Cannot move file " + kept + ". Error ", 0), 0u) << Log();
  EXPECT_TRUE(fs::exists(Old() / "Screens" / "Calm" / "b.scr"));
  EXPECT_FALSE(fs::exists(Old() / "Pictures"));
  EXPECT_FALSE(fs::exists(Old() / "Screens" / "Calm" / "Night"));
  // Below the third level nothing moves, and the folders above stay.
  EXPECT_TRUE(fs::exists(Old() / "Screens" / "Deep" / "1" / "2" / "d.scr"));
  EXPECT_FALSE(fs::exists(Root() / "Screens" / "Deep" / "1" / "2"));
  EXPECT_FALSE(fs::exists(Old() / "PureTones"));
  EXPECT_FALSE(fs::exists(Root() / "PureTones"));
  for (const char* stays : {"pictures2/x.txt", "Resources/r.bmp", "csdb.qzr"}) EXPECT_TRUE(fs::exists(Old() / stays));
}

// From version 500 the data root already holds the client database and the
// third-level files: the old copies go where the data root has its own, and
// are kept (and logged) where it has none.
TEST_F(SuiteMover, LaterInstallationDeletesOnlyCopiesHeldInTheDataRoot) {
  OldInstallation();
  WriteFile(Root() / "Screens" / "Calm" / "Night" / "c.scr", "newer");
  ProductKey(HKEY_LOCAL_MACHINE, 680);
  EXPECT_EQ(Run("SuiteMover"), 1);
  EXPECT_FALSE(fs::exists(Old() / "Screens" / "Calm" / "Night"));
  EXPECT_EQ(ReadFile(Root() / "Screens" / "Calm" / "Night" / "c.scr"), "newer");
  EXPECT_EQ(ReadFile(Root() / "Screens" / "Calm" / "b.scr"), "old Screens/Calm/b.scr");
  EXPECT_TRUE(fs::exists(Old() / "csdb.qzr"));
  const std::string kept = win32::ToUtf8(win32::WindowsPath((Old() / "csdb.qzr").string()));
  EXPECT_EQ(Log(), "Kept file " + kept + ": the data root holds no copy of it\r\n");

  WriteFile(Root() / "csdb.qzr", "newer");
  EXPECT_EQ(Run("SuiteMover"), 0);
  EXPECT_FALSE(fs::exists(Old() / "csdb.qzr"));
  EXPECT_EQ(ReadFile(Root() / "csdb.qzr"), "newer");
}

// Each known folder is gone through to its depth before the next one: the
// log names the files that could not move in that order.
TEST_F(SuiteMover, FoldersAreMovedOneAfterTheOther) {
  for (const char* file : {"AVI/a.avi", "AVI/m/x.avi", "Channels/y.chn"}) WriteFile(Old() / file, file);
  for (const char* file : {"AVI/m/x.avi", "Channels/y.chn"}) WriteFile(Root() / file, "already there");
  ProductKey(HKEY_CURRENT_USER, 0);
  EXPECT_EQ(Run("SuiteMover"), 1);
  std::string expected;
  for (const char* file : {"AVI/m/x.avi", "Channels/y.chn"})
    expected += "Cannot move file " + win32::ToUtf8(win32::WindowsPath((Old() / file).string())) + ". Error 183\r\n";
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(ReadFile(Root() / "AVI" / "a.avi"), "AVI/a.avi");
}

TEST_F(SuiteMover, MoveThatCannotStartSaysSoAndMovesNothing) {
  OldInstallation();
  ProductKey(HKEY_CURRENT_USER, 0);
  RunWithPreload("SuiteMover", AURELON_REFUSED_THREADS_LIBRARY);
  EXPECT_EQ(Log(), "Could not create modifier thread. Modify will exit now. \r\n");
  EXPECT_TRUE(fs::exists(Old() / "Pictures" / "a.png"));
}

TEST_F(SuiteMover, WithoutProductKeyNothingMoves) {
  OldInstallation();
  EXPECT_EQ(Run("SuiteMover"), 2);
  ProductKey(HKEY_CURRENT_USER, 0, false);
  EXPECT_EQ(Run("SuiteMover"), 2);
  EXPECT_TRUE(fs::exists(Old() / "Pictures" / "a.png"));
  EXPECT_FALSE(fs::exists(Root() / "Pictures"));
}

// Without the product key not even the data root's folders are made.
TEST_F(SuiteMover, WithoutProductKeyNoDataRootIsMade) {
  OldInstallation();
  fs::remove_all(dir_.path() / "Veltrane");
  EXPECT_EQ(Run("SuiteMover"), 2);
  EXPECT_FALSE(fs::exists(dir_.path() / "Veltrane"));
}

// The dialog as the program runs it, watched from inside: the progress
// text after each file.
using WatchedSuiteMoverDlg = ProgressTexts<CSuiteMoverDlg>;

class SuiteMoverDialog : public SuiteMover {
 protected:
  void SetUp() override {
    SuiteMover::SetUp();
    ::chdir(AURELON_PROGRAM_DIR);
    ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
    RegisterUpgradeDialogTemplate(CSuiteMoverDlg::kValues);
    responder_.OnDialog(CSuiteMoverDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  }

  win32::ScriptedResponder responder_;
};

// Files of the first and second level, two of the third: an earlier
// installation moves all four with a number each; a later one deletes the
// third-level copies without one, so the count ends short of the total.
TEST_F(SuiteMoverDialog, ThirdLevelFilesOfALaterInstallationShowNoNumber) {
  struct Case {
    DWORD version;
    std::vector<std::u16string> shown;
  };
  const Case cases[] = {
      {0, {u"File 1 of 4", u"File 2 of 4", u"File 3 of 4", u"File 4 of 4"}},
      {680, {u"File 1 of 4", u"File 2 of 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    fs::remove_all(Old());
    fs::remove_all(Root());
    for (const char* file : {"Pictures/a.png", "Screens/Calm/b.scr", "Screens/Calm/Night/c.scr",
                             "Screens/Calm/Night/d.scr"}) {
      WriteFile(Old() / file, file);
      // A later installation keeps its own copies of the third level.
      if (c.version != 0 && std::string(file).find("Night") != std::string::npos) WriteFile(Root() / file, file);
    }
    ProductKey(HKEY_CURRENT_USER, c.version);
    WatchedSuiteMoverDlg dialog{CString()};
    dialog.DoModal();
    EXPECT_EQ(dialog.progressTexts, c.shown);
    EXPECT_FALSE(fs::exists(Old() / "Screens")) << "every file went";
  }
}

// A missing product key is told under the busy cursor of the run's start;
// the cursor is given back once the box is answered.
TEST_F(SuiteMoverDialog, StartOfTheRunShowsTheBusyCursor) {
  const UINT_PTR before = win32::ShownCursorShape();
  UINT_PTR atBox = 0;
  responder_.OnMessageBox(u"", [&]() -> INT_PTR {
    atBox = win32::ShownCursorShape();
    return IDOK;
  });
  WatchedSuiteMoverDlg dialog{CString()};
  dialog.DoModal();
  EXPECT_EQ(atBox, reinterpret_cast<UINT_PTR>(IDC_WAIT));
  EXPECT_EQ(win32::ShownCursorShape(), before);
}

// A data root that cannot be had, for each way GetCommonDataFolder fails:
// the box names the failure, nothing moves and no log is written anywhere.
TEST_F(SuiteMover, WithoutADataRootTheBoxSaysWhyAndNothingMoves) {
  struct Case {
    const char* appData;    // below the test's folder
    const char* dangling;   // a link to nowhere where a folder should be
    const char* message;
  };
  const Case cases[] = {
      {"file/appdata", nullptr, "The common data folder is not available."},
      {"maker", "maker/Veltrane", "The access rights of the maker's data folder cannot be set."},
      {"product", "product/Veltrane/Aurelon", "The access rights of the product's data folder cannot be set."},
  };
  WriteFile(dir_.path() / "file", "not a folder");
  OldInstallation();
  ProductKey(HKEY_CURRENT_USER, 680);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appData);
    if (c.dangling != nullptr) {
      fs::create_directories((dir_.path() / c.dangling).parent_path());
      fs::create_symlink(dir_.path() / "nowhere", dir_.path() / c.dangling);
    }
    environment_.Set("AURELON_COMMON_APPDATA", (dir_.path() / c.appData).string());
    const fs::path errors = dir_.path() / "stderr.txt";
    testx::ChildProcess child("/bin/sh", {"-c", "exec \"$0\" 2>\"$1\"", (ProgramDir() / "SuiteMover").string(),
                                          errors.string()});
    EXPECT_EQ(child.WaitFor(std::chrono::seconds(60)), 2);
    EXPECT_EQ(ReadFile(errors), std::string("SuiteMover: ") + c.message + "\n");
  }
  EXPECT_TRUE(fs::exists(Old() / "Pictures" / "a.png"));
  EXPECT_TRUE(fs::exists(Old() / "csdb.qzr"));
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
    EXPECT_NE(entry.path().filename(), "relocation.log") << entry.path();
}

}  // namespace
}  // namespace upgradetest
