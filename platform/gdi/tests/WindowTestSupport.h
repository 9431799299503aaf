// Windows for the painting tests: a procedure given as a lambda, a class
// with a background brush of the test's choice, and pixel probes of a
// rendered window.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "Canvas.h"
#include "HandlerWindowProc.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "win32/User.h"

namespace painttest {

using testwindow::Handler;
using testwindow::HandlerProc;

// A class per background colour (white when none is asked for).
inline std::u16string ClassWithBackground(COLORREF color) {
  std::u16string name = u"PaintTest";
  for (char c : std::to_string(color)) name += static_cast<char16_t>(c);
  WNDCLASSEX windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = HandlerProc;
  windowClass.hbrBackground = CreateSolidBrush(color);
  windowClass.lpszClassName = name.c_str();
  if (!RegisterClassEx(&windowClass)) DeleteObject(windowClass.hbrBackground);
  return name;
}

// A bitmap of one colour, for image lists.
inline HBITMAP SolidBitmap(COLORREF color, int cx, int cy) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, cx, cy);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(color);
  const RECT all{0, 0, cx, cy};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// Destroys a test's window when the test ends, however it ends.
struct DestroyOnExit {
  HWND hwnd;
  ~DestroyOnExit() { DestroyWindow(hwnd); }
};

inline HWND MakeWindow(COLORREF background, RECT rect, DWORD style = WS_POPUP, HWND parent = nullptr,
                       Handler handler = {}, DWORD exStyle = 0) {
  const std::u16string name = ClassWithBackground(background);
  return CreateWindowEx(exStyle, name.c_str(), u"", style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, nullptr, nullptr, new Handler(std::move(handler)));
}

// The window's pixels as a display shows them: what its paints left, once
// the pending ones have run, without painting it anew (what a window fails
// to repaint stays as it was).
inline HBITMAP ShownPicture(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT whole{};
  GetWindowRect(hwnd, &whole);
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, std::max<LONG>(1, whole.right - whole.left), std::max<LONG>(1, whole.bottom - whole.top));
  HGDIOBJ old = SelectObject(hdc, bitmap);
  gdi::ComposeOnDesktop(hwnd, hdc);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return bitmap;
}

// A rendered window, kept as a bitmap, with probes.
class Rendered {
 public:
  explicit Rendered(HBITMAP bitmap) : bitmap_(bitmap) {}
  explicit Rendered(HWND hwnd) : bitmap_(RenderWindowToBitmap(hwnd)) {}
  ~Rendered() { DeleteObject(bitmap_); }
  Rendered(const Rendered&) = delete;
  Rendered& operator=(const Rendered&) = delete;

  HBITMAP bitmap() const { return bitmap_; }
  int Width() const { return cairo_image_surface_get_width(gdi::BitmapSurface(bitmap_)); }
  int Height() const { return cairo_image_surface_get_height(gdi::BitmapSurface(bitmap_)); }

  COLORREF At(int x, int y) const {
    cairo_surface_t* surface = gdi::BitmapSurface(bitmap_);
    cairo_surface_flush(surface);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                        cairo_image_surface_get_stride(surface) * y);
    const uint32_t p = row[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

  // Pixels darker than mid grey inside the rectangle: text, which is drawn
  // smoothed, shows as these.
  int CountDark(const RECT& r) const {
    int count = 0;
    for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(Height(), r.bottom); ++y)
      for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(Width(), r.right); ++x) {
        const COLORREF c = At(x, y);
        count += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
      }
    return count;
  }

  // Pixels within `tolerance` of `color` in every channel: smoothed text
  // in a colour.
  int CountNear(const RECT& r, COLORREF color, int tolerance) const {
    int count = 0;
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(Height(), r.bottom); ++y)
      for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(Width(), r.right); ++x) {
        const COLORREF c = At(x, y);
        count += near(GetRValue(c), GetRValue(color)) && near(GetGValue(c), GetGValue(color)) &&
                 near(GetBValue(c), GetBValue(color));
      }
    return count;
  }

  // Pixels of `color` inside the rectangle.
  int Count(const RECT& r, COLORREF color) const {
    int count = 0;
    for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(Height(), r.bottom); ++y)
      for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(Width(), r.right); ++x) count += At(x, y) == color;
    return count;
  }

 private:
  HBITMAP bitmap_;
};

// A window's rectangle in the rendering of `top` (its window rectangle
// relative to the top window's).
inline RECT PlaceIn(HWND top, HWND hwnd) {
  RECT outer{}, inner{};
  GetWindowRect(top, &outer);
  GetWindowRect(hwnd, &inner);
  OffsetRect(&inner, -outer.left, -outer.top);
  return inner;
}

}  // namespace painttest
