// A small media file the tests write themselves: a YUV4MPEG2 clip of one
// colour.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace rendertest {

struct Yuv {
  uint8_t y, u, v;
};

inline void WriteY4mClip(const std::string& path, int width, int height, int frames, Yuv colour) {
  std::ofstream out(path, std::ios::binary);
  out << "YUV4MPEG2 W" << width << " H" << height << " F25:1 Ip A1:1 C420jpeg\n";
  const std::string luma(size_t(width) * height, char(colour.y));
  const std::string blue(size_t(width / 2) * (height / 2), char(colour.u));
  const std::string red(size_t(width / 2) * (height / 2), char(colour.v));
  for (int i = 0; i < frames; ++i) out << "FRAME\n" << luma << blue << red;
}

}  // namespace rendertest
