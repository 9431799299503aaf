// Runbridge's window shows no text of its own while its list runs: opened
// over a list that names no program, it stays open for its completion
// message with nothing inside it to cut. That message, once the list has
// run, says in its caption and its text that the work is done. While a
// listed program runs, the hidden window waits below every other window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "../CRunbridgeDlg.h"
#include "DialogTextFit.h"
#include "../../../upgrade/tests/UpgradeIcon.h"
#include "TempDir.h"
#include "datafiles/LanguageTexts.h"
#include "win32/DialogState.h"
#include "win32/DisplayHooks.h"
#include "win32/Responder.h"
#include "win32/User.h"

namespace {

// The program folder is the folder the program starts in, and stays the
// same for the whole test program: one folder, with the language library
// and a list that names no program, serves every test.
class RunbridgeTextFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    std::filesystem::create_symlink(std::filesystem::path(AURELON_PROGRAM_DIR) / "libupgrade_lang.so",
                                    folder_->path() / "libupgrade_lang.so");
    std::ofstream(folder_->path() / "ModifyFiles.dat") << "Notes.txt";
    ASSERT_EQ(::chdir(folder_->path().c_str()), 0);
    CRunbridgeDlg::RegisterTemplate();
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static std::unique_ptr<TempDir> folder_;
};

std::unique_ptr<TempDir> RunbridgeTextFit::folder_;

TEST_F(RunbridgeTextFit, TheWindowHasNoTextToCut) {
  CRunbridgeDlg dialog{CString()};
  ASSERT_TRUE(dialog.Create(CRunbridgeDlg::IDD));
  const bool ended = win32::DialogStateOf(dialog.m_hWnd)->ended;
  const std::string clipped = textfit::ClippedTexts(dialog.m_hWnd, "Runbridge");
  dialog.DestroyWindow();
  EXPECT_FALSE(ended) << "the window ended as it opened";
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

TEST_F(RunbridgeTextFit, TheWindowShowsTheProgramsIcon) {
  CRunbridgeDlg dialog{CString()};
  ASSERT_TRUE(dialog.Create(CRunbridgeDlg::IDD));
  const bool shown = upgradetest::ShowsUpgradeIcon(dialog.m_hWnd);
  dialog.DestroyWindow();
  EXPECT_TRUE(shown);
}

TEST_F(RunbridgeTextFit, TheLastWordSaysTheWorkIsDone) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  win32::ScriptedResponder responder;
  responder.OnDialog(CRunbridgeDlg::IDD, [](HWND) { return win32::ModalAnswer(); }).OnMessageBox(u"", IDOK);
  CRunbridgeDlg dialog{CString()};
  EXPECT_EQ(dialog.DoModal(), 0);
  const auto asked = responder.Requests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].caption, u"Data File Upgrade");
  EXPECT_EQ(asked[1].text, u"The data files of this installation have been brought up to date.");
}

// While a program of its list runs, the hidden window waits at the bottom
// of the window order, below a window opened before it. The program, a
// stand-in of the program folder, says that it runs and waits to be let go.
TEST_F(RunbridgeTextFit, TheHiddenWindowWaitsAtTheBottomWhileTheListRuns) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  const std::filesystem::path folder = folder_->path();
  const std::string started = (folder / "started.fifo").string(), letGo = (folder / "letgo.fifo").string();
  ASSERT_EQ(::mkfifo(started.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(letGo.c_str(), 0600), 0);
  std::ofstream(folder / "Waiting") << "#!/bin/sh\necho started > '" << started << "'\nread line < '" << letGo << "'\n";
  std::filesystem::permissions(folder / "Waiting", std::filesystem::perms::owner_all);
  std::ofstream(folder / "waiting.dat") << "Waiting.exe";

  const HWND earlier = CreateWindowEx(0, u"Static", u"earlier", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(earlier, nullptr);
  std::atomic<HWND> runbridge = nullptr;
  std::vector<HWND> order;
  // Held open to the end, so that the line waits for the program's read.
  const int letGoEnd = ::open(letGo.c_str(), O_RDWR);
  std::thread watcher([&] {
    const int startedEnd = ::open(started.c_str(), O_RDONLY);
    char line[16] = {};
    ::read(startedEnd, line, sizeof line);
    ::close(startedEnd);
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
      order.push_back(top);
      if (win32::DialogTemplateNumber(top) == CRunbridgeDlg::IDD) runbridge = top;
    }
    ::write(letGoEnd, "go\n", 3);
  });
  win32::ScriptedResponder responder;
  responder.OnDialog(CRunbridgeDlg::IDD, [](HWND) { return win32::ModalAnswer(); }).OnMessageBox(u"", IDOK);
  CRunbridgeDlg dialog{CString(u"X waiting.dat")};
  dialog.DoModal();
  if (runbridge.load() == nullptr) {
    // The program never ran: the watcher is let go all the same.
    const int startedEnd = ::open(started.c_str(), O_RDWR);
    ::write(startedEnd, "x\n", 2);
    ::close(startedEnd);
  }
  watcher.join();
  ::close(letGoEnd);
  DestroyWindow(earlier);
  const auto place = [&](HWND window) { return std::find(order.begin(), order.end(), window) - order.begin(); };
  ASSERT_NE(runbridge.load(), nullptr) << "the listed program did not run";
  EXPECT_GT(place(runbridge), place(earlier));
}

}  // namespace
