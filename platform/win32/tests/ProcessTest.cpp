/*
 * Checks the splitting and quoting of command lines, then starts a real child program to see what
 * a process receives and how its end is reported. The process tests mostly go through Start, which
 * gives back an owned process handle, and ExitCodeAfterEnd, which waits before it asks for the
 * code. Where the child's view matters, it writes to a file in the fixture's temporary folder,
 * read only after the child has ended. One list of awkward arguments serves both the quoting test
 * and the child.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KernelObjectTesting.h"
#include "win32/FileApi.h"
#include "win32/Process.h"
#include "win32/Utf.h"
#include "win32/Wait.h"
#include "win32/WinError.h"

namespace {

// Converted at the first call and kept until the program ends, so the reference stays good for
// callers.
const std::u16string& Child() {
  static const std::u16string child = win32::FromUtf8(AURELON_TEST_CHILD);
  return child;
}

// ---- Command lines ----

TEST(CommandLineTest, SplitsByTheWindowsRules) {
  // Backslashes are special only in front of a quote, where pairs halve and an odd one makes the
  // quote literal: a\\\"b gives a\"b, while a\\b keeps both. Inside quotes a doubled quote stands
  // for one. A line of blanks gives no arguments at all.
  const struct {
    std::u16string line;
    std::vector<std::u16string> arguments;
  } cases[] = {
      {u"prog a  b\tc", {u"prog", u"a", u"b", u"c"}},
      {u"prog \"a b\" c", {u"prog", u"a b", u"c"}},
      {u"prog a\\\\b", {u"prog", u"a\\\\b"}},
      {u"prog a\\\"b", {u"prog", u"a\"b"}},
      {u"prog a\\\\\"b c\"", {u"prog", u"a\\b c"}},
      {u"prog a\\\\\\\"b", {u"prog", u"a\\\"b"}},
      {u"prog \"\" x", {u"prog", u"", u"x"}},
      {u"prog \"a\"\"b\"", {u"prog", u"a\"b"}},
      {u"prog ab\"c d\"e", {u"prog", u"abc de"}},
      // The program keeps its backslashes, even before a quote-less end.
      {u"\"C:\\Program Files\\x.exe\" arg", {u"C:\\Program Files\\x.exe", u"arg"}},
      {u"C:\\dir\\prog\\ x", {u"C:\\dir\\prog\\", u"x"}},
      {u"   ", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(win32::SplitCommandLine(c.line), c.arguments) << win32::ToUtf8(c.line);
  }
}

// The entries cover what quoting can get wrong: an empty argument, backslashes at the end or
// before a quote, blanks, and characters a shell would act on.
const std::vector<std::u16string>& TrickyArguments() {
  static const std::vector<std::u16string> arguments = {
      u"plain",
      u"with space",
      u"",
      u"quote\"inside",
      u"trailing\\",
      u"trailing space \\",
      u"\\\\server\\share\\",
      u"a\\\\\"b",
      u"tab\there",
      u"a;b $(echo x) `y` > redirected | cat & *",
      u"\"\"",
      u"ünïcödé ✓",
  };
  return arguments;
}

TEST(CommandLineTest, QuotedArgumentsSplitBackUnchanged) {
  std::u16string line = u"prog";
  for (const auto& argument : TrickyArguments()) line += u" " + win32::QuoteCommandLineArgument(argument);
  auto split = win32::SplitCommandLine(line);
  ASSERT_FALSE(split.empty());
  // The program name is dropped because only the quoted arguments are compared. The check above
  // keeps erase from running on an empty list.
  split.erase(split.begin());
  EXPECT_EQ(split, TrickyArguments());
  EXPECT_EQ(win32::QuoteCommandLineArgument(u"simple"), u"simple");
}

// ---- Processes ----

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/process-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Starts a command line; the handle is empty when CreateProcess failed.
  UniqueHandle Start(std::u16string line, const char16_t* application = nullptr, const char16_t* folder = nullptr,
                     LPVOID environment = nullptr, DWORD flags = 0) {
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcess takes a writable command line, which is why Start receives its line by value.
    // On failure the function returns before it touches the handles in info.
    if (!CreateProcess(application, line.data(), nullptr, nullptr, FALSE, flags, environment, folder, &startup,
                       &info))
      return nullptr;
    // A successful start yields two handles. The thread's is not needed and is closed here; the
    // process's passes to the caller through UniqueHandle.
    CloseHandle(info.hThread);
    EXPECT_NE(info.dwProcessId, 0u);
    return UniqueHandle(info.hProcess);
  }
  // Waits for the process and answers its exit code.
  static std::optional<DWORD> ExitCodeAfterEnd(HANDLE process) {
    // A wait that runs out and a failed query both give nullopt, which equals no exit code, so a
    // comparison fails in either case. Waiting first also keeps STILL_ACTIVE from being taken for
    // the result.
    DWORD code = 0;
    if (WaitForSingleObject(process, kPatience) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code))
      return std::nullopt;
    return code;
  }
  std::u16string Path(const char* file) const { return win32::FromUtf8(folder_ + "/" + file); }
  // A file that cannot be opened reads as an empty string, so a child that wrote nothing shows up
  // as a mismatch with the expected text.
  std::string Contents(const char* file) const {
    std::ifstream in(folder_ + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::u16string Quoted(const std::u16string& argument) { return win32::QuoteCommandLineArgument(argument); }

  std::string folder_;
};

TEST_F(ProcessTest, ArgumentsArriveVerbatimWithoutAShell) {
  std::u16string line = Quoted(Child()) + u" args " + Quoted(Path("out"));
  std::string expected;
  for (const auto& argument : TrickyArguments()) {
    line += u" " + Quoted(argument);
    // The child is expected to write one line per argument, so the empty argument shows as a bare
    // line end and cannot vanish unnoticed.
    expected += win32::ToUtf8(argument) + "\n";
  }
  UniqueHandle process = Start(line);
  ASSERT_TRUE(process);
  EXPECT_EQ(ExitCodeAfterEnd(process.get()), 0u);
  EXPECT_EQ(Contents("out"), expected);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/redirected"));
}

TEST_F(ProcessTest, ExitCodesAreReported) {
  // 255 is the largest code that fits the eight bits a POSIX exit status keeps.
  for (const DWORD code : {0u, 1u, 42u, 255u}) {
    UniqueHandle process = Start(Quoted(Child()) + u" exit " + win32::FromUtf8(std::to_string(code)));
    ASSERT_TRUE(process);
    EXPECT_EQ(ExitCodeAfterEnd(process.get()), code);
  }
}

TEST_F(ProcessTest, RunningProcessIsStillActiveUntilTerminated) {
  // The sleep far outlasts the test, so the checks for a running process do not race with its
  // natural end.
  UniqueHandle process = Start(Quoted(Child()) + u" sleep 600000");
  ASSERT_TRUE(process);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process.get(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(process.get(), 20), WAIT_TIMEOUT);

  ASSERT_TRUE(TerminateProcess(process.get(), 77));
  // The code given to TerminateProcess must come back, not one derived from a signal. This wait
  // also makes sure the process has ended before the second call, which must fail.
  EXPECT_EQ(ExitCodeAfterEnd(process.get()), 77u);
  EXPECT_FALSE(TerminateProcess(process.get(), 1));
}

TEST_F(ProcessTest, AskedToEndAProcessEndsAsOnItsOwnRequest) {
  UniqueHandle process = Start(Quoted(Child()) + u" sleep 600000");
  ASSERT_TRUE(process);
  // A process ended by a signal reports 128 plus the signal's number, as shells do. SIGTERM is 15,
  // so 143 is expected below.
  ASSERT_TRUE(win32::RequestProcessEnd(process.get()));
  // The child does not catch the request: it ends by SIGTERM.
  EXPECT_EQ(ExitCodeAfterEnd(process.get()), 128u + 15u);
  EXPECT_FALSE(win32::RequestProcessEnd(process.get()));
}

TEST_F(ProcessTest, ApplicationNameAndWorkingFolderAreWindowsPaths) {
  std::filesystem::create_directory(folder_ + "/Work Dir");
  // Windows spelling: backslashes, other case, and the ".exe" Windows
  // programs have.
  std::u16string folder = Path("work dir");
  for (auto& c : folder)
    if (c == u'/') c = u'\\';
  const std::u16string application = Child() + u".exe";
  // The line's first word, "child", names no path, so the program has to come from the application
  // argument. The output path is absolute and does not depend on the working folder under test.
  UniqueHandle process =
      Start(u"child cwd " + Quoted(Path("out")), application.c_str(), folder.c_str());
  ASSERT_TRUE(process);
  EXPECT_EQ(ExitCodeAfterEnd(process.get()), 0u);
  // The folder was asked for as "work dir", but the child must find itself in the one on disk,
  // "Work Dir".
  EXPECT_EQ(Contents("out"), folder_ + "/Work Dir");
}

TEST_F(ProcessTest, BareProgramNameIsFoundAlongPath) {
  const std::filesystem::path child(AURELON_TEST_CHILD);
  const char* oldPath = std::getenv("PATH");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = oldPath ? oldPath : "";
  // The first entry does not exist, so the search has to go on to the second.
  setenv("PATH", ("/nonexistent:" + child.parent_path().string()).c_str(), 1);
  UniqueHandle process = Start(win32::FromUtf8(child.filename().string()) + u".exe exit 5");
  // Put back before the assertion, which would leave the test at once on failure and keep the
  // changed PATH for later tests.
  setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(process);
  EXPECT_EQ(ExitCodeAfterEnd(process.get()), 5u);
}

TEST_F(ProcessTest, EnvironmentBlockReplacesTheInheritedOne) {
  const std::u16string line = Quoted(Child()) + u" env " + Quoted(Path("out"));
  // An environment block ends with an empty entry: the written \0 ends OTHER=1 and the literal's
  // own terminator closes the block.
  const char16_t unicodeBlock[] = u"AURELON_VALUE=wide ✓\0OTHER=1\0";
  UniqueHandle process = Start(line + u" AURELON_VALUE", nullptr, nullptr, const_cast<char16_t*>(unicodeBlock),
                               CREATE_UNICODE_ENVIRONMENT);
  ASSERT_TRUE(process);
  EXPECT_EQ(ExitCodeAfterEnd(process.get()), 0u);
  EXPECT_EQ(Contents("out"), "wide ✓");

  const char narrowBlock[] = "AURELON_VALUE=narrow\0";
  // Without CREATE_UNICODE_ENVIRONMENT the block is read as narrow text. It has no PATH, so the
  // child must report it as unset and not see this process's value.
  process = Start(line + u" PATH", nullptr, nullptr, const_cast<char*>(narrowBlock));
  ASSERT_TRUE(process);
  EXPECT_EQ(ExitCodeAfterEnd(process.get()), 0u);
  EXPECT_EQ(Contents("out"), "<unset>");
}

TEST_F(ProcessTest, StandardHandlesCanBeFiles) {
  HANDLE file = CreateFile(Path("stdout").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  PROCESS_INFORMATION info{};
  std::u16string line = Quoted(Child()) + u" print " + Quoted(u"to the file");
  // Start offers no way to pass standard handles, so the call is made directly, with handle
  // inheritance set to TRUE.
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info));
  // Closed while the child may still be running: its output must not depend on this process's
  // handle.
  CloseHandle(file);
  CloseHandle(info.hThread);
  UniqueHandle process(info.hProcess);
  EXPECT_EQ(ExitCodeAfterEnd(process.get()), 0u);
  EXPECT_EQ(Contents("stdout"), "to the file");
}

TEST_F(ProcessTest, FailuresAreReported) {
  const struct {
    const char* what;
    std::u16string line;
    std::u16string folder;
    DWORD error;
  } cases[] = {
      {"missing program", Path("missing") + u" x", u"", ERROR_FILE_NOT_FOUND},
      {"missing bare name", u"aurelon-no-such-program-xyz", u"", ERROR_FILE_NOT_FOUND},
      {"missing folder", Quoted(Child()) + u" exit 0", Path("nowhere"), ERROR_DIRECTORY},
      {"empty line", u"", u"", ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    // Cleared so that an error left by the previous row cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(Start(c.line, nullptr, c.folder.empty() ? nullptr : c.folder.c_str())) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST(CurrentProcessTest, PseudoHandleAndId) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  DWORD code = 0;
  // The pseudo handle works without being opened and is not closed. A process asking about itself
  // is by nature still running.
  ASSERT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
}

}  // namespace
