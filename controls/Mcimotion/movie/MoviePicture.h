// A movie frame in the control's pixels, as the device shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct MoviePicture {
  int width = 0;
  int height = 0;
  // 32-bit pixels, top row first, blue in the low byte.
  std::vector<uint32_t> pixels;
  size_t Bytes() const { return pixels.size() * sizeof(uint32_t); }
};
