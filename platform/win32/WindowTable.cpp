// The process-wide window table and the two root windows.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "win32/UserMonitors.h"
#include "win32/CtlInternal.h"
#include "win32/MessageQueue.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// Maps handles to shared window objects. Neither the constructor nor Add takes a lock. Since next
// is raised before use, the desktop gets handle 0x10004 and the message root 0x10008.
struct WindowTable {
  std::unordered_map<HWND, WindowPtr> windows;
  uintptr_t next = 0x10000;
  HWND desktop = nullptr;
  HWND messageRoot = nullptr;

  WindowTable() {
    desktop = AddRoot(u"#32769", RECT{0, 0, kScreenWidth, kScreenHeight});
    messageRoot = AddRoot(u"Message", RECT{});
  }

  HWND Add(WindowPtr window) {
    // Multiples of four that are never reused, like kernel handles; they
    // stay clear of the small values that mean HWND_BOTTOM and the like.
    next += 4;
    window->handle = reinterpret_cast<HWND>(next);
    windows.emplace(window->handle, std::move(window));
    return reinterpret_cast<HWND>(next);
  }

  HWND AddRoot(const char16_t* className, RECT rect) {
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = className;
    windowClass->proc = DefWindowProc;
    auto window = std::make_shared<Window>();
    window->windowClass = std::move(windowClass);
    window->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    window->rect = rect;
    window->proc = DefWindowProc;
    return Add(std::move(window));
  }
};

// Built on first use, so it does not depend on the order of static initialisation. The WindowTable
// constructor must not call anything that comes back here, since re-entering the initialisation of
// a local static is undefined.
WindowTable& WindowTableOf() {
  static WindowTable table;
  return table;
}

struct Metrics {
  int frame;
  int caption;
  int menu;
};

// The non-client sizes of a window: frame width on each side, caption and
// menu bar heights.
Metrics NonClientOf(DWORD style, DWORD exStyle, bool hasMenu) {
  Metrics metrics{0, 0, hasMenu ? GetSystemMetrics(SM_CYMENU) : 0};
  // The order of these tests matters: WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so a
  // sizable window with a caption matches all three and must take the thick frame. The two edge
  // styles below add to whichever width was chosen.
  if (style & WS_THICKFRAME)
    metrics.frame = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    metrics.frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    metrics.frame = GetSystemMetrics(SM_CXBORDER);
  if (exStyle & WS_EX_CLIENTEDGE) metrics.frame += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) metrics.frame += GetSystemMetrics(SM_CXBORDER);
  // Compares the whole mask, as WS_BORDER or WS_DLGFRAME alone shares a bit with WS_CAPTION but
  // gives no caption.
  if ((style & WS_CAPTION) == WS_CAPTION) metrics.caption = GetSystemMetrics(SM_CYCAPTION);
  return metrics;
}

}  // namespace

// Recursive because functions that hold it call others that take it again, as DropWindowsOfQueue
// does with LookupWindow.
std::recursive_mutex& UserLock() {
  static std::recursive_mutex lock;
  return lock;
}

