// The process snapshot lists the processes of the caller's session: a child
// started in it (the environment passes it on), not one started in another
// session, asking for one of its own, or on another display without one.
// Programs started without a session meet by the desktop they run on: the
// display's host and number, whatever its screen, or their user's programs
// without a display.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

#include "win32/ProcessSession.h"
#include "win32/Toolhelp.h"

extern char** environ;

namespace {

// A child with `session` as its session variable (none when null) and
// `display` as its display (none when null); the environment unchanged
// otherwise. It sleeps until it is killed unless it is given a program.
class SleepingChild {
 public:
  SleepingChild(const char* session, const char* display, std::vector<std::string> arguments = {"/bin/sleep", "600"}) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (text.starts_with("AURELON_WINDOW_SESSION=") || text.starts_with("DISPLAY=")) continue;
      entries.push_back(text);
    }
    if (session != nullptr) entries.push_back(std::string("AURELON_WINDOW_SESSION=") + session);
    if (display != nullptr) entries.push_back(std::string("DISPLAY=") + display);
    std::vector<char*> environment;
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environment.data()), 0);
  }
  ~SleepingChild() {
    if (!ended_) kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  DWORD Id() const { return static_cast<DWORD>(pid_); }
  // Waits for the child's end; its exit code.
  int Ended() {
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  bool ended_ = false;
};

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Listed(DWORD processId) {
  const HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  EXPECT_NE(processes, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W process{};
  bool found = false;
  for (BOOL more = Process32FirstW(processes, &process); more; more = Process32NextW(processes, &process))
    found |= process.th32ProcessID == processId;
  CloseHandle(processes);
  return found;
}

TEST(ProcessSession, TheSnapshotListsTheProcessesOfTheCallersSessionOnly) {
  const std::string own = win32::CurrentProcessSession();
  struct Case {
    const char* session;
    const char* display;
    bool listed;
  } cases[] = {
      {own.c_str(), nullptr, true},
      {"another desktop", nullptr, false},
      {"new", nullptr, false},
      // Without either, to its user's programs without a display.
      {nullptr, nullptr, own == "user " + std::to_string(getuid())},
      // Without a session of its own, a process belongs to its display.
      {nullptr, ":77", own == "display :77"},
  };
  for (const Case& c : cases) {
    SleepingChild child(c.session, c.display);
    EXPECT_EQ(Listed(child.Id()), c.listed) << (c.session ? c.session : "(none)") << " on " << (c.display ? c.display : "(none)");
  }
  EXPECT_TRUE(Listed(static_cast<DWORD>(getpid())));
}

// Two programs started without a session: one holds a window, the other
// looks for it. Programs of one desktop find it whichever screen of the
// display each runs on, and so do a user's programs without a display;
// programs of another display, or of another host's display, do not.
TEST(ProcessSession, ProgramsOfOneDesktopFindEachOthersWindows) {
  struct Case {
    const char* holder;
    const char* finder;
    bool found;
  } cases[] = {
      {":977", ":977.0", true},         {"unix:977.1", ":977", true},    {":977.0", ":0977.1", true},
      {nullptr, nullptr, true},         {":977.0", ":978.0", false},     {"elsewhere:977", ":977", false},
      {nullptr, ":977", false},
  };
  int round = 0;
  for (const Case& c : cases) {
    const std::string what = std::string(c.holder ? c.holder : "(none)") + " and " + (c.finder ? c.finder : "(none)");
    const TempDir dir;
    const std::string title = "Desk" + std::to_string(getpid()) + "-" + std::to_string(++round);
    const auto file = [&](const char* name) { return (dir.path() / name).string(); };
    SleepingChild holder(nullptr, c.holder,
                         {AURELON_TEST_CHILD, "window", "DesktopProbe", title, file("ready"), file("go")});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (Contents(file("ready")) != "ready" && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(Contents(file("ready")), "ready") << what;
    SleepingChild finder(nullptr, c.finder, {AURELON_TEST_CHILD, "find", "DesktopProbe", title, file("found")});
    EXPECT_EQ(finder.Ended(), 0) << what;
    EXPECT_EQ(Contents(file("found")), c.found ? "found" : "none") << what;
    std::ofstream(file("go")).put('x');
    EXPECT_EQ(holder.Ended(), 0) << what;
  }
}

}  // namespace
