// The process snapshot lists the processes of the caller's session: a child
// started in it (the environment passes it on), not one started in another
// session, asking for one of its own, or on another display without one.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "win32/ProcessSession.h"
#include "win32/Toolhelp.h"

extern char** environ;

namespace {

// A child that sleeps until it is killed, with `session` as its session
// variable (none when null) and no display; unchanged otherwise.
class SleepingChild {
 public:
  SleepingChild(const char* session, const char* display) {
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
    char* arguments[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, "/bin/sleep", nullptr, nullptr, arguments, environment.data()), 0);
  }
  ~SleepingChild() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  DWORD Id() const { return static_cast<DWORD>(pid_); }

 private:
  pid_t pid_ = 0;
};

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
      {nullptr, nullptr, false},
      // Without a session of its own, a process belongs to its display.
      {nullptr, ":77", own == "display :77"},
  };
  for (const Case& c : cases) {
    SleepingChild child(c.session, c.display);
    EXPECT_EQ(Listed(child.Id()), c.listed) << (c.session ? c.session : "(none)") << " on " << (c.display ? c.display : "(none)");
  }
  EXPECT_TRUE(Listed(static_cast<DWORD>(getpid())));
}

}  // namespace