// The returned pointer keeps the object alive even if the window leaves the table meanwhile. The
// lock is released on return, though, so a caller that needs several fields to agree must hold
// UserLock itself. An unknown handle gives null and sets the last error.
WindowPtr LookupWindow(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto& table = WindowTableOf();
  const auto it = table.windows.find(hwnd);
  if (it == table.windows.end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return it->second;
}

HWND DesktopHandle() {
  std::lock_guard lock(UserLock());
  return WindowTableOf().desktop;
}

HWND MessageRootHandle() {
  std::lock_guard lock(UserLock());
  return WindowTableOf().messageRoot;
}

bool IsRootWindow(HWND hwnd) { return hwnd && (hwnd == DesktopHandle() || hwnd == MessageRootHandle()); }

// Takes no lock, and neither do the next two functions: the caller must hold UserLock, as
// DropWindowsOfQueue does.
HWND AddWindowToTable(WindowPtr window) { return WindowTableOf().Add(std::move(window)); }

void RemoveWindowFromTable(HWND hwnd) { WindowTableOf().windows.erase(hwnd); }

// Returns a copy of the handles, so the caller can erase windows while walking the result without
// invalidating a map iterator.
std::vector<HWND> WindowsOfQueue(const MessageQueue* queue) {
  std::vector<HWND> found;
  for (const auto& [hwnd, window] : WindowTableOf().windows)
    if (window->queue.get() == queue) found.push_back(hwnd);
  return found;
}

// Silently takes away the windows of a thread that ended, as Windows does:
// no message can reach them any more.
void DropWindowsOfQueue(const MessageQueue* queue) {
  std::lock_guard lock(UserLock());
  for (HWND hwnd : WindowsOfQueue(queue)) {
    auto window = LookupWindow(hwnd);
    // The map has no fixed order, so a parent on the same queue may already be gone; its lookup
    // then gives null and there is no child list to clean.
    if (auto parent = LookupWindow(window->parent)) std::erase(parent->children, hwnd);
    RemoveWindowFromTable(hwnd);
  }
}

// The result is relative to the window's own top left corner. A 400 by 300 window with a thick
// frame, caption and menu gives left 4, top 4 + 23 + 20 = 47, right 396 and bottom 296; WS_VSCROLL
// moves right to 379.
RECT ClientRectOf(const Window& window) {
  const LONG width = window.rect.right - window.rect.left;
  const LONG height = window.rect.bottom - window.rect.top;
  if (window.minimized) return RECT{0, 0, 0, 0};
  const auto metrics = NonClientOf(window.style, window.exStyle, window.menu && !window.IsChild());
  RECT client{metrics.frame, metrics.frame + metrics.caption + metrics.menu, width - metrics.frame,
              height - metrics.frame};
  // A combo box's scroll style belongs to its drop-down list, not to it.
  const bool ownBars = !window.windowClass || (!EqualsIgnoringCase(window.windowClass->name, WC_COMBOBOX) &&
                                                !EqualsIgnoringCase(window.windowClass->name, WC_COMBOBOXEX));
  if (ownBars && (window.style & WS_VSCROLL)) client.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (ownBars && (window.style & WS_HSCROLL)) client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its borders gets an empty client area, not an inverted one: at width 6
  // with a frame of 4, right would be 2 and is raised to 4.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

// Adds up client origins through the parents until a root is reached, because a child's rect is
// relative to its parent's client area. With a parent at (100, 50) whose client starts at (4, 27),
// a borderless child at (10, 10) has its origin at (114, 87).
POINT ClientOriginOnScreen(const Window& window) {
  POINT origin{window.rect.left, window.rect.top};
  if (window.parent && !IsRootWindow(window.parent)) {
    if (auto parent = LookupWindow(window.parent)) {
      const POINT parentOrigin = ClientOriginOnScreen(*parent);
      origin.x += parentOrigin.x;
      origin.y += parentOrigin.y;
    }
  }
  const RECT client = ClientRectOf(window);
  return POINT{origin.x + client.left, origin.y + client.top};
}

LRESULT CallProcedureOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the procedure is copied out; the window reference is dropped before the call, so the
  // procedure is free to replace itself or destroy the window.
  WNDPROC proc;
  {
    auto window = LookupWindow(hwnd);
    if (!window) return 0;
    proc = window->proc;
  }
  return CallWindowProc(proc, hwnd, message, wParam, lParam);
}

int CopyTextToBuffer(std::u16string_view text, LPTSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // One place is kept for the terminator, which the returned count leaves out: "Hello" into a
  // buffer of 5 stores "Hell" and returns 4.
  const int count = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
  std::memcpy(buffer, text.data(), count * sizeof(char16_t));
  buffer[count] = 0;
  return count;
}

}  // namespace win32

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Uses the same sizes as ClientRectOf, so the two agree, but scroll bars are not counted. With
  // WS_CAPTION alone, {0, 0, 300, 200} becomes {-3, -26, 303, 203}.
  const auto metrics = win32::NonClientOf(style, exStyle, menu != FALSE);
  rect->left -= metrics.frame;
  rect->right += metrics.frame;
  rect->top -= metrics.frame + metrics.caption + metrics.menu;
  rect->bottom += metrics.frame;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

int GetSystemMetrics(int index) {
  const win32::MonitorSummary monitors = win32::SummariseMonitors();
  const RECT& primary = monitors.primary.area;
  const RECT& work = monitors.primary.work;
  const RECT& all = monitors.all;
  switch (index) {
    case SM_CXSCREEN:
      return primary.right - primary.left;
    case SM_CYSCREEN:
      return primary.bottom - primary.top;
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
      return work.right - work.left;
    case SM_CYMAXIMIZED:
      return work.bottom - work.top;
    case SM_CYFULLSCREEN:
      // The 23 is the same height that SM_CYCAPTION returns below; change both together.
      return work.bottom - work.top - 23;
    case SM_XVIRTUALSCREEN:
      return all.left;
    case SM_YVIRTUALSCREEN:
      return all.top;
    case SM_CXVIRTUALSCREEN:
      return all.right - all.left;
    case SM_CYVIRTUALSCREEN:
      return all.bottom - all.top;
    case SM_CMONITORS:
      return monitors.count;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 17;
    case SM_CYCAPTION:
      return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CYMENU:
      return 20;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    default:
      return 0;
  }
}

HWND GetDesktopWindow() { return win32::DesktopHandle(); }

// Unlike LookupWindow, leaves the last error alone, so callers set their own where they need one.
BOOL IsWindow(HWND hwnd) {
  std::lock_guard lock(win32::UserLock());
  return win32::WindowTableOf().windows.count(hwnd) ? TRUE : FALSE;
}
