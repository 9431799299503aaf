#include "win32/WindowClass.h"

#include <unordered_map>

#include "win32/Path.h"
#include "win32/UserCursor.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

constexpr ATOM kFirstAtom = 0xC000;

struct AtomTable {
  std::unordered_map<std::u16string, ATOM> byName;  // folded name
  ATOM next = kFirstAtom;
};

AtomTable& Atoms() {
  static AtomTable table;
  return table;
}

struct ClassTable {
  std::unordered_map<std::u16string, std::shared_ptr<const WindowClass>> byName;  // folded
  bool systemRegistered = false;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

void EnsureSystemClasses() {
  auto& table = Classes();
  if (table.systemRegistered) return;
  table.systemRegistered = true;
  RegisterSystemClasses();
}

std::shared_ptr<const WindowClass> FindByAtom(ATOM atom) {
  for (const auto& [key, windowClass] : Classes().byName)
    if (windowClass->atom == atom) return windowClass;
  return nullptr;
}

ATOM AddClass(WindowClass windowClass) {
  std::lock_guard lock(UserLock());
  EnsureSystemClasses();
  auto key = FoldCase(windowClass.name);
  if (Classes().byName.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  windowClass.atom = AddUserAtom(windowClass.name);
  const ATOM atom = windowClass.atom;
  Classes().byName.emplace(std::move(key), std::make_shared<const WindowClass>(std::move(windowClass)));
  return atom;
}

std::u16string FromNumber(unsigned value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value);
  return digits;
}

}  // namespace

ATOM AddUserAtom(std::u16string_view name) {
  std::lock_guard lock(UserLock());
  auto& table = Atoms();
  auto key = FoldCase(name);
  const auto it = table.byName.find(key);
  if (it != table.byName.end()) return it->second;
  if (table.next == 0) return 0;  // all 16384 numbers are taken
  const ATOM atom = table.next++;
  table.byName.emplace(std::move(key), atom);
  return atom;
}

std::u16string ResourceNameText(LPCTSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name))
    return u"#" + FromNumber(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
  return name;
}

std::shared_ptr<const WindowClass> FindWindowClass(LPCTSTR nameOrAtom) {
  std::lock_guard lock(UserLock());
  EnsureSystemClasses();
  std::shared_ptr<const WindowClass> found;
  if (nameOrAtom && IS_INTRESOURCE(nameOrAtom)) {
    found = FindByAtom(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom)));
  } else if (nameOrAtom) {
    const auto it = Classes().byName.find(FoldCase(nameOrAtom));
    if (it != Classes().byName.end()) found = it->second;
  }
  if (!found) SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
  return found;
}

void RegisterSystemClass(const char16_t* name, WNDPROC proc, int windowExtra, UINT style, HCURSOR cursor) {
  WindowClass windowClass;
  windowClass.cursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
  windowClass.name = name;
  windowClass.proc = proc;
  windowClass.windowExtra = windowExtra;
  windowClass.style = style | CS_GLOBALCLASS;
  windowClass.atom = AddUserAtom(windowClass.name);
  auto key = FoldCase(windowClass.name);
  Classes().byName[std::move(key)] = std::make_shared<const WindowClass>(std::move(windowClass));
}

}  // namespace win32

ATOM RegisterClassEx(const WNDCLASSEX* info) {
  if (!info || !info->lpszClassName || !info->lpfnWndProc || info->cbWndExtra < 0 || info->cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  win32::WindowClass windowClass;
  windowClass.name = info->lpszClassName;
  windowClass.style = info->style;
  windowClass.proc = info->lpfnWndProc;
  windowClass.classExtra = info->cbClsExtra;
  windowClass.windowExtra = info->cbWndExtra;
  windowClass.instance = info->hInstance;
  windowClass.icon = info->hIcon;
  windowClass.iconSmall = info->hIconSm;
  windowClass.cursor = info->hCursor;
  windowClass.background = info->hbrBackground;
  if (IS_INTRESOURCE(info->lpszMenuName))
    windowClass.menuId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(info->lpszMenuName));
  else
    windowClass.menuName = info->lpszMenuName;
  return win32::AddClass(std::move(windowClass));
}

ATOM RegisterClass(const WNDCLASS* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEX ex{sizeof(WNDCLASSEX), info->style, info->lpfnWndProc, info->cbClsExtra, info->cbWndExtra,
                info->hInstance, info->hIcon, info->hCursor, info->hbrBackground, info->lpszMenuName,
                info->lpszClassName, nullptr};
  return RegisterClassEx(&ex);
}

BOOL UnregisterClass(LPCTSTR className, HINSTANCE) {
  std::lock_guard lock(win32::UserLock());
  auto windowClass = win32::FindWindowClass(className);
  if (!windowClass || (windowClass->style & CS_GLOBALCLASS)) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // The table and this call hold it; any further holder is a window.
  if (windowClass.use_count() > 2) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  win32::Classes().byName.erase(win32::FoldCase(windowClass->name));
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCTSTR className, WNDCLASSEX* info) {
  auto windowClass = win32::FindWindowClass(className);
  if (!windowClass || !info) {
    if (windowClass) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->style = windowClass->style;
  info->lpfnWndProc = windowClass->proc;
  info->cbClsExtra = windowClass->classExtra;
  info->cbWndExtra = windowClass->windowExtra;
  info->hInstance = windowClass->instance;
  info->hIcon = windowClass->icon;
  info->hIconSm = windowClass->iconSmall;
  info->hCursor = windowClass->cursor;
  info->hbrBackground = windowClass->background;
  info->lpszMenuName = nullptr;
  info->lpszClassName = windowClass->name.c_str();  // the class stays registered
  return TRUE;
}

int GetClassName(HWND hwnd, LPTSTR buffer, int maxCount) {
  auto window = win32::LookupWindow(hwnd);
  if (!window) return 0;
  return win32::CopyTextToBuffer(window->windowClass->name, buffer, maxCount);
}
