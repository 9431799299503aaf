#include "dialogs/ListScrollRepaint.h"

#include "win32/Window.h"

namespace {

constexpr const char16_t* kOwnProcedure = u"AurelonListProcedure";

LRESULT CALLBACK RepaintingListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto dialog = reinterpret_cast<HWND>(::GetWindowLongPtr(list, GWLP_USERDATA));
  if (message == WM_VSCROLL && dialog) ::SendMessage(dialog, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(list));
  const auto own = reinterpret_cast<WNDPROC>(::GetProp(list, kOwnProcedure));
  return ::CallWindowProc(own, list, message, wParam, lParam);
}

}  // namespace

void SubclassListForRepaint(CListCtrl& list, CWnd& dialog) {
  ::SetWindowLongPtr(list.m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog.m_hWnd));
  const LONG_PTR own = ::SetWindowLongPtr(list.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RepaintingListProc));
  ::SetProp(list.m_hWnd, kOwnProcedure, reinterpret_cast<HANDLE>(own));
}

void RepaintAtOnce(CWnd& window) {
  window.Invalidate(TRUE);
  window.UpdateWindow();
}
