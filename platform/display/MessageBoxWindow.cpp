#include "MessageBoxWindow.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "gdi/MessageBoxLook.h"
#include "win32/User.h"
#include "win32/UserModal.h"
#include "win32/UserModalWindows.h"

namespace display {
namespace {

struct BoxState {
  HBITMAP picture = nullptr;
  POINT clientOffset{};  // where the client area starts in the picture
  std::vector<int> buttonIds;
  int defaultId = 0;
  int answer = 0;
};

BoxState* BoxStateOf(HWND hwnd) { return reinterpret_cast<BoxState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)); }

// What closing the box answers, or 0 when it has no button to stand for.
int CloseAnswer(const BoxState& state) {
  const auto& ids = state.buttonIds;
  if (std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end()) return IDCANCEL;
  return ids.size() == 1 && ids.front() == IDOK ? IDOK : 0;
}

// What a button command answers: the button's own id, or for the Escape
// key's IDCANCEL in a box without a Cancel button what closing it answers
// (nothing in a Yes/No box).
int CommandAnswer(const BoxState& state, int id) {
  const auto& ids = state.buttonIds;
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return id;
  return id == IDCANCEL ? CloseAnswer(state) : 0;
}

void PaintPicture(HWND hwnd, const BoxState& state) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  HDC source = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(source, state.picture);
  RECT client{};
  GetClientRect(hwnd, &client);
  BitBlt(hdc, 0, 0, client.right, client.bottom, source, state.clientOffset.x, state.clientOffset.y, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  EndPaint(hwnd, &paint);
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtr(hwnd, GWLP_USERDATA,
                     reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
  BoxState* state = BoxStateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      PaintPicture(hwnd, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) state->answer = CommandAnswer(*state, LOWORD(wParam));
      return 0;
    case DM_GETDEFID:  // Return where the focus is on no button
      return MAKELONG(state->defaultId, DC_HASDEFID);
    case WM_CLOSE:
      if (!state->answer) state->answer = CloseAnswer(*state);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterBoxClass() {
  static const bool registered = [] {
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = BoxProc;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kMessageBoxClass;
    return RegisterClassEx(&windowClass) != 0;
  }();
  (void)registered;
}

// Centred over the owner, or over the screen.
POINT PlaceOf(HWND owner, SIZE size) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &area);
  return POINT{std::max<LONG>(0, (area.left + area.right - size.cx) / 2),
               std::max<LONG>(0, (area.top + area.bottom - size.cy) / 2)};
}

// The buttons with the layout's texts, in the language the program runs in.
void MakeButtons(HWND box, const gdi::MessageBoxLayout& layout, POINT clientOffset) {
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    RECT r = layout.buttons[i];
    OffsetRect(&r, -clientOffset.x, -clientOffset.y);
    const bool isDefault = static_cast<int>(i) == layout.defaultButton;
    const int id = layout.buttonIds[i];
    HWND button = CreateWindowEx(0, u"Button", layout.labels[i].c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, box,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (isDefault) SetFocus(button);
  }
}

}  // namespace

int RunMessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  RegisterBoxClass();
  const gdi::MessageBoxLayout layout = gdi::LayOutMessageBox(text, caption, type);
  BoxState state;
  state.picture = gdi::RenderMessageBoxToBitmap(text, caption, type);
  state.buttonIds = layout.buttonIds;
  if (layout.defaultButton >= 0 && layout.defaultButton < static_cast<int>(layout.buttonIds.size()))
    state.defaultId = layout.buttonIds[layout.defaultButton];
  const HWND root = win32::ShownOwnerOf(owner);
  const POINT at = PlaceOf(root, layout.size);
  HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, kMessageBoxClass, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                            at.x, at.y, layout.size.cx, layout.size.cy, root, nullptr, nullptr, &state);
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  state.clientOffset = POINT{origin.x - at.x, origin.y - at.y};
  {
    win32::DisabledOwner disabled(root);
    ShowWindow(box, SW_SHOW);
    // The box takes the keyboard, also when its program shows no other
    // window: Return presses the focused or default button, Escape
    // answers as the close box does.
    SetForegroundWindow(box);
    MakeButtons(box, layout, state.clientOffset);
    win32::RunModalLoop(MSGF_MESSAGEBOX, box, [&] { return state.answer != 0; });
  }
  DestroyWindow(box);
  DeleteObject(state.picture);
  return state.answer;
}

}  // namespace display
