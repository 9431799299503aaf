// Chart windows for the tests and pixel probes of their renderings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charts/Chart2D.h"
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

// The colours of a picture of `width` x `height`, row by row; the bitmap
// is deleted.
inline std::vector<uint32_t> PicturePixels(HBITMAP bitmap, int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * height);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS), height);
  DeleteDC(dc);
  DeleteObject(bitmap);
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

// Where the picture a chart window shows, as kept, differs from a fresh
// paint of its chart: their count, and the first of them in `first`.
inline int DifferencesFromFresh(HWND hwnd, charts::Chart2D& chart, int width, int height, std::string& first) {
  const std::vector<uint32_t> shown = PicturePixels(RenderWindowToBitmap(hwnd), width, height);
  const std::vector<uint32_t> fresh = PicturePixels(chart.Render(), width, height);
  int differ = 0;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != fresh[i] && differ++ == 0) first = std::to_string(i % width) + ", " + std::to_string(i / width);
  return differ;
}

}  // namespace charttest
