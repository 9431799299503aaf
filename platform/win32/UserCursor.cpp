#include "win32/UserCursor.h"

#include <mutex>

#include "win32/DisplayHooks.h"

namespace win32 {
namespace {

// The resource number of the busy cursor the program asks for by number.
constexpr UINT_PTR kProgramBusyCursor = 3049;

struct CursorState {
  std::mutex mutex;
  HCURSOR current = reinterpret_cast<HCURSOR>(IDC_ARROW);
  int showCount = 0;
};

CursorState& CursorStateOf() {
  static CursorState state;
  return state;
}

bool IsStandard(UINT_PTR id) {
  for (LPCTSTR known : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,
                        IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING})
    if (reinterpret_cast<UINT_PTR>(known) == id) return true;
  return false;
}

void TellCursorChanged() { NotifyCursorChanged(); }

}  // namespace

UINT_PTR ShownCursorShape() {
  std::lock_guard lock(CursorStateOf().mutex);
  if (CursorStateOf().showCount < 0 || !CursorStateOf().current) return 0;
  const auto id = reinterpret_cast<UINT_PTR>(CursorStateOf().current);
  return IsStandard(id) ? id : reinterpret_cast<UINT_PTR>(IDC_ARROW);
}

}  // namespace win32

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name) {
  const auto id = reinterpret_cast<UINT_PTR>(name);
  if (!IS_INTRESOURCE(name)) return nullptr;
  if (instance && id == win32::kProgramBusyCursor) return reinterpret_cast<HCURSOR>(IDC_WAIT);
  return !instance && win32::IsStandard(id) ? reinterpret_cast<HCURSOR>(id) : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    std::lock_guard lock(win32::CursorStateOf().mutex);
    old = win32::CursorStateOf().current;
    if (old == cursor) return old;
    win32::CursorStateOf().current = cursor;
  }
  win32::TellCursorChanged();
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard lock(win32::CursorStateOf().mutex);
  return win32::CursorStateOf().current;
}

int ShowCursor(BOOL show) {
  int count;
  {
    std::lock_guard lock(win32::CursorStateOf().mutex);
    count = win32::CursorStateOf().showCount += show ? 1 : -1;
  }
  win32::TellCursorChanged();
  return count;
}
