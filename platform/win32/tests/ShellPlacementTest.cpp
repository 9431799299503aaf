// Opening documents with the desktop's opener, HTML Help's stand-in, window
// placement, deferred positions and the process snapshots.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "UserTestSupport.h"
#include "win32/HtmlHelp.h"
#include "win32/Process.h"
#include "win32/ShellOpen.h"
#include "win32/Toolhelp.h"
#include "win32/Utf.h"
#include "win32/Window.h"
#include "win32/WindowPlacement.h"

namespace fs = std::filesystem;

namespace {

TEST(ShellOpen, DocumentsAndAddressesGoToTheOpenerAsOneArgument) {
  RecordingOpener opener;
  // ShellExecute reports success as a value above 32 and an error as a smaller code, hence the
  // cast to a number.
  EXPECT_GT(reinterpret_cast<intptr_t>(ShellExecute(nullptr, u"open", u"https://example.org/a b;$(x)", nullptr,
                                                    nullptr, SW_SHOWNORMAL)),
            32);
  // The space, semicolon and $(x) would be split or expanded if a shell read the address. Arriving
  // unchanged on one line, they show that it was passed on as a single argument.
  EXPECT_EQ(opener.Arguments(), "https://example.org/a b;$(x)\n");
  EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecute(nullptr, u"print", u"x", nullptr, nullptr, SW_SHOWNORMAL)),
            SE_ERR_NOASSOC);
}

TEST(HtmlHelp, AnExistingHelpFileIsOpenedWithoutItsTopic) {
  RecordingOpener opener;
  const fs::path help = opener.Folder().path() / "Help file.chm";
  std::ofstream(help) << "help";
  const std::u16string path = win32::WindowsPath(help.string());
  // The part from :: on names a topic inside the help file. The opener must get the plain file
  // path, here with a space in its name.
  HtmlHelp(nullptr, (path + u"::/topic.htm").c_str(), HH_HELP_CONTEXT, 3);
  EXPECT_EQ(opener.Arguments(), help.string() + "\n");
}

TEST(HtmlHelp, AMissingHelpFileOpensNothing) {
  RecordingOpener opener;
  HtmlHelp(nullptr, win32::WindowsPath((opener.Folder().path() / "none.chm").string()).c_str(), HH_DISPLAY_TOPIC, 0);
  // Gives an opener started by mistake time to leave its record; checking at once could miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(opener.Record()));
}

