#include "win32/UserModalWindows.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "win32/DisplayHooks.h"
#include "win32/Thread.h"
#include "win32/Window.h"

namespace win32 {
namespace {

std::mutex& ModalWindowsLock() {
  static std::mutex lock;
  return lock;
}

// A window appears once per loop it runs: loops nest.
std::vector<HWND>& ModalWindows() {
  static std::vector<HWND> windows;
  return windows;
}

}  // namespace

ModalWindowScope::ModalWindowScope(HWND hwnd) : hwnd_(hwnd) {
  if (!hwnd_) return;
  {
    std::lock_guard lock(ModalWindowsLock());
    ModalWindows().push_back(hwnd_);
  }
  // The screen's order changes with it.
  NotifyWindowChanged(hwnd_);
}

ModalWindowScope::~ModalWindowScope() {
  if (!hwnd_) return;
  {
    std::lock_guard lock(ModalWindowsLock());
    auto& windows = ModalWindows();
    const auto it = std::find(windows.begin(), windows.end(), hwnd_);
    if (it != windows.end()) windows.erase(it);
  }
  if (IsWindow(hwnd_)) NotifyWindowChanged(hwnd_);
}

bool RunsModalLoop(HWND hwnd) {
  std::lock_guard lock(ModalWindowsLock());
  const auto& windows = ModalWindows();
  return std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

HWND ShownOwnerOf(HWND owner) {
  for (HWND link = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr; link;
       link = GetWindow(link, GW_OWNER))
    if (IsWindowVisible(link)) return link;
  const HWND active = GetActiveWindow();
  if (active && IsWindowVisible(active)) return active;
  // Between the active window's end and the next activation: the topmost
  // window the thread shows.
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
    if (IsWindowVisible(top) && GetWindowThreadProcessId(top, nullptr) == GetCurrentThreadId()) return top;
  return nullptr;
}

}  // namespace win32
