#include "charts/ChartWindow.h"

#include <string_view>

#include "charts/FlexGrid.h"

namespace charts {
namespace {

// The window's extra bytes hold its control.
constexpr int kControlSlot = 0;

int ShiftState(WPARAM keys) {
  return ((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// The button a message is about, or the buttons held during a move.
int ButtonOf(UINT message, WPARAM keys) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return 2;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return 4;
  }
  return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) | ((keys & MK_MBUTTON) ? 4 : 0);
}

void Paint(HWND hwnd, ChartControl& control) {
  PAINTSTRUCT paint{};
  HDC hdc = BeginPaint(hwnd, &paint);
  if (hdc) control.Paint(hdc, paint.rcPaint);
  EndPaint(hwnd, &paint);
}

void Mouse(HWND hwnd, ChartControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const int button = ButtonOf(message, wParam);
  const int shift = ShiftState(wParam);
  control.SetLastMouse(point);
  switch (message) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      control.DoubleClick(button, shift, point);
      [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Drags that leave the chart still reach it.
      SetCapture(hwnd);
      control.MouseDown(button, shift, point);
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      control.MouseUp(button, shift, point);
      return;
  }
  control.MouseMove(button, shift, point);
}

}  // namespace

void RegisterChartClass(const char16_t* name, WNDPROC proc, UINT style) {
  WNDCLASSEX windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = proc;
  windowClass.cbWndExtra = sizeof(ChartControl*);
  windowClass.lpszClassName = name;
  RegisterClassEx(&windowClass);
}

bool IsChartWindow(HWND hwnd, const char16_t* className) {
  char16_t name[32] = {};
  GetClassName(hwnd, name, 32);
  return std::u16string_view(name) == className;
}

void RegisterChartClasses() {
  static const bool registered =
      (RegisterChart2DClass(), RegisterTChartClass(), RegisterFlexGridClass(), RegisterFlowChartClass(), true);
  (void)registered;
}

namespace {
// Loading the library makes the classes known to dialog templates.
const bool kRegistered = (RegisterChartClasses(), true);
}  // namespace

ChartControl* ControlOf(HWND hwnd) {
  return reinterpret_cast<ChartControl*>(GetWindowLongPtr(hwnd, kControlSlot));
}

LRESULT ChartWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, ChartControl* (*make)(HWND)) {
  if (message == WM_NCCREATE) SetWindowLongPtr(hwnd, kControlSlot, reinterpret_cast<LONG_PTR>(make(hwnd)));
  ChartControl* control = ControlOf(hwnd);
  if (!control) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      SetWindowLongPtr(hwnd, kControlSlot, 0);
      delete control;
      return 0;
    case WM_SIZE:
      control->Resize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *control);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
      Mouse(hwnd, *control, message, wParam, lParam);
      return 0;
    case WM_RBUTTONUP:
      // After the owner heard the release, the window that holds the chart
      // is asked for its context menu, as for any window.
      Mouse(hwnd, *control, message, wParam, lParam);
      break;
    case WM_SETCURSOR: {
      if (LOWORD(lParam) != HTCLIENT) break;
      // Where the chart wants no cursor of its own, the window holding it
      // may choose one, as it may for any child window.
      HCURSOR cursor = control->CursorAt(control->LastMouse());
      if (!cursor && DefWindowProc(hwnd, message, wParam, lParam)) return TRUE;
      SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
      return TRUE;
    }
    case WM_GETDLGCODE:
      return control->WantsKeys() ? DLGC_WANTALLKEYS : 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      if (control->WantsKeys() && GetParent(hwnd)) return SendMessage(GetParent(hwnd), message, wParam, lParam);
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace charts
