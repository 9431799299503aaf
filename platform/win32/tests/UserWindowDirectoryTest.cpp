// FindWindow across the processes of a session, without a display: a
// window of another process is found, shown or not (a hidden 0 x 0 main
// window too), by its class in any letter case and its current title,
// until it goes; a process of another session finds nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "KernelObjectTesting.h"
#include "ScopedEnvironment.h"
#include "win32/PlainWindowClass.h"
#include "win32/Process.h"
#include "win32/Utf.h"
#include "win32/Wait.h"

namespace {

// Each test works in a temporary folder of its own, and that folder is how child processes answer.
// Start launches the child program with a verb and file paths on its command line, and the test
// then reads or writes those files. FoundByChild and StartHolder are both built on Start.
class WindowDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/window-directory-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::u16string Path(const char* file) const { return win32::FromUtf8(folder_ + "/" + file); }
  // A file that does not exist yet reads as an empty string, because the iterator over an unopened
  // stream is at its end at once. The polling in StartHolder relies on this.
  std::string Contents(const char* file) const {
    std::ifstream in(folder_ + "/" + file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  UniqueHandle Start(const std::u16string& arguments) {
    // With no application name given, CreateProcess takes the program from the first word of the
    // line, so a path with spaces must be quoted. The line is a local string because the call
    // wants a writable buffer.
    std::u16string line = win32::QuoteCommandLineArgument(win32::FromUtf8(AURELON_TEST_CHILD)) + u" " + arguments;
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return nullptr;
    // Only the process handle is waited on, so the thread handle is closed here and the other
    // passes to the caller.
    CloseHandle(info.hThread);
    return UniqueHandle(info.hProcess);
  }

  // Whether a child of the session finds the window.
  std::string FoundByChild(const char16_t* className, const char16_t* title) {
    // Tests ask several times in one folder, so an earlier answer must go first or it could be
    // read as the new one.
    std::filesystem::remove(folder_ + "/found");
    UniqueHandle child = Start(u"find " + win32::QuoteCommandLineArgument(className) + u" " +
                               win32::QuoteCommandLineArgument(title) + u" " + Path("found"));
    // These texts differ from the child's own "found" and "none", so a failed comparison shows
    // which step went wrong.
    if (!child) return "not started";
    if (WaitForSingleObject(child.get(), kPatience) != WAIT_OBJECT_0) return "no end";
    return Contents("found");
  }

  // A child holding a hidden 0 x 0 window until EndHolder.
  UniqueHandle StartHolder(const char16_t* className, const char16_t* title) {
    UniqueHandle child = Start(u"window " + win32::QuoteCommandLineArgument(className) + u" " +
                               win32::QuoteCommandLineArgument(title) + u" " + Path("ready") + u" " + Path("go"));
    // The holder creates its window in its own time, so the test polls for its word. A child that
    // did not start ends the loop at once, and the expectation after it reports that.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
    while (child && Contents("ready") != "ready" && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Contents("ready"), "ready");
    return child;
  }
  void EndHolder(HANDLE child) {
    // The temporary stream closes at the end of this statement, so the byte is written before the
    // wait starts.
    std::ofstream(folder_ + "/go").put('x');
    EXPECT_EQ(WaitForSingleObject(child, kPatience), WAIT_OBJECT_0);
  }

  std::string folder_;
};

TEST_F(WindowDirectoryTest, AnotherProcesssHiddenWindowIsFoundByClassAndTitleUntilItGoes) {
  UniqueHandle holder = StartHolder(u"PanelsmithProbe", u"Panelsmith");
  ASSERT_TRUE(holder);
  // A null class or title matches anything. The class is compared without regard to letter case,
  // but the title of another process's window must match exactly.
  const struct {
    const char16_t* className;
    const char16_t* title;
    bool found;
  } cases[] = {{u"PanelsmithProbe", u"Panelsmith", true},
               {u"panelsmithprobe", nullptr, true},
               {nullptr, u"Panelsmith", true},
               {u"PanelsmithProbe", u"panelsmith", false},
               {u"OtherProbe", nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(win32::ToUtf8(c.className ? c.className : u"any") + " / " + win32::ToUtf8(c.title ? c.title : u"any"));
    EXPECT_EQ(FindWindow(c.className, c.title) != nullptr, c.found);
  }
  EndHolder(holder.get());
  EXPECT_EQ(FindWindow(u"PanelsmithProbe", u"Panelsmith"), nullptr);
}

TEST_F(WindowDirectoryTest, ThisProcesssWindowIsFoundByItsCurrentTitleFromAnotherOne) {
  win32::RegisterPlainWindowClass(u"FocuslineProbe", DefWindowProc);
  HWND own = CreateWindowEx(0, u"FocuslineProbe", u"First", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(own, nullptr);
  HWND child = CreateWindowEx(0, u"FocuslineProbe", u"Inside", WS_CHILD, 0, 0, 10, 10, own, nullptr, nullptr, nullptr);
  HWND apart = CreateWindowEx(0, u"FocuslineProbe", u"Apart", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(FoundByChild(u"FocuslineProbe", u"First"), "found");
  // Children are no top-level windows.
  EXPECT_EQ(FoundByChild(u"FocuslineProbe", u"Inside"), "none");
  SetWindowText(own, u"Second");
  EXPECT_EQ(FoundByChild(u"FocuslineProbe", u"Second"), "found");
  EXPECT_EQ(FoundByChild(u"FocuslineProbe", u"First"), "none");
  // A top-level window put into another leaves the list.
  EXPECT_EQ(FoundByChild(u"FocuslineProbe", u"Apart"), "found");
  SetParent(apart, own);
  EXPECT_EQ(FoundByChild(u"FocuslineProbe", u"Apart"), "none");
  // This also destroys `apart`, which became a child of `own` through SetParent and so needs no
  // call of its own.
  DestroyWindow(own);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(FoundByChild(u"FocuslineProbe", u"Second"), "none");
}

TEST_F(WindowDirectoryTest, AProcessOfAnotherSessionFindsNothing) {
  win32::RegisterPlainWindowClass(u"SessionProbe", DefWindowProc);
  HWND own = CreateWindowEx(0, u"SessionProbe", u"Mine", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(own, nullptr);
  // Started in another one, or asking for one of its own.
  for (const char* session : {"another desktop", "new"}) {
    // The child is started with a null environment block and so inherits this variable. The check
    // after the loop needs the former value back once the loop body ends.
    ScopedEnvironment environment;
    environment.Set("AURELON_WINDOW_SESSION", session);
    EXPECT_EQ(FoundByChild(u"SessionProbe", u"Mine"), "none") << session;
  }
  EXPECT_EQ(FoundByChild(u"SessionProbe", u"Mine"), "found");
  DestroyWindow(own);
}

}  // namespace
