/*
 * Keeps the process's notification icons in one list under a lock and reports each successful
 * change to the display hooks. Shell_NotifyIcon changes the list through Change and then calls
 * Tell, which passes on only the window and number. A hook reads the current state back with
 * FindNotifyIcon, which finds nothing after a removal.
 */
#include "win32/ShellNotifyIcon.h"

#include <algorithm>
#include <mutex>

#include "win32/DisplayHooks.h"

namespace win32 {
namespace {

struct NotifyArea {
  std::mutex lock;
  std::vector<NotifyIconRecord> icons;
};

NotifyArea& TheArea() {
  // Never destroyed, so the list stays usable while other static objects are torn down at exit.
  static NotifyArea* const area = new NotifyArea;
  return *area;
}

std::vector<NotifyIconRecord>::iterator Find(std::vector<NotifyIconRecord>& icons, HWND hwnd, UINT id) {
  return std::find_if(icons.begin(), icons.end(),
                      [&](const NotifyIconRecord& icon) { return icon.hwnd == hwnd && icon.id == id; });
}

// Fields whose flag is missing keep their value: the old one on a change, the record's default on
// an add.
void Take(NotifyIconRecord& icon, const NOTIFYICONDATAW& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) {
    // A tip that fills the whole array without a null is taken at its full length.
    const auto end = std::find(std::begin(data.szTip), std::end(data.szTip), u'\0');
    icon.tip.assign(std::begin(data.szTip), end);
  }
}

// Changes the area under its lock; answers whether the change was made.
bool Change(DWORD message, const NOTIFYICONDATAW& data) {
  NotifyArea& area = TheArea();
  std::lock_guard guard(area.lock);
  auto found = Find(area.icons, data.hWnd, data.uID);
  switch (message) {
    case NIM_ADD:
      if (found != area.icons.end()) return false;
      area.icons.emplace_back();
      area.icons.back().hwnd = data.hWnd;
      area.icons.back().id = data.uID;
      Take(area.icons.back(), data);
      return true;
    case NIM_MODIFY:
      if (found == area.icons.end()) return false;
      Take(*found, data);
      return true;
    case NIM_DELETE:
      if (found == area.icons.end()) return false;
      area.icons.erase(found);
      return true;
    default:
      return false;
  }
}

// Called with the area's lock released, because a hook that looks up the icon takes that same
// non-recursive lock.
void Tell(HWND hwnd, UINT id) {
  const DisplayHooks* hooks = InstalledDisplayHooks();
  if (hooks && hooks->notifyIconChanged) hooks->notifyIconChanged(hwnd, id);
}

}  // namespace

std::optional<NotifyIconRecord> FindNotifyIcon(HWND hwnd, UINT id) {
  NotifyArea& area = TheArea();
  std::lock_guard guard(area.lock);
  const auto found = Find(area.icons, hwnd, id);
  if (found == area.icons.end()) return std::nullopt;
  return *found;
}

std::vector<NotifyIconRecord> NotifyIcons() {
  NotifyArea& area = TheArea();
  std::lock_guard guard(area.lock);
  return area.icons;
}

void DropNotifyIconsOf(HWND hwnd) {
  std::vector<UINT> dropped;
  {
    NotifyArea& area = TheArea();
    std::lock_guard guard(area.lock);
    for (auto icon = area.icons.begin(); icon != area.icons.end();) {
      if (icon->hwnd != hwnd) {
        ++icon;
        continue;
      }
      dropped.push_back(icon->id);
      icon = area.icons.erase(icon);
    }
  }
  // With icons 1 and 2 of this window and one of another, both are erased first, then the hook
  // hears of 1 and 2.
  for (UINT id : dropped) Tell(hwnd, id);
}

}  // namespace win32

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATAW data) {
  if (!data || !data->hWnd || !win32::Change(message, *data)) return FALSE;
  win32::Tell(data->hWnd, data->uID);
  return TRUE;
}
