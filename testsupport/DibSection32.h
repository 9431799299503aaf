// A 32-bit top-down DIB section of the given size, as programs make one to
// write a picture's pixels straight into it: the bits are row after row
// from the top, four bytes a pixel (blue, green, red and a fourth byte).
#pragma once

#include "gdi/Gdi.h"

namespace testdib {

inline HBITMAP MakeDibSection32(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace testdib
