// Deleting favourites: their files, a file that cannot go reported while the
// others go, and their links removed by the real shortcut program in a test
// home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "FavouriteLinks.h"
#include "HandlerWindowProc.h"
#include "SessionEnvironment.h"
#include "datafiles/LanguageTexts.h"
#include "library/FavouriteDeletion.h"
#include "library/FavouriteWorkingCopy.h"
#include "win32/PlainWindowClass.h"
#include "win32/Responder.h"
#include "win32/UserCursor.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from a new data root with a menu folder and a desktop inside it. The
// environment variables point the shortcut program there, so the links it removes are the test's
// own.
class FavouriteDeletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    home = sessiontest::DataRoot() / "home";
    fs::create_directories(QuickStarts());
    fs::create_directories(home / "Desktop");
    ::setenv("AURELON_COMMON_PROGRAMS", (home / "applications").c_str(), 1);
    ::setenv("AURELON_COMMON_DESKTOP", (home / "Desktop").c_str(), 1);
    ::setenv("AURELON_APPDATA", (home / "config").c_str(), 1);  // the menu's merge file
    const fs::path program = sessiontest::AppFolder() / "Shortcut";
    // Linked only when it is not there: two tests take the program away, and the next SetUp puts
    // the link back.
    if (!fs::exists(program)) fs::create_symlink(fs::path(AURELON_PROGRAM_DIR) / "Shortcut", program);
    ASSERT_TRUE(EnsureFavouritesFolder());
  }
  // The variables belong to the whole process and would otherwise reach the tests that run later.
  void TearDown() override {
    ::unsetenv("AURELON_COMMON_PROGRAMS");
    ::unsetenv("AURELON_COMMON_DESKTOP");
    ::unsetenv("AURELON_APPDATA");
  }

  // The middle of this path is the menu folder that the tests pass to RemoveFavouriteShortcuts in
  // its Windows spelling; the links lie in "Quick Starts" below it.
  fs::path QuickStarts() const { return home / "applications" / "Somnexa" / "Aurelon" / "Quick Starts"; }
  static fs::path Presets() { return sessiontest::DataRoot() / "Presets"; }

  fs::path home;
  // Answers the message boxes and keeps each request, so a test can check what the user was told,
  // or that nothing was said.
  win32::ScriptedResponder responder;
};

TEST_F(FavouriteDeletionTest, RemovedFavouritesLoseTheirLinksAndOthersKeepThem) {
  // The name with spaces and quotes must come through the call of the shortcut program unchanged,
  // or its links would stay. Calm.fvr has no link at all, which must not count as a failure.
  for (const char* name : {"Calm.fvr", "Mia \"deep\" sleep.fvr", "Kept.fvr"}) sessiontest::WriteFile(Presets() / name, "x");
  for (const char* link : {"Mia \"deep\" sleep.desktop", "Kept.desktop"}) WriteFavouriteLink(home / "Desktop" / link);
  WriteFavouriteLink(QuickStarts() / "Mia \"deep\" sleep.desktop");
  const std::vector<CString> removed =
      DeleteFavouriteFiles(nullptr, {_T("Calm.fvr"), _T("Mia \"deep\" sleep.fvr"), _T("Gone.fvr")});
  EXPECT_EQ(removed, (std::vector<CString>{_T("Calm.fvr"), _T("Mia \"deep\" sleep.fvr")}))
      << "a missing file is passed over";
  // Takes the list that the deletion returned, not the one it was given, so links are removed only
  // for favourites whose files are really gone.
  EXPECT_TRUE(RemoveFavouriteShortcuts(nullptr, _T("Somnexa\\Aurelon"), removed));
  EXPECT_FALSE(fs::exists(home / "Desktop" / "Mia \"deep\" sleep.desktop"));
  EXPECT_FALSE(fs::exists(QuickStarts() / "Mia \"deep\" sleep.desktop"));
  EXPECT_TRUE(fs::exists(home / "Desktop" / "Kept.desktop"));
  EXPECT_TRUE(fs::exists(Presets() / "Kept.fvr"));
  EXPECT_TRUE(responder.Requests().empty());
}

