// The window objects behind HWND values (internal to the user half).
//
// An HWND is an entry of one process-wide window table, validated on every
// call like a kernel handle: after DestroyWindow the handle no longer opens
// anything and IsWindow answers false. Handle values are never reused within
// a run.
//
// All window state lives under one process-wide lock (UserLock). Window
// procedures are always called without it, so a procedure may call any user
// function, and another thread may work on its own windows meanwhile.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win32/UserConstants.h"

namespace win32 {

class MessageQueue;
struct WindowClass;
struct DialogState;

// The state of a window's own horizontal or vertical scroll bar; whether it
// shows is the window's WS_HSCROLL / WS_VSCROLL style.
struct WindowScrollBar {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  bool tracking = false;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<const WindowClass> windowClass;
  // The queue of the thread that created the window: its messages are
  // posted there and its sends are serviced by that thread.
  std::shared_ptr<MessageQueue> queue;
  DWORD style = 0;
  DWORD exStyle = 0;
  // The control id of a child window.
  UINT_PTR id = 0;
  // The menu bar of a top-level window.
  HMENU menu = nullptr;
  // The window's own copy of the system menu, made when first asked for.
  HMENU systemMenu = nullptr;
  HWND parent = nullptr;  // the desktop (or message root) for top-level windows
  HWND owner = nullptr;
  // In the parent's client coordinates (screen coordinates at top level).
  RECT rect{};
  std::u16string text;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  // Children in z-order, topmost first.
  std::vector<HWND> children;
  std::map<std::u16string, HANDLE> properties;
  HICON iconSmall = nullptr;
  HICON iconBig = nullptr;
  bool needsPaint = false;
  bool eraseOnPaint = false;
  RECT invalid{};
  bool destroying = false;
  bool maximized = false;
  bool minimized = false;
  RECT restoreRect{};
  // SB_HORZ and SB_VERT.
  WindowScrollBar scrollBars[2];
  // Set for windows created as dialogs.
  std::shared_ptr<DialogState> dialog;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

using WindowPtr = std::shared_ptr<Window>;

// The lock over every window, class and menu.
std::recursive_mutex& UserLock();

// The window behind a handle, or null with ERROR_INVALID_WINDOW_HANDLE set.
// Takes the user lock itself; the object stays valid while held, its fields
// are read and written under UserLock().
WindowPtr LookupWindow(HWND hwnd);

// The root of all top-level windows, and the root of message-only windows.
HWND DesktopHandle();
HWND MessageRootHandle();
bool IsRootWindow(HWND hwnd);

// Adds a window to the table and answers its new handle. With UserLock held.
HWND AddWindowToTable(WindowPtr window);
// Takes a window out of the table. With UserLock held.
void RemoveWindowFromTable(HWND hwnd);
// Every live window owned by the thread of a queue. With UserLock held.
std::vector<HWND> WindowsOfQueue(const MessageQueue* queue);

// Where a sibling goes to be on top of its band: topmost windows stay above
// the others, so the top for one that is not topmost is just below the
// last topmost one. With UserLock held.
std::vector<HWND>::iterator TopOfBand(std::vector<HWND>& siblings, bool topmost);

// The offset of a window's client area within its window rectangle, and the
// size of its client area, from its styles (no display: fixed metrics).
RECT ClientRectOf(const Window& window);
// The screen position of a window's client area origin.
POINT ClientOriginOnScreen(const Window& window);

// Calls a window's procedure for a message on the calling thread, which must
// own the window (the message path decides how to get there).
LRESULT CallProcedureOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Copies text into a caller's buffer of maxCount units, cut to fit with its
// terminating null; answers the units copied. Nothing for a null buffer.
int CopyTextToBuffer(std::u16string_view text, LPTSTR buffer, int maxCount);

}  // namespace win32
