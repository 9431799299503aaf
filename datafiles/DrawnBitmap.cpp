/*
 * Builds a BMP file in memory from a colour function, and tests pixels for arrow-shaped icons.
 */
#include "datafiles/DrawnBitmap.h"

#include <cstdlib>
#include <cstring>

#include "gdi/Gdi.h"

std::vector<uint8_t> DrawnBmpFile(int width, int height, const std::function<COLORREF(int x, int y)>& color) {
  // Rows are padded to multiples of four bytes: 5 pixels take 15 bytes, stored as 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * height);
  std::vector<uint8_t> file(54 + pixelBytes, 0);
  const auto put32 = [&file](size_t offset, uint32_t value) { std::memcpy(&file[offset], &value, 4); };
  const auto put16 = [&file](size_t offset, uint16_t value) { std::memcpy(&file[offset], &value, 2); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, pixelBytes);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &file[54 + static_cast<size_t>((height - 1 - y) * rowBytes)];
    for (int x = 0; x < width; ++x) {
      const COLORREF c = color(x, y);
      row[x * 3] = GetBValue(c);
      row[x * 3 + 1] = GetGValue(c);
      row[x * 3 + 2] = GetRValue(c);
    }
  }
  return file;
}

bool InDrawnArrow(int x, int y, int size, int base, int tip) {
  const int length = std::abs(tip - base);
  const int along = tip > base ? tip - x : x - tip;
  if (along < 0 || along > length) return false;
  // Base and tip must differ, as the length divides. With size 16, base 4 and tip 10, the tip
  // column covers rows 7 and 8, the base column rows 2 to 13.
  return std::abs(2 * y - (size - 1)) <= 2 * along * 5 / length + 1;
}
