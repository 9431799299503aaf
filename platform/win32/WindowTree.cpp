// The window tree, window text, window longs and properties.
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/MessageQueue.h"
#include "win32/Path.h"
#include "win32/UserWindowDirectory.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowText.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

// Gives the raw tree link, which for a top-level window is a root; GetParent hides that root from
// its callers.
HWND ParentInTree(HWND hwnd) {
  auto window = LookupWindow(hwnd);
  return window ? window->parent : nullptr;
}

// Returns a copy, so callers can walk it without the lock while windows are created, moved or
// destroyed.
std::vector<HWND> ChildrenOf(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  return window ? window->children : std::vector<HWND>{};
}

// Every descendant of a window, depth first, each before its own children.
void CollectDescendants(HWND hwnd, std::vector<HWND>& out) {
  for (HWND child : ChildrenOf(hwnd)) {
    out.push_back(child);
    CollectDescendants(child, out);
  }
}

// The callback may destroy windows that are still in the list, so each handle is checked just
// before its turn. Handles are never reused, so a stale one cannot match a newer window. Returns
// false only when the callback stopped the walk.
bool Enumerate(const std::vector<HWND>& windows, WNDENUMPROC callback, LPARAM lParam) {
  for (HWND hwnd : windows)
    if (IsWindow(hwnd) && !callback(hwnd, lParam)) return false;
  return true;
}

// A null name matches any class. A value that fits in 16 bits is an atom, not a pointer, and must
// not be read as a string.
bool ClassMatches(const Window& window, LPCTSTR className) {
  if (!className) return true;
  if (IS_INTRESOURCE(className))
    return window.windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
  return EqualNoCase(window.windowClass->name, className);
}

// Compares the stored text instead of sending WM_GETTEXT, so FindWindowEx runs no window procedure
// while it holds the lock.
bool TextMatches(const Window& window, LPCTSTR text) { return !text || EqualNoCase(window.text, text); }

// Extra window memory: a value of `size` bytes at a byte offset.
bool ExtraInRange(const Window& window, int index, size_t size) {
  // The sign is tested before the cast, which would turn a negative index into a huge offset. With
  // 12 extra bytes, an 8-byte value fits at offset 4 but not at 5.
  return index >= 0 && static_cast<size_t>(index) + size <= window.extra.size();
}

// Copies bytes because the offset need not be aligned for T. Neither this nor WriteExtra checks
// the range; ExtraInRange must have passed first.
template <class T>
T ReadExtra(const Window& window, int index) {
  T value;
  std::memcpy(&value, window.extra.data() + index, sizeof value);
  return value;
}

template <class T>
void WriteExtra(Window& window, int index, T value) {
  std::memcpy(window.extra.data() + index, &value, sizeof value);
}

void ChangeStyle(HWND hwnd, int index, DWORD value) {
  struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
  };
  STYLESTRUCT change{};
  {
    auto window = LookupWindow(hwnd);
    change.styleOld = index == GWL_STYLE ? window->style : window->exStyle;
  }
  change.styleNew = value;
  // The receiver can rewrite styleNew through lParam, and what it leaves there is what gets
  // stored. It can also destroy the window, hence the second lookup. Both messages are sent
  // without taking the lock here.
  SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window) return;
    (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
  }
  SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
}

}  // namespace
}  // namespace win32

using win32::LookupWindow;
using win32::UserLock;

// A child gives its parent and a popup its owner. Any other window gives null, even if it has an
// owner.
HWND GetParent(HWND hwnd) {
  auto window = LookupWindow(hwnd);
  if (!window) return nullptr;
  if (window->IsChild()) return window->parent;
  return (window->style & WS_POPUP) ? window->owner : nullptr;
}

