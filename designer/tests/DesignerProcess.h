// The real Panelsmith as a child process of the test, with the test's data
// root, its standard error kept in a file, waited for until it ends.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace designertest {

class DesignerProcess {
 public:
  DesignerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& errors) {
    std::vector<std::string> args{AURELON_PANELSMITH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid_, AURELON_PANELSMITH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start Panelsmith");
  }
  ~DesignerProcess() {
    if (!ended_) Wait();
  }
  DesignerProcess(const DesignerProcess&) = delete;
  DesignerProcess& operator=(const DesignerProcess&) = delete;

  // Blocks until the program has ended by itself; its exit status.
  int Wait() {
    int raw = 0;
    waitpid(pid_, &raw, 0);
    ended_ = true;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

}  // namespace designertest
