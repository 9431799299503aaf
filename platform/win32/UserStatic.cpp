// The static control: a label, frame, icon or picture.
#include "win32/UserControl.h"

namespace win32 {
namespace {

struct StaticState {
  // One slot serves both the icon and the image messages, so either pair reads or replaces what
  // the other set.
  HANDLE image = nullptr;
  ControlFont font;
};

bool Notifies(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & SS_NOTIFY) != 0; }

}  // namespace

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<StaticState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // The font messages are answered here; an empty result means the message was another one and
  // goes on to the switch.
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  switch (message) {
    case STM_SETICON:
    case STM_SETIMAGE: {
      HANDLE old = state->image;
      // STM_SETICON carries the handle in wParam, STM_SETIMAGE in lParam. The image type in the
      // latter's wParam is not looked at.
      state->image = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      // The previous handle goes back to the sender; nothing is freed here.
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(state->image);
    case WM_NCHITTEST:
      // Without SS_NOTIFY the control lets the mouse through to what lies beneath it.
      return Notifies(hwnd) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONUP:
      if (Notifies(hwnd)) NotifyParentOfCommand(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Notifies(hwnd)) NotifyParentOfCommand(hwnd, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT: {
      // The default procedure stores the new text first, so that the repaint shows it.
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
