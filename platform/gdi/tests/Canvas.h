// A memory DC over a fresh bitmap for the drawing tests, with pixel
// helpers.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/Gdi.h"

// EXPECT_EQ on two RECTs needs this comparison, and the operator below makes a failure readable.
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255)) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    old_ = SelectObject(dc_, bitmap_);
    Clear(background);
  }
  ~Canvas() {
    // The old object goes back first, because a bitmap cannot be deleted while it is selected.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // A copy would hold the same handles and release them a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Fills through the DC, so a clip or mapping set by a test applies here too; the constructor
  // calls it before there can be either.
  void Clear(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }

  // The bitmap's own pixel, whatever the DC's clip and mapping.
  COLORREF At(int x, int y) const {
    // The coordinates must lie inside the bitmap. The stride is in bytes, so the row is found
    // before the cast to 32-bit pixels. Those hold red in bits 16 to 23, whereas a COLORREF has
    // red lowest, hence the repacking.
    cairo_surface_t* surface = gdi::BitmapSurface(bitmap_);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                        cairo_image_surface_get_stride(surface) * y);
    const uint32_t p = row[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

  // Every pixel that is not `background`, as a bounding box (empty when
  // nothing was drawn).
  RECT Inked(COLORREF background = RGB(255, 255, 255)) const {
    // Starts inside out so that the first hit sets all four sides: a lone pixel at (2, 3) gives
    // {2, 3, 3, 4}, right and bottom exclusive.
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) != background) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    // A hit makes right at least 1, so 0 means nothing was found.
    if (box.right == 0) return RECT{0, 0, 0, 0};
    return box;
  }

  // The row as text: '#' where the pixel is `ink`, '.' elsewhere.
  std::string Row(int y, COLORREF ink, int from = 0, int to = -1) const {
    std::string out;
    // A negative `to` means the full width; otherwise `to` is exclusive.
    for (int x = from; x < (to < 0 ? width_ : to); ++x) out += At(x, y) == ink ? '#' : '.';
    return out;
  }
  std::string Column(int x, COLORREF ink, int from = 0, int to = -1) const {
    std::string out;
    for (int y = from; y < (to < 0 ? height_ : to); ++y) out += At(x, y) == ink ? '#' : '.';
    return out;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Selects an object for the scope of a test and deletes it afterwards.
class Selected {
 public:
  // Takes over the object, which the destructor deletes. Declare it after the Canvas whose DC it
  // uses, so that it is undone first.
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
  ~Selected() {
    SelectObject(dc_, old_);
    DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
