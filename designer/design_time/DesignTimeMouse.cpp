#include "designer/design_time/DesignTimeMouse.h"

#include "mfc/CWnd.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace design {

namespace {

constexpr const char16_t* kOwnProcedure = u"AurelonDesignMouseProc";

// A left press becomes the instrument's: it moves, or sizes when the press
// is on its sizing border, which the control covers; the tracking takes
// the press in screen coordinates. Other buttons stay the control's, whose
// context menu request reaches the instrument.
LRESULT CALLBACK MouseThroughProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto own = reinterpret_cast<WNDPROC>(::GetProp(control, kOwnProcedure));
  const HWND instrument = ::GetParent(control);
  if (message == WM_LBUTTONDOWN && instrument) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(control, &at);
    const LPARAM screen = MAKELPARAM(at.x, at.y);
    const LRESULT hit = ::SendMessage(instrument, WM_NCHITTEST, 0, screen);
    ::SendMessage(instrument, WM_NCLBUTTONDOWN, hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? hit : HTCAPTION, screen);
    return 0;
  }
  return ::CallWindowProc(own, control, message, wParam, lParam);
}

}  // namespace

void LeaveMouseToInstrument(CWnd& control) {
  if (!control.m_hWnd || ::GetProp(control.m_hWnd, kOwnProcedure)) return;
  ::SetProp(control.m_hWnd, kOwnProcedure,
            reinterpret_cast<HANDLE>(::SetWindowLongPtr(control.m_hWnd, GWLP_WNDPROC,
                                                        reinterpret_cast<LONG_PTR>(&MouseThroughProc))));
}

}  // namespace design
