// The display tests' second suite process (peer/DisplayPeer.cpp), started
// with its output read through a pipe and killed when the test is done, and
// the user's drag from its window.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "XvfbServer.h"
#include "win32/WinTypes.h"

namespace displaytest {

class PeerProcess {
 public:
  explicit PeerProcess(std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    arguments.insert(arguments.begin(), AURELON_DISPLAY_PEER);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fdopen(fds[0], "r");
  }
  ~PeerProcess() {
    Kill();
    if (output_) fclose(output_);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // The next line the peer writes, without its line end; empty at its end.
  std::string Line() {
    std::string line;
    for (int c; output_ && (c = fgetc(output_)) != EOF && c != '\n';) line += static_cast<char>(c);
    return line;
  }
  bool Ready() { return Line() == "ready"; }
  // How the peer ended: its exit status, or minus the signal that ended it.
  int Ended() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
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

// The user drags from the peer's window (at 600, 400) to a screen point in
// steps, as a hand does. The steps are paced: the peer sends the drag's
// next position only once the target has answered the last, and the
// release must come after the answer to the last one, which neither the
// test nor the target can see arrive.
inline void DragFromPeerTo(POINT target) {
  testx::Xdo("mousemove 700 475 mousedown 1");
  for (int step = 1; step <= 12; ++step) {
    const int x = 700 + (target.x - 700) * step / 12, y = 475 + (target.y - 475) * step / 12;
    testx::Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  testx::Xdo("mouseup 1");
}

}  // namespace displaytest
