// Chart windows for the tests and pixel probes of their renderings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "charts/ChartWindow.h"
#include "gdi/Gdi.h"

namespace charttest {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A bitmap with a DC to probe it.
class Probe {
 public:
  explicit Probe(HBITMAP bitmap) : bitmap_(bitmap), dc_(CreateCompatibleDC(nullptr)) { old_ = SelectObject(dc_, bitmap_); }
  ~Probe() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
  int Count(const RECT& r, COLORREF color) const {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) count += At(x, y) == color;
    return count;
  }
  // Pixels darker than mid grey: text.
  int CountDark(const RECT& r) const {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = At(x, y);
        count += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
      }
    return count;
  }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_;
};

// A chart window of the given class, destroyed with the object.
class ChartWindow {
 public:
  ChartWindow(const char16_t* className, int width, int height) {
    charts::RegisterChartClasses();
    hwnd_ = CreateWindowEx(0, className, u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
  }
  ~ChartWindow() { DestroyWindow(hwnd_); }
  ChartWindow(const ChartWindow&) = delete;
  ChartWindow& operator=(const ChartWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

  // Renders the window, keeps the PNG in the build folder and answers a
  // probe of the picture.
  std::unique_ptr<Probe> Render(const std::string& name) const {
    const std::filesystem::path folder = AURELON_RENDER_DIR;
    std::filesystem::create_directories(folder);
    RenderWindowToPng(hwnd_, folder / ("charts_" + name + ".png"));
    return std::make_unique<Probe>(RenderWindowToBitmap(hwnd_));
  }

 private:
  HWND hwnd_ = nullptr;
};

// A child window's rectangle in the rendering of `top`.
inline RECT PlaceOf(HWND top, HWND hwnd) {
  RECT outer{}, inner{};
  GetWindowRect(top, &outer);
  GetWindowRect(hwnd, &inner);
  OffsetRect(&inner, -outer.left, -outer.top);
  return inner;
}

}  // namespace charttest