// A help file that is not there, or that no program of the desktop opens,
// is told to the program's handler with its path, the topic left out.
TEST(HtmlHelp, AHelpFileNotThereOrNotOpenedIsToldToTheProgram) {
  RecordingOpener opener;
  const fs::path folder = opener.Folder().path();
  std::ofstream(folder / "Aurelon.chm") << "help";
  const std::u16string present = win32::WindowsPath((folder / "Aurelon.chm").string());
  const std::u16string missing = win32::WindowsPath((folder / "Missing.chm").string());
  struct Told {
    std::u16string file;
    win32::HelpFailure failure;
  };
  std::optional<Told> told;
  // The handler writes to told by reference, so the previous handler has to be put back before
  // told goes out of scope.
  const auto previous = win32::SetHelpFailureHandler(
      [&](HWND, const std::u16string& file, win32::HelpFailure failure) { told = Told{file, failure}; });
  struct Case {
    const char* what;
    std::u16string file;
    const char* openerProgram;  // null: the recording opener
    std::optional<win32::HelpFailure> failure;
  };
  const Case cases[] = {
      {"opened", present + u"::/topic.htm", nullptr, std::nullopt},
      {"not there", missing + u"::/topic.htm", nullptr, win32::HelpFailure::Missing},
      {"no program opens it", present, "/bin/false", win32::HelpFailure::NotOpened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the report of the case before, so that a value found after the call comes from this
    // case.
    told.reset();
    // Made anew in each round, so the replaced opener applies to one case only.
    ScopedEnvironment environment;
    // /bin/false starts but exits with a failure, which covers an opener that runs and cannot open
    // the file.
    if (c.openerProgram) environment.Set("AURELON_DESKTOP_OPENER", c.openerProgram);
    EXPECT_EQ(HtmlHelp(nullptr, c.file.c_str(), HH_HELP_CONTEXT, 42), nullptr);
    // Compared first because both optionals are dereferenced below; the case that opens its file
    // has neither and goes on to the next round.
    ASSERT_EQ(told.has_value(), c.failure.has_value());
    if (!told) continue;
    EXPECT_EQ(told->failure, *c.failure);
    // Without :: in the path, find gives npos and substr keeps the whole text, so the same line
    // serves the case that has no topic.
    EXPECT_EQ(told->file, c.file.substr(0, c.file.find(u"::")));
  }
  win32::SetHelpFailureHandler(previous);
}

TEST(WindowPlacement, ReportsTheSizeStateAndTheRestoredRectangle) {
  const HWND window = CreateWindowEx(0, u"Static", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, nullptr,
                                     nullptr, nullptr, nullptr);
  WINDOWPLACEMENT placement{};
  // The structure's length is filled in before the first call, as GetWindowPlacement requires.
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(window, &placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  ShowWindow(window, SW_SHOWMAXIMIZED);
  GetWindowPlacement(window, &placement);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // The window is maximised now, but the normal rectangle still describes its restored place: left
  // 10, and bottom 20 + 200 = 220.
  EXPECT_EQ(placement.rcNormalPosition.left, 10);
  EXPECT_EQ(placement.rcNormalPosition.bottom, 220);
  ShowWindow(window, SW_SHOWMINIMIZED);
  GetWindowPlacement(window, &placement);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  DestroyWindow(window);
}

TEST(DeferWindowPos, ABatchIsAppliedInOrderWhenItEnds) {
  const HWND first = CreateWindowEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const HWND second = CreateWindowEx(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HDWP batch = BeginDeferWindowPos(2);
  // Each call returns the handle to use next, which need not be the one passed in, so batch is
  // assigned anew every time.
  batch = DeferWindowPos(batch, first, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  batch = DeferWindowPos(batch, second, nullptr, 5, 6, 20, 30, SWP_NOZORDER | SWP_SHOWWINDOW);
  // Still visible although its hiding is already in the batch: nothing is applied until
  // EndDeferWindowPos.
  EXPECT_TRUE(IsWindowVisible(first));
  ASSERT_TRUE(EndDeferWindowPos(batch));
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_TRUE(IsWindowVisible(second));
  RECT rect{};
  GetWindowRect(second, &rect);
  EXPECT_EQ(rect.left, 5);
  // The bottom edge is the new top plus the new height, 6 + 30 = 36.
  EXPECT_EQ(rect.bottom, 36);
  // A window that does not exist ends the batch unapplied.
  batch = BeginDeferWindowPos(1);
  EXPECT_EQ(DeferWindowPos(batch, reinterpret_cast<HWND>(0x7777), nullptr, 0, 0, 1, 1, 0), nullptr);
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST(Toolhelp, ThisProcessAndItsProgramAreListed) {
  const HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(processes, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W process{};
  bool foundSelf = false;
  for (BOOL more = Process32FirstW(processes, &process); more; more = Process32NextW(processes, &process)) {
    // Set only at the entry with this process's own number, so another process of the same name
    // cannot satisfy the test. The test program has to be built under the name win32_tests.
    if (process.th32ProcessID == GetCurrentProcessId()) foundSelf = std::u16string(process.szExeFile) == u"win32_tests";
  }
  CloseHandle(processes);
  EXPECT_TRUE(foundSelf);
  const HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  ASSERT_NE(modules, INVALID_HANDLE_VALUE);
  MODULEENTRY32W module{};
  ASSERT_TRUE(Module32FirstW(modules, &module));
  // The program itself is expected as the first module; the libraries follow, so the search for
  // one starts with the next entry.
  EXPECT_EQ(std::u16string(module.szModule), u"win32_tests");
  EXPECT_TRUE(std::u16string(module.szExePath).ends_with(u"\\win32_tests"));
  bool foundLibrary = false;
  while (Module32NextW(modules, &module)) foundLibrary |= std::u16string(module.szModule) == u"libaurelon_win32.so";
  EXPECT_TRUE(foundLibrary);
  CloseHandle(modules);
  // This number lies above the highest process number Linux hands out, so no such process can
  // exist and the snapshot must fail.
  EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 999999999u), INVALID_HANDLE_VALUE);
}

}  // namespace
