// Icons of the desktop's notification area (the system tray).
//
// The process keeps its icons here, each known by its window and number;
// a display host, when one runs, shows them in the notification area of its
// screen and posts the user's clicks on one to its window as the icon's
// callback message (wParam the icon's number, lParam the mouse message:
// WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, ...). Without a display host the icons
// are kept all the same, and shown once one starts. The icons of a window
// go with the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/UserTypes.h"

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
};
using NOTIFYICONDATA = NOTIFYICONDATAW;
using PNOTIFYICONDATAW = NOTIFYICONDATAW*;

// NIM_ADD fails for an icon the window has already, NIM_MODIFY and
// NIM_DELETE for one it has not; the flags say which fields an add or a
// change gives.
BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATAW data);

namespace win32 {

// One icon of the notification area as the process gave it.
struct NotifyIconRecord {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::u16string tip;
};

// The icon as it is now; nothing once it is gone.
std::optional<NotifyIconRecord> FindNotifyIcon(HWND hwnd, UINT id);
// Every icon of the process, in the order they were added.
std::vector<NotifyIconRecord> NotifyIcons();
// Takes a destroyed window's icons away (the window system's own call).
void DropNotifyIconsOf(HWND hwnd);

}  // namespace win32
