// Renders a window to a PNG in the build's render folder and probes the
// pixels of the rendering.
#pragma once

#include <filesystem>
#include <string>

#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"

class RenderProbe {
 public:
  RenderProbe(HWND hwnd, const std::string& name) : dc_(CreateCompatibleDC(nullptr)) {
    const std::filesystem::path folder = AURELON_RENDER_DIR;
    std::filesystem::create_directories(folder);
    RenderWindowToPng(hwnd, folder / ("instruments_" + name + ".png"));
    bitmap_ = RenderWindowToBitmap(hwnd);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~RenderProbe() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  RenderProbe(const RenderProbe&) = delete;
  RenderProbe& operator=(const RenderProbe&) = delete;

  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
  // The pixels of the colour inside the rectangle.
  int Count(COLORREF color, const RECT& area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += At(x, y) == color;
    return count;
  }
  // The first row from the top of column x with the colour; -1 for none.
  int FirstRow(int x, COLORREF color, int height) const {
    for (int y = 0; y < height; ++y)
      if (At(x, y) == color) return y;
    return -1;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};
