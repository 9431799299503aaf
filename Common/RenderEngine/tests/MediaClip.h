// Small media files the tests write themselves: a YUV4MPEG2 clip of one
// colour or of several one after the other, a WAV tone.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>

namespace rendertest {

struct Yuv {
  uint8_t y, u, v;
};

// A run of frames of one colour.
struct ClipPart {
  int frames;
  Yuv colour;
};

// A clip at 25 frames a second made of its parts one after the other.
inline void WriteY4mClip(const std::string& path, int width, int height, std::initializer_list<ClipPart> parts) {
  std::ofstream out(path, std::ios::binary);
  out << "YUV4MPEG2 W" << width << " H" << height << " F25:1 Ip A1:1 C420jpeg\n";
  for (const ClipPart& part : parts) {
    const std::string luma(size_t(width) * height, char(part.colour.y));
    const std::string blue(size_t(width / 2) * (height / 2), char(part.colour.u));
    const std::string red(size_t(width / 2) * (height / 2), char(part.colour.v));
    for (int i = 0; i < part.frames; ++i) out << "FRAME\n" << luma << blue << red;
  }
}

inline void WriteY4mClip(const std::string& path, int width, int height, int frames, Yuv colour) {
  WriteY4mClip(path, width, height, {ClipPart{frames, colour}});
}

// A WAV file of 16-bit stereo: a 441 Hz tone of the given peak.
inline void WriteWavTone(const std::string& path, double seconds, int16_t peak, uint32_t rate = 44100) {
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t dataBytes = frames * 4;
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + dataBytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
  out << "data";
  u32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto sample = static_cast<int16_t>(std::lround(peak * std::sin(2 * M_PI * 441.0 * i / rate)));
    u16(static_cast<uint16_t>(sample)), u16(static_cast<uint16_t>(sample));
  }
}

}  // namespace rendertest
