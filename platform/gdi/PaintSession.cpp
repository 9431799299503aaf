// BeginPaint and EndPaint as the drawing layer serves them: the update
// region, erasing the background, the default look of the standard
// controls; installed into the window system when this library loads.
#include "gdi/ControlPaint.h"
#include "gdi/DeviceContext.h"
#include "gdi/Stock.h"
#include "gdi/WindowDc.h"
#include "gdi/WindowSurface.h"
#include "win32/DialogState.h"
#include "win32/Message.h"
#include "win32/PaintHooks.h"
#include "win32/UserClipboard.h"
#include "win32/Window.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"

namespace gdi {
namespace {

// The brush the background is erased with: the class brush, or for a
// dialog the one its procedure answers to WM_CTLCOLORDLG (button face by
// default). Null leaves the background as it is.
HBRUSH BackgroundBrush(HWND hwnd, HDC hdc) {
  HBRUSH classBrush = nullptr;
  {
    std::lock_guard lock(win32::UserLock());
    if (auto window = win32::LookupWindow(hwnd)) classBrush = window->windowClass->background;
  }
  if (classBrush) return classBrush;
  if (!win32::DialogStateOf(hwnd)) return nullptr;
  auto answer = reinterpret_cast<HBRUSH>(
      SendMessage(hwnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
  return answer ? answer : GetSysColorBrush(COLOR_BTNFACE);
}

bool IsTransparent(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0; }

// The background is filled before WM_ERASEBKGND goes out, so a window that
// erases by itself draws over it and one that leaves the message to the
// default procedure gets its class brush. A transparent window has no
// background of its own: what lies beneath it shows.
void Erase(HWND hwnd, HDC hdc, PAINTSTRUCT& paint) {
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = IsTransparent(hwnd) ? nullptr : BackgroundBrush(hwnd, hdc);
  if (brush) FillRect(hdc, &client, brush);
  if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0)) paint.fErase = FALSE;
}

void Invalidate(HWND hwnd, const RECT& area) { AddToUpdateRegion(hwnd, area); }

RECT Validate(HWND hwnd, const RECT* area) { return RemoveFromUpdateRegion(hwnd, area); }

HDC BeginPaintHook(HWND hwnd, PAINTSTRUCT& paint) {
  ClearFormerClientArea(hwnd);
  Region update = TakeUpdateRegion(hwnd);
  if (update.IsEmpty()) update = Region(paint.rcPaint);
  HDC hdc = MakeWindowDc(hwnd, true);
  auto dc = LookupDc(hdc);
  if (!dc) return nullptr;
  dc->SetSystemClip(std::move(update));
  // What a transparent window drew before is gone from where it paints
  // again, as it would be under a window that shows what lies beneath it.
  if (IsTransparent(hwnd)) {
    RECT client;
    GetClientRect(hwnd, &client);
    ClearToTransparent(hdc, client);
  }
  if (paint.fErase) Erase(hwnd, hdc, paint);
  if (dc->Drawn()) ForgetKeptEditPaint(hwnd);
  dc->ResetDrawn();
  return hdc;
}

void EndPaintHook(HWND hwnd, const PAINTSTRUCT& paint) {
  auto dc = LookupDc(paint.hdc);
  if (!dc) return;
  if (dc->Drawn()) {
    ForgetKeptEditPaint(hwnd);
  } else {
    if (ControlPainter painter = FindControlPainter(hwnd)) {
      RECT client;
      GetClientRect(hwnd, &client);
      const int saved = SaveDC(paint.hdc);
      painter(hwnd, paint.hdc, client);
      RestoreDC(paint.hdc, saved);
    }
  }
  dc.reset();  // held here, it could not be kept for reuse
  DeleteDC(paint.hdc);
}

// A dialog template's font: its face at its size in points on the 96 dots
// per inch of the screen.
HFONT CreateDialogFont(const std::u16string& faceName, WORD pointSize) {
  const int height = -(static_cast<int>(pointSize) * 96 + 36) / 72;
  return CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                    VARIABLE_PITCH | FF_SWISS, faceName.c_str());
}

void DeleteDialogFont(HFONT font) { DeleteObject(font); }

SIZE MeasureText(HWND hwnd, const std::u16string& text) {
  HDC hdc = GetDC(hwnd);
  SIZE size{};
  {
    FontScope font(hwnd, hdc);
    GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  ReleaseDC(hwnd, hdc);
  return size;
}

constexpr win32::PaintHooks kHooks{Invalidate,       Validate,         BeginPaintHook, EndPaintHook,
                                   CreateDialogFont, DeleteDialogFont, MeasureText,    EditCharFromPos};

// A bitmap on the clipboard is the clipboard's; it is deleted when replaced.
void ReleaseClipboardData(UINT format, HANDLE data) {
  if (format == CF_BITMAP) DeleteObject(data);
}

// Loading the drawing layer is what gives windows their device contexts.
const bool kInstalled = (win32::InstallPaintHooks(&kHooks), win32::InstallClipboardReleaser(ReleaseClipboardData), true);

}  // namespace
}  // namespace gdi
