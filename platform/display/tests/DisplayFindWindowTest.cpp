// FindWindow across processes: a second suite process's window is found
// by class and caption while that process lives, and not after it is
// killed outright.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "DisplayTestSupport.h"
#include "win32/PlainWindowClass.h"

namespace {

// The peer program, started with its output read through a pipe.
class Peer {
 public:
  explicit Peer(const std::string& caption) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string program = AURELON_DISPLAY_PEER;
    std::string argument = caption;
    char* argv[] = {program.data(), argument.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fdopen(fds[0], "r");
  }
  ~Peer() {
    Kill();
    if (output_) fclose(output_);
  }

  bool Ready() {
    char line[32] = {};
    return output_ && fgets(line, sizeof line, output_) && std::string(line) == "ready\n";
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
};

TEST(DisplayFindWindow, FindsAnotherProcesssWindowUntilItIsKilled) {
  Peer peer("Focusline");
  ASSERT_TRUE(peer.Ready());
  EXPECT_NE(FindWindow(u"FocuslinePeer", u"Focusline"), nullptr);
  EXPECT_NE(FindWindow(u"focuslinepeer", nullptr), nullptr);
  EXPECT_EQ(FindWindow(u"FocuslinePeer", u"Panelsmith"), nullptr);
  peer.Kill();
  EXPECT_EQ(FindWindow(u"FocuslinePeer", u"Focusline"), nullptr);
}

TEST(DisplayFindWindow, OwnWindowComesBeforeAnotherProcesss) {
  Peer peer("Mine");
  ASSERT_TRUE(peer.Ready());
  win32::RegisterPlainWindowClass(u"FocuslinePeer", DefWindowProc);
  HWND own = CreateWindowEx(0, u"FocuslinePeer", u"Mine", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                            nullptr, nullptr);
  EXPECT_EQ(FindWindow(u"FocuslinePeer", u"Mine"), own);
  DestroyWindow(own);
  // The other process's window remains to be found.
  const HWND foreign = FindWindow(u"FocuslinePeer", u"Mine");
  EXPECT_NE(foreign, nullptr);
  EXPECT_FALSE(IsWindow(foreign));
}

}  // namespace
