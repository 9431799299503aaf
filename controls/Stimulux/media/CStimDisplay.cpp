/*
 * Draws frames into a 32-bit memory bitmap and shows them in a window with GDI. CreateFullScreen
 * or CreateWindowed has to succeed first; both drop the old buffer and make a new one, and drawing
 * returns an error while there is none. Clear, ColorFill and BltPicture change the buffer alone,
 * and Present stretches it over the window's client area. CreatePicture loads a file into a
 * separate picture for BltPicture to copy in later. Nothing here locks, so callers on several
 * threads must take turns.
 */
#include "controls/Stimulux/media/CStimDisplay.h"

#include <bit>

#include "win32/User.h"
#include "win32/UserMonitors.h"

namespace {

constexpr DWORD kRedMask = 0x00FF0000;
constexpr DWORD kGreenMask = 0x0000FF00;
constexpr DWORD kBlueMask = 0x000000FF;

// One component of a GDI colour placed where the mask wants it.
DWORD Component(BYTE value, DWORD mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  // For mask 0x0000FF00 the shift is 8 and the width 8, so 0x80 becomes 0x8000. The mask must be
  // one run of at most 8 bits, or the right shift below would be negative.
  const int width = std::popcount(mask >> shift);
  return (static_cast<DWORD>(value) >> (8 - width)) << shift;
}

}  // namespace

// Selects the old bitmap back before deleting, since a bitmap still selected into a DC can't be
// deleted. Clearing the handles makes a second call harmless.
HRESULT CStimDisplay::DestroyObjects() {
  if (dc_ != nullptr) {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  if (back_ != nullptr) DeleteObject(back_);
  dc_ = nullptr;
  back_ = nullptr;
  size_ = {0, 0};
  return S_OK;
}

HRESULT CStimDisplay::MakeBackBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return E_FAIL;
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, with row 0 at the top.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  back_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (back_ == nullptr) return E_FAIL;
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, back_);
  size_ = {width, height};
  return S_OK;
}

HRESULT CStimDisplay::CreateFullScreen(HWND window, HMONITOR monitor) {
  DestroyObjects();
  MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
  if (window == nullptr || !GetMonitorInfo(monitor, &info)) return E_FAIL;
  // The whole monitor, including the part a taskbar takes up, not just the work area.
  const RECT area = info.rcMonitor;
  SetWindowPos(window, HWND_TOPMOST, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOACTIVATE);
  window_ = window;
  windowed_ = false;
  windowRect_ = area;
  return MakeBackBuffer(area.right - area.left, area.bottom - area.top);
}

HRESULT CStimDisplay::CreateWindowed(HWND window, int width, int height) {
  DestroyObjects();
  if (window == nullptr) return E_FAIL;
  window_ = window;
  windowed_ = true;
  if (MakeBackBuffer(width, height) != S_OK) return E_FAIL;
  UpdateBounds();
  return S_OK;
}

void CStimDisplay::UpdateBounds() {
  if (window_ == nullptr) return;
  if (!windowed_) {
    GetWindowRect(window_, &windowRect_);
    return;
  }
  RECT client{};
  GetClientRect(window_, &client);
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  OffsetRect(&client, origin.x, origin.y);
  windowRect_ = client;
}

HRESULT CStimDisplay::Present() {
  if (dc_ == nullptr || window_ == nullptr) return E_POINTER;
  RECT client{};
  GetClientRect(window_, &client);
  HDC target = GetDC(window_);
  if (target == nullptr) return E_FAIL;
  // This mode drops surplus rows and columns when shrinking instead of blending their colours.
  SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, 0, 0, client.right, client.bottom, dc_, 0, 0, size_.cx, size_.cy, SRCCOPY);
  // Given back, the DC shows what it drew on the screen.
  ReleaseDC(window_, target);
  return S_OK;
}

HRESULT CStimDisplay::Clear(COLORREF colour) {
  if (dc_ == nullptr) return E_POINTER;
  // GDI's red, 0x000000FF, becomes pixel 0x00FF0000. The masks don't overlap, so adding the parts
  // is the same as combining their bits.
  const DWORD pixel = Component(GetRValue(colour), kRedMask) + Component(GetGValue(colour), kGreenMask) +
                      Component(GetBValue(colour), kBlueMask);
  return ColorFill({0, 0, size_.cx, size_.cy}, pixel);
}

HRESULT CStimDisplay::ColorFill(const RECT& target, DWORD pixel) {
  if (dc_ == nullptr) return E_POINTER;
  RECT area{};
  const RECT all{0, 0, size_.cx, size_.cy};
  // Clips to the back buffer; a rectangle wholly outside it is no error.
  if (!IntersectRect(&area, &target, &all)) return S_OK;
  HBRUSH brush = CreateSolidBrush(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
  FillRect(dc_, &area, brush);
  DeleteObject(brush);
  return S_OK;
}

HRESULT CStimDisplay::BltPicture(const CStimPicture& picture, const RECT& target) {
  if (dc_ == nullptr || !picture.HasSurface()) return E_POINTER;
  const SIZE size = picture.Size();
  SetStretchBltMode(dc_, COLORONCOLOR);
  StretchBlt(dc_, target.left, target.top, target.right - target.left, target.bottom - target.top, picture.Dc(), 0, 0,
             size.cx, size.cy, SRCCOPY);
  return S_OK;
}

HRESULT CStimDisplay::CreatePicture(std::unique_ptr<CStimPicture>* picture, const std::u16string& name, int width,
                                    int height) {
  if (picture == nullptr || name.empty() || dc_ == nullptr) return E_INVALIDARG;
  picture->reset();
  auto* bitmap = static_cast<HBITMAP>(
      LoadImage(nullptr, name.c_str(), IMAGE_BITMAP, width, height, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return E_FAIL;
  BITMAP info{};
  // The size is read back from the bitmap because a requested width or height of 0 leaves it to
  // the file.
  GetObject(bitmap, sizeof(info), &info);
  auto made = std::make_unique<CStimPicture>(info.bmWidth, info.bmHeight);
  if (!made->HasSurface()) {
    DeleteObject(bitmap);
    return E_OUTOFMEMORY;
  }
  // The picture is handed over even if this drawing fails, so a caller must check the result as
  // well as the pointer.
  const HRESULT drawn = made->DrawBitmap(bitmap, 0, 0, info.bmWidth, info.bmHeight);
  DeleteObject(bitmap);
  *picture = std::move(made);
  return drawn;
}
