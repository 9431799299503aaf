// The pixel layout a BITMAPINFO describes (1, 4, 8, 16, 24 or 32 bits per
// pixel, bottom-up or top-down rows padded to four bytes) and conversion of
// its rows to and from the 32-bit xRGB rows of our surfaces.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/Gdi.h"

namespace gdi {

class DibFormat {
 public:
  // Nothing for compressed or malformed descriptions. DIB_PAL_COLORS tables
  // index a palette that is not kept here, so they read as greys.
  static std::optional<DibFormat> From(const BITMAPINFO* info, UINT usage = DIB_RGB_COLORS);
  static DibFormat Rgb(int width, int height, int bitsPerPixel, bool topDown);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool TopDown() const { return topDown_; }
  int BitsPerPixel() const { return bpp_; }
  size_t Stride() const { return StrideFor(width_, bpp_); }
  size_t ImageSize() const { return Stride() * height_; }
  const std::vector<uint32_t>& Colors() const { return colors_; }
  // Replaces colour-table entries from `start`; answers how many it set.
  UINT SetColors(UINT start, UINT count, const RGBQUAD* colors);
  // A colour table of `count` entries (new ones black).
  void SetColorCount(size_t count);

  static size_t StrideFor(int width, int bitsPerPixel) {
    return ((static_cast<size_t>(width) * bitsPerPixel + 31) / 32) * 4;
  }

  // The memory row that shows picture row `row` (0 is the top row).
  const uint8_t* Row(const void* bits, int row) const;
  uint8_t* Row(void* bits, int row) const;

  // Converts `count` pixels starting at pixel `first` of a DIB row.
  void ReadRow(const uint8_t* source, uint32_t* xrgb, int first, int count) const;
  void WriteRow(const uint32_t* xrgb, uint8_t* dest, int first, int count) const;

 private:
  uint32_t FromMasked(uint32_t value) const;
  uint32_t ToMasked(uint32_t xrgb) const;
  uint8_t NearestIndex(uint32_t xrgb) const;

  int width_ = 0;
  int height_ = 0;
  bool topDown_ = false;
  int bpp_ = 32;
  uint32_t masks_[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  std::vector<uint32_t> colors_;  // colour table as xRGB
};

}  // namespace gdi
