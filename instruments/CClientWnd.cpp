/*
 * Registers its own window class, paints the screen's background and hands presses and mouse moves
 * on the empty area to the screen.
 */
#include "instruments/CClientWnd.h"

#include "instruments/CScreen.h"
#include "mfc/CPaintDC.h"

namespace {

constexpr const TCHAR* kClassName = _T("ClientWindow");

bool RegisterClientClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return ::RegisterClass(&wc) != 0;
}

}  // namespace

bool CClientWnd::Create() {
  // Registration is tried once per process; its result is kept, so after a failure each later
  // Create returns false too.
  static const bool registered = RegisterClientClass();
  if (!registered) return false;
  if (!CreateEx(WS_EX_CONTROLPARENT, kClassName, _T(""), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                CRect(0, 0, 0, 0), m_screen, kControlId))
    return false;
  SetWindowPos(nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_SHOWWINDOW);
  return true;
}

LRESULT CClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Claims the erasing as done, since WM_PAINT covers the whole client area; erasing first would
  // flicker.
  if (message == WM_ERASEBKGND) return TRUE;
  if (message == WM_PAINT) {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_screen->PaintBackground(dc, client);
    return 0;
  }
  // A press on the empty screen area lets go of the selected instrument;
  // the screen takes the keys from then on (Tab picks the next one).
  if (message == WM_LBUTTONDOWN) {
    m_screen->SetFocus();
    m_screen->ClearSelection(static_cast<int>(lParam));
    return 0;
  }
  if (message == WM_MOUSEMOVE) {
    // The coordinates are signed, which the GET_X and GET_Y macros preserve.
    m_screen->OnInstrumentSetCursor(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 1);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
