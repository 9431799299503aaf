// Pictures the program draws itself instead of shipping them: the bytes of
// a 24-bit bottom-up BMP file whose pixels a function paints one by one,
// handed to the image resource loader under the picture's number.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gdi/GdiTypes.h"

std::vector<uint8_t> DrawnBmpFile(int width, int height, const std::function<COLORREF(int x, int y)>& color);

// Whether pixel (x, y) of a square icon `size` pixels high lies in a
// horizontal arrow head with its base at column `base` and its tip at
// column `tip`, centred on the icon's middle row.
bool InDrawnArrow(int x, int y, int size, int base, int tip);
