// A private X server for one test program: Xvfb on a free display number,
// which it reports itself (-displayfd), with DISPLAY pointed at it while
// it runs. Tests that need a screen start one, so they run the same with or
// without a desktop and never touch the user's own display.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace testx {

class XvfbServer {
 public:
  // `screens` are Xvfb screen geometries ("1280x1024x24"); `xinerama` joins
  // them into one screen of several monitors; `options` go to Xvfb as they
  // are (a server without an extension).
  explicit XvfbServer(std::vector<std::string> screens = {"1280x1024x24"}, bool xinerama = false,
                      const std::vector<std::string>& options = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-nolisten", "tcp", "-noreset"};
    for (size_t i = 0; i < screens.size(); ++i) {
      args.insert(args.end(), {"-screen", std::to_string(i), screens[i]});
    }
    if (xinerama) args.push_back("+xinerama");
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
      close(pipeFds[0]);
      throw std::runtime_error("cannot start Xvfb (install the xvfb package)");
    }
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) {
      Stop();
      throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    MapAccentedLetters();
  }

  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& Display() const { return display_; }
  // The server's process, for a benchmark to count the time it works.
  pid_t Pid() const { return pid_; }

 private:
  // The server's keyboard has no keys for the accented letters of Spanish
  // names, so xdotool would map each one onto a spare key just for its key
  // press and take the key back at once: a program slow to read the press
  // (one built with sanitizers) then reads no letter at all. Giving the
  // letters keys of their own for the server's whole life avoids that.
  void MapAccentedLetters() {
    const char* letters[] = {"aacute Aacute", "eacute Eacute", "iacute Iacute", "oacute Oacute",
                             "uacute Uacute", "ntilde Ntilde", "udiaeresis Udiaeresis"};
    std::string command = "xmodmap";
    for (const char* letter : letters) command += std::string(" -e 'keycode any = ") + letter + "'";
    if (std::system(command.c_str()) != 0) {
      Stop();
      throw std::runtime_error("xmodmap failed (install the x11-xserver-utils package)");
    }
  }

  // Xvfb can miss a terminating signal that comes just before it goes to
  // sleep in its wait for clients, and then sleeps for minutes: the signal
  // is sent again until it has ended, and at last it is killed.
  void Stop() {
    if (pid_ <= 0) return;
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
      kill(pid_, SIGTERM);
      for (int j = 0; j < 50 && !ended; ++j) {
        ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!ended) usleep(1000);
      }
    }
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    unsetenv("DISPLAY");
  }

  pid_t pid_ = -1;
  std::string display_;
};

// Runs xdotool on the server DISPLAY names (real X input through XTest);
// answers whether it succeeded.
inline bool Xdo(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The lines xdotool prints for `arguments`.
inline std::string XdoOutput(const std::string& arguments) {
  FILE* pipe = ::popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  ::pclose(pipe);
  return output;
}

}  // namespace testx
