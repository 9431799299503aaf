// The top-level windows of the suite processes of one session, so that
// FindWindow finds another process's window as it does on Windows (one
// instance of a program finding the other), shown or hidden, with or
// without a display.
//
// The session is the one ProcessSession.h describes: the programs of one
// desktop find each other, and a test program with the programs it starts
// makes a session of its own, apart from tests running beside it.
//
// Each process lists its windows in a file of its own in the user's
// runtime folder (XDG_RUNTIME_DIR, else a folder of the user's under /tmp),
// readable by the user alone, and holds a lock on a companion file while
// it lives: a listing whose lock nobody holds belongs to a dead process
// (killed too) and is removed by whoever finds it.
//
// A program checks that it runs once by looking for its window by class
// and title before it makes it. So that two started together do not both
// find nothing, the first to look claims the pair (a lock in the same
// folder, which dies with its process); a second one looking meanwhile
// waits for the claimant's window and finds it, or takes the claim if the
// claimant ends without making one. The claim ends when the window goes.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "win32/UserConstants.h"

namespace win32 {

// Lists a window of this process while it is a top-level one (again, after
// its text changed), else takes it off the list.
void RelistWindow(HWND hwnd);
// Takes a window going away off the list.
void UnlistWindow(HWND hwnd);
// A window of another living process of the session matching the class
// (case ignored) and the title (either null for any): its handle there,
// which names it but takes no messages from here; or null. Looking by both
// claims the pair when nothing is found (see above).
HWND FindWindowOfOtherProcess(LPCTSTR className, LPCTSTR title);

struct ListedWindow {
  std::u16string className;
  std::u16string title;
  bool operator==(const ListedWindow&) const = default;
};

class WindowDirectory {
 public:
  WindowDirectory() = default;
  ~WindowDirectory();
  WindowDirectory(const WindowDirectory&) = delete;
  WindowDirectory& operator=(const WindowDirectory&) = delete;

  void Publish(HWND hwnd, ListedWindow window);
  void Withdraw(HWND hwnd);
  // Takes every window of this process off the list for good (the process
  // ends).
  void Close();

  HWND FindInOtherProcesses(LPCTSTR className, LPCTSTR title);

 private:
  struct Claim {
    ListedWindow window;
    std::filesystem::path file;
    int fd = -1;
  };

  bool Open();
  void Write();
  HWND FindListed(LPCTSTR className, LPCTSTR title) const;
  // Null when this process holds the pair's claim (now), else the window
  // the claimant made.
  HWND ClaimOrAwait(LPCTSTR className, LPCTSTR title);
  void EndClaimsOf(const ListedWindow& window);

  std::mutex mutex_;
  std::map<HWND, ListedWindow> windows_;
  std::filesystem::path folder_;
  int lockFd_ = -1;
  bool closed_ = false;
  std::map<std::string, Claim> claims_;
};

}  // namespace win32
