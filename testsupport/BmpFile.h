// Writes small BMP files for tests: 8-bit pictures with a colour table, or
// 24-bit true-colour ones, pixels given by a function of (x, y).
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testbmp {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// `table` holds 0xRRGGBB colours (empty for 24 bits); `pixel` answers an
// index (8 bits) or a 0xRRGGBB colour (24 bits).
inline bool WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& table,
                     const std::function<uint32_t(int x, int y)>& pixel) {
  const int bits = table.empty() ? 24 : 8;
  const uint32_t stride = ((width * bits + 31) / 32) * 4;
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(table.size()) * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + stride * height);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, width);
  Put32(out, height);
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, 0);
  Put32(out, stride * height);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<uint32_t>(table.size()));
  Put32(out, 0);
  for (uint32_t rgb : table) Put32(out, rgb & 0xFFFFFF);  // blue, green, red, 0
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
      const uint32_t value = pixel(x, y);
      if (bits == 8) {
        row.push_back(static_cast<uint8_t>(value));
      } else {
        row.push_back(value & 0xFF);
        row.push_back((value >> 8) & 0xFF);
        row.push_back((value >> 16) & 0xFF);
      }
    }
    row.resize(stride, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace testbmp
