// A program a test holds where it first closes a database file
// (PauseAtClose.cpp, preloaded into it): the test does what it needs while
// the program is held there, then lets it go on.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PreloadedLibrary.h"
#include "ScopedEnvironment.h"

namespace testx {

class PausedProgram {
 public:
  // `library` is the preloaded library; `file` the database file whose
  // close holds the program, or the beginning of its path and "*".
  PausedProgram(const std::string& library, const std::string& file, const std::string& program,
                std::vector<std::string> arguments)
      : file_(file.ends_with('*') ? file.substr(0, file.size() - 1) : file) {
    for (const char* end : {".paused", ".resume"}) ::mkfifo((file_ + end).c_str(), 0600);
    paused_ = ::open((file_ + ".paused").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ScopedEnvironment environment;
    PreloadLibrary(environment, library);
    environment.Set("AURELON_TEST_PAUSE_AT_CLOSE", file);
    program_ = std::make_unique<ChildProcess>(program, std::move(arguments));
  }
  ~PausedProgram() {
    if (paused_ >= 0) ::close(paused_);
    for (const char* end : {".paused", ".resume"}) ::unlink((file_ + end).c_str());
  }
  PausedProgram(const PausedProgram&) = delete;
  PausedProgram& operator=(const PausedProgram&) = delete;

  // Waits until the program is held; false when it ended first.
  bool AwaitHeld() {
    if (paused_ < 0) return false;
    pollfd held{paused_, POLLIN, 0};
    while (::poll(&held, 1, 20) == 0)
      if (program_->WaitFor(std::chrono::milliseconds(0))) return false;
    return true;
  }
  void Resume() { std::ofstream(file_ + ".resume") << 'r'; }
  std::optional<int> WaitFor(std::chrono::milliseconds span) { return program_->WaitFor(span); }

 private:
  std::string file_;
  int paused_ = -1;
  std::unique_ptr<ChildProcess> program_;
};

}  // namespace testx
