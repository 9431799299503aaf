// A second process that writes to a database while a test holds another
// process in the middle of something, and the kernel's word on whether a
// process waits for a lock on a file (a test's event, never a pause).
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "ado/Connection.h"

namespace testx {

// Whether some process waits in the kernel for a lock on the file: the
// lock table lists a waiter as "->" before the file's device and inode.
inline bool SomeoneWaitsForALockOn(const std::string& nativePath) {
  struct stat st;
  if (::stat(nativePath.c_str(), &st) != 0) return false;
  char inode[64];
  std::snprintf(inode, sizeof inode, ":%lu ", static_cast<unsigned long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
  }
  return false;
}

// A child process that opens the database once told to, runs the statement
// and closes the database, then ends; its exit status says whether all of
// that worked.
class WritingProcess {
 public:
  WritingProcess(const std::u16string& path, const std::u16string& statement) {
    if (::pipe(go_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      char signal = 0;
      (void)!::read(go_[0], &signal, 1);
      ::_exit(Write(path, statement) ? 0 : 1);
    }
  }
  ~WritingProcess() {
    if (pid_ > 0 && !status_) Ended();
    for (int fd : go_)
      if (fd >= 0) ::close(fd);
  }
  WritingProcess(const WritingProcess&) = delete;
  WritingProcess& operator=(const WritingProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  void Go() { (void)!::write(go_[1], "g", 1); }

  // Waits for the child to end; true when it wrote.
  bool Ended() {
    if (!status_) {
      int raw = 0;
      status_ = ::waitpid(pid_, &raw, 0) == pid_ && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    }
    return *status_;
  }

  // Waits until the child has ended or waits for a lock on the file; true
  // when it waits.
  bool AwaitEndOrLockWaitOn(const std::string& nativePath) {
    while (!SomeoneWaitsForALockOn(nativePath)) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
        return false;
      }
      std::this_thread::yield();
    }
    return true;
  }

 private:
  static bool Write(const std::u16string& path, const std::u16string& statement) {
    try {
      ado::Connection c;
      c.Open(u"Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"" + path + u"\";");
      c.Execute(statement);
      c.Close();
      return true;
    } catch (...) {
      return false;
    }
  }

  int go_[2] = {-1, -1};
  pid_t pid_ = -1;
  std::optional<bool> status_;
};

}  // namespace testx