namespace {

// Changes only the tree links: style, owner and rect stay, so the same rect numbers now count from
// the new parent. Returns the old parent, or null if nothing moved.
HWND MoveInTree(HWND child, HWND newParent) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(child);
  if (!window || win32::IsRootWindow(child)) return nullptr;
  if (!newParent) newParent = win32::DesktopHandle();
  auto parent = LookupWindow(newParent);
  // Refuses the window itself and its own child windows as the new parent, since a loop in the
  // tree would keep upward walks such as GA_ROOT from ending.
  if (!parent || newParent == child || IsChild(child, newParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HWND old = window->parent;
  if (auto oldParent = LookupWindow(old)) std::erase(oldParent->children, child);
  // The child list is kept in z-order with the topmost first, so the moved window lands on top of
  // its new siblings.
  parent->children.insert(parent->children.begin(), child);
  window->parent = newParent;
  return old;
}

}  // namespace

HWND SetParent(HWND child, HWND newParent) {
  // MoveInTree has released the lock by the time the window is relisted, and a refused move
  // relists nothing.
  const HWND old = MoveInTree(child, newParent);
  // A window becomes top-level, or stops being one.
  if (old) win32::RelistWindow(child);
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || win32::IsRootWindow(hwnd)) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return window->parent;
    case GA_ROOT: {
      HWND root = hwnd;
      while (!win32::IsRootWindow(win32::ParentInTree(root))) root = win32::ParentInTree(root);
      return root;
    }
    // Goes on from the root through owners. For a button in a popup dialog owned by a main window,
    // GA_ROOT gives the dialog and GA_ROOTOWNER the main window.
    case GA_ROOTOWNER: {
      HWND root = GetAncestor(hwnd, GA_ROOT);
      while (HWND up = GetParent(root)) root = up;
      return root;
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT relation) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return nullptr;
  if (relation == GW_OWNER) return window->owner;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  // Owner and first child were answered above because they need no parent; the sibling relations
  // do, so a window without one gets null.
  auto parent = LookupWindow(window->parent);
  if (!parent) return nullptr;
  const auto& siblings = parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    // Null past either end of the list is what stops loops such as the one in VisibleChildAt.
    case GW_HWNDNEXT:
      return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
      return at != siblings.begin() ? *(at - 1) : nullptr;
    default:
      return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

namespace {

// The first visible child of parent (in z-order) that holds the point.
HWND VisibleChildAt(HWND parent, POINT point) {
  for (HWND child = GetTopWindow(parent); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT bounds;
    if (IsWindowVisible(child) && GetWindowRect(child, &bounds) && PtInRect(&bounds, point)) return child;
  }
  return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  HWND found = VisibleChildAt(GetDesktopWindow(), point);
  // Goes down one level at a time, taking the topmost visible match, and keeps the last window
  // found. A child is tried only if its parent also holds the point, so parts that stick out of
  // the parent are not hit.
  for (HWND child = found; child != nullptr; child = VisibleChildAt(found, point)) found = child;
  return found;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  // The walk goes up only through child windows and stops at the first top-level one. A window is
  // not its own child, and a top-level window is not a child of the desktop.
  while (window && window->IsChild()) {
    if (window->parent == parent) return TRUE;
    window = LookupWindow(window->parent);
  }
  return FALSE;
}

int GetDlgCtrlID(HWND hwnd) {
  auto window = LookupWindow(hwnd);
  return window && window->IsChild() ? static_cast<int>(window->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(dialog);
  if (!window) return nullptr;
  // Looks at direct children only; if several share the id, the topmost in z-order wins.
  for (HWND child : window->children)
    if (static_cast<int>(LookupWindow(child)->id) == id) return child;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> all;
  win32::CollectDescendants(parent ? parent : GetDesktopWindow(), all);
  // The result is dropped on purpose of the return value: TRUE comes back even if the callback
  // stopped early, whereas EnumWindows and EnumThreadWindows then return FALSE.
  win32::Enumerate(all, callback, lParam);
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  return win32::Enumerate(win32::ChildrenOf(GetDesktopWindow()), callback, lParam) ? TRUE : FALSE;
}

// The matching windows are gathered before the first callback. A thread without top-level windows
// gives an empty list and so TRUE.
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> ofThread;
  for (HWND top : win32::ChildrenOf(GetDesktopWindow()))
    if (GetWindowThreadProcessId(top, nullptr) == threadId) ofThread.push_back(top);
  return win32::Enumerate(ofThread, callback, lParam) ? TRUE : FALSE;
}

HWND FindWindowEx(HWND parent, HWND childAfter, LPCTSTR className, LPCTSTR windowName) {
  std::lock_guard lock(UserLock());
  if (!parent) parent = GetDesktopWindow();
  if (parent == HWND_MESSAGE) parent = win32::MessageRootHandle();
  const auto children = win32::ChildrenOf(parent);
  auto it = children.begin();
  // The search resumes just behind childAfter, so passing the previous result walks through all
  // matches. A handle that is not a direct child of parent ends the search with null.
  if (childAfter) {
    it = std::find(children.begin(), children.end(), childAfter);
    if (it == children.end()) return nullptr;
    ++it;
  }
  for (; it != children.end(); ++it) {
    auto window = LookupWindow(*it);
    if (window && win32::ClassMatches(*window, className) && win32::TextMatches(*window, windowName)) return *it;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HWND FindWindow(LPCTSTR className, LPCTSTR windowName) {
  if (HWND found = FindWindowEx(nullptr, nullptr, className, windowName)) return found;
  // The session's other suite processes have windows too.
  HWND foreign = win32::FindWindowOfOtherProcess(className, windowName);
  // The search in this process has left ERROR_FILE_NOT_FOUND behind, which must not outlast a
  // successful find elsewhere.
  if (foreign) SetLastError(ERROR_SUCCESS);
  return foreign;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto window = LookupWindow(hwnd);
  if (!window) return 0;
  if (processId) *processId = static_cast<DWORD>(getpid());
  return window->queue ? window->queue->ThreadId() : 0;
}

BOOL SetWindowText(HWND hwnd, LPCTSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text goes through the window procedure, so a control can handle or refuse it; the
  // procedure's answer decides the result.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Terminated up front, so the buffer holds an empty string if the handle is bad or the procedure
  // writes nothing.
  buffer[0] = 0;
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

std::u16string WindowTextOf(HWND hwnd) {
  // One extra place holds the terminator: a length of 5 makes 6 places, and the resize cuts back
  // to the count really copied, which may be smaller if the text changed between the two messages.
  // A bad handle ends as an empty string.
  std::u16string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return 0;
  // Named indices are negative and pick a field; anything else falls through to a byte offset into
  // the extra memory. GWLP_ID gives a child's id but a top-level window's menu handle.
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(window->IsChild() ? window->parent : window->owner);
    case GWLP_ID:
      return static_cast<LONG_PTR>(window->IsChild() ? window->id : reinterpret_cast<UINT_PTR>(window->menu));
    case GWL_STYLE:
      return window->style;
    case GWL_EXSTYLE:
      return window->exStyle;
    case GWLP_USERDATA:
      return window->userData;
  }
  if (!win32::ExtraInRange(*window, index, sizeof(LONG_PTR))) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return win32::ReadExtra<LONG_PTR>(*window, index);
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  const LONG_PTR old = GetWindowLongPtr(hwnd, index);
  if (!IsWindow(hwnd)) return 0;
  // Styles are handled before the lock is taken, because ChangeStyle sends messages and the window
  // procedures must not run under it.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    win32::ChangeStyle(hwnd, index, static_cast<DWORD>(value));
    return old;
  }
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  switch (index) {
    case GWLP_WNDPROC:
      window->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      window->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      // For a child the value is ignored and the parent stays; SetParent is what moves it in the
      // tree.
      if (!window->IsChild()) window->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID:
      window->id = static_cast<UINT_PTR>(value);
      return old;
    case GWLP_USERDATA:
      window->userData = value;
      return old;
  }
  if (!win32::ExtraInRange(*window, index, sizeof(LONG_PTR))) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  win32::WriteExtra(*window, index, value);
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
  // Offsets into extra memory need their own path because a LONG is 4 bytes: with exactly 4 extra
  // bytes, offset 0 is valid here but too short for a 64-bit LONG_PTR. Negative indices go through
  // GetWindowLongPtr and are cut to 32 bits.
  if (index >= 0) {
    auto window = LookupWindow(hwnd);
    if (!window) return 0;
    std::lock_guard lock(UserLock());
    if (!win32::ExtraInRange(*window, index, sizeof(LONG))) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    return win32::ReadExtra<LONG>(*window, index);
  }
  return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  if (index >= 0) {
    auto window = LookupWindow(hwnd);
    if (!window) return 0;
    std::lock_guard lock(UserLock());
    if (!win32::ExtraInRange(*window, index, sizeof(LONG))) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    // Reading the old value and writing the new one happen under one lock, so no other holder of
    // the lock can slip in between.
    const LONG old = win32::ReadExtra<LONG>(*window, index);
    win32::WriteExtra(*window, index, value);
    return old;
  }
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL SetProp(HWND hwnd, LPCTSTR name, HANDLE data) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || !name) return FALSE;
  // The name is case-folded into the key, and GetProp and RemoveProp must build it the same way to
  // find the entry. An existing value is overwritten without being released.
  window->properties[win32::FoldCase(win32::ResourceNameText(name))] = data;
  return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCTSTR name) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || !name) return nullptr;
  const auto it = window->properties.find(win32::FoldCase(win32::ResourceNameText(name)));
  return it == window->properties.end() ? nullptr : it->second;
}

// Hands the stored value back, so the caller can release what it refers to; the entry is erased
// but the data is not freed. Null means no such property or a stored null.
HANDLE RemoveProp(HWND hwnd, LPCTSTR name) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || !name) return nullptr;
  const auto it = window->properties.find(win32::FoldCase(win32::ResourceNameText(name)));
  if (it == window->properties.end()) return nullptr;
  HANDLE data = it->second;
  window->properties.erase(it);
  return data;
}
