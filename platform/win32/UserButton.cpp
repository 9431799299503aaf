// The button control: push buttons, check boxes, radio buttons, group boxes,
// and owner-drawn buttons, which their parent draws (WM_DRAWITEM) when they
// are painted.
#include "win32/CtlInternal.h"
#include "win32/UserControl.h"

namespace win32 {
namespace {

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  ControlFont font;
  HANDLE images[2] = {nullptr, nullptr};  // IMAGE_BITMAP, IMAGE_ICON
};

DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckable(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE ||
         type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

void SetCheck(HWND hwnd, ButtonState& state, WPARAM check) {
  const DWORD type = TypeOf(hwnd);
  if (!IsCheckable(type)) return;
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  if (state.check == check) return;
  state.check = static_cast<UINT>(check);
  InvalidateRect(hwnd, nullptr, FALSE);
  // A checked radio button is the one its group may be tabbed to.
  if (IsRadio(type)) {
    const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
    const bool checked = check == BST_CHECKED;
    if (checked != ((style & WS_TABSTOP) != 0))
      SetWindowLongPtr(hwnd, GWL_STYLE, checked ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
}

bool StartsGroup(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_GROUP) != 0; }

// The other automatic radio buttons of the group lose their check.
void UncheckGroupSiblings(HWND hwnd) {
  HWND first = hwnd;
  while (!StartsGroup(first)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND other = first; other; other = GetWindow(other, GW_HWNDNEXT)) {
    if (other != first && StartsGroup(other)) break;
    if (other != hwnd && TypeOf(other) == BS_AUTORADIOBUTTON) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// A completed click: automatic buttons change their check, then the parent
// hears BN_CLICKED.
void Click(HWND hwnd, ButtonState& state) {
  switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX:
      SetCheck(hwnd, state, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      SetCheck(hwnd, state, (state.check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(hwnd, state, BST_CHECKED);
      UncheckGroupSiblings(hwnd);
      break;
  }
  NotifyParentOfCommand(hwnd, BN_CLICKED);
}

void Press(HWND hwnd, ButtonState& state) {
  state.pushed = true;
  SetFocus(hwnd);
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void ReleaseButton(HWND hwnd, ButtonState& state, bool click) {
  if (!state.pushed) return;
  state.pushed = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  if (click) Click(hwnd, state);
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

LRESULT DialogCode(HWND hwnd) {
  switch (TypeOf(hwnd)) {
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

void NotifyFocus(HWND hwnd, ButtonState& state, bool focused) {
  state.focused = focused;
  if (!focused && state.pushed) ReleaseButton(hwnd, state, false);
  if (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyParentOfCommand(hwnd, focused ? BN_SETFOCUS : BN_KILLFOCUS);
}

}  // namespace

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<ButtonState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  switch (message) {
    case BM_GETCHECK:
      return state->check;
    case BM_SETCHECK:
      SetCheck(hwnd, *state, wParam);
      return 0;
    case BM_GETSTATE:
      return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      state->pushed = wParam != 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case BM_SETSTYLE: {
      const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
      SetWindowLongPtr(hwnd, GWL_STYLE, (style & ~0xFFFF) | (wParam & 0xFFFF));
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd)) return 0;
      SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(state->images[wParam ? 1 : 0]);
    case BM_SETIMAGE: {
      HANDLE old = state->images[wParam ? 1 : 0];
      state->images[wParam ? 1 : 0] = reinterpret_cast<HANDLE>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_NCHITTEST:
      // A group box frames other controls: the pointer goes through it to
      // them.
      if (TypeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      if (TypeOf(hwnd) != BS_GROUPBOX) Press(hwnd, *state);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyParentOfCommand(hwnd, BN_DOUBLECLICKED);
      if (TypeOf(hwnd) != BS_GROUPBOX) Press(hwnd, *state);
      return 0;
    case WM_LBUTTONUP:
      ReleaseButton(hwnd, *state, InsideClient(hwnd, lParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && TypeOf(hwnd) != BS_GROUPBOX) Press(hwnd, *state);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) ReleaseButton(hwnd, *state, true);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_SETFOCUS:
      NotifyFocus(hwnd, *state, true);
      return 0;
    case WM_KILLFOCUS:
      NotifyFocus(hwnd, *state, false);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      if (TypeOf(hwnd) != BS_OWNERDRAW) return DefWindowProc(hwnd, message, wParam, lParam);
      PaintOwnerDrawn(hwnd, [&](HDC hdc) {
        RECT client;
        GetClientRect(hwnd, &client);
        DrawOwnerItem(hwnd, ODT_BUTTON, 0, OwnerItemState(hwnd, state->pushed, true), hdc, client, 0);
      });
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