TEST_F(FavouriteDeletionTest, FileThatCannotGoIsReportedAndTheOthersGo) {
  // A folder with content under the favourite's name cannot be deleted as a file, which makes the
  // failure certain whatever rights the test runs with.
  fs::create_directories(Presets() / "Held.fvr" / "inside");
  sessiontest::WriteFile(Presets() / "Calm.fvr", "x");
  WriteFavouriteLink(home / "Desktop" / "Calm.desktop");
  responder.OnMessageBox(u"", IDOK);
  const std::vector<CString> removed = DeleteFavouriteFiles(nullptr, {_T("Held.fvr"), _T("Calm.fvr")});
  // The file that stayed is left out of the result, so the next step does not touch its links.
  EXPECT_EQ(removed, std::vector<CString>{_T("Calm.fvr")});
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_NE(responder.Requests()[0].text.find(u"Held.fvr"), std::u16string::npos) << "the file is named";
  EXPECT_TRUE(RemoveFavouriteShortcuts(nullptr, _T("Somnexa\\Aurelon"), removed));
  EXPECT_FALSE(fs::exists(home / "Desktop" / "Calm.desktop"));
}

TEST_F(FavouriteDeletionTest, MissingProgramIsWarnedWithItsPath) {
  fs::remove(sessiontest::AppFolder() / "Shortcut");
  WriteFavouriteLink(home / "Desktop" / "Calm.desktop");
  responder.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(RemoveFavouriteShortcuts(nullptr, _T("Somnexa\\Aurelon"), {_T("Calm.fvr")}));
  ASSERT_EQ(responder.Requests().size(), 1u);
  // The warning is put together from two program texts and the path in Windows form, ending in
  // shortcut.exe although the file on disk is called Shortcut.
  const CString expected = LoadLangString(2291) + _T("\n") + LoadLangString(1044) + g_strAppFolder + _T("\\shortcut.exe");
  EXPECT_EQ(responder.Requests()[0].text, std::u16string(expected.GetString()));
  // Without the program nothing removes the link, and the false result says so.
  EXPECT_TRUE(fs::exists(home / "Desktop" / "Calm.desktop"));
}

// The user is shown that the editor waits: a stand-in for the shortcut
// program holds on until the editor's thread has looked at its cursor.
TEST_F(FavouriteDeletionTest, TheWaitCursorShowsWhileTheShortcutProgramRuns) {
  const fs::path program = sessiontest::AppFolder() / "Shortcut";
  // Two files serve as signals: the script creates "started" once it runs, and the window's
  // handler creates "release" to let it end.
  const fs::path started = home / "started", release = home / "release";
  // The link must go first, since writing through it would overwrite the real program.
  fs::remove(program);
  sessiontest::WriteFile(program, "#!/bin/sh\n: > '" + started.string() + "'\nwhile [ ! -e '" + release.string() +
                                      "' ]; do sleep 0.01; done\n");
  fs::permissions(program, fs::perms::owner_all);
  WriteFavouriteLink(home / "Desktop" / "Calm.desktop");
  static const char16_t* const className = win32::RegisterPlainWindowClass(u"CursorLook", testwindow::HandlerProc);
  std::vector<UINT_PTR> shapes;
  auto* handler = new testwindow::Handler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_APP) return std::nullopt;
    // The cursor is read before the release file is written, so the script is certain to be still
    // running at that moment.
    shapes.push_back(win32::ShownCursorShape());
    sessiontest::WriteFile(release, "");
    return 0;
  });
  // The window belongs to the thread that calls RemoveFavouriteShortcuts. The posted message
  // arrives only if that call handles messages while it waits; if it did not, the script would
  // never be released and the test would hang.
  const HWND looker = CreateWindowEx(0, className, u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, handler);
  // Waits on a second thread, as this one is busy in the call below. It posts rather than sends,
  // so it ends without waiting for the answer.
  std::thread asker([&] {
    while (!fs::exists(started)) std::this_thread::yield();
    ::PostMessage(looker, WM_APP, 0, 0);
  });
  RemoveFavouriteShortcuts(nullptr, _T("Somnexa\\Aurelon"), {_T("Calm.fvr")});
  asker.join();
  DestroyWindow(looker);
  // Removes the script, so that the next SetUp finds no program and links the real one again.
  fs::remove(program);
  // One entry also shows that the handler ran exactly once.
  EXPECT_EQ(shapes, std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(IDC_WAIT)});
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW)) << "the former cursor comes back";
}

}  // namespace
