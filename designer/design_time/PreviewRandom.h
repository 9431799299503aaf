// Where the designer's random previews take their numbers: the canvas has
// no live data, so the spectral instruments draw made-up spectra, each
// value a number in 0 .. 32767. One source serves every preview, so that a
// test seeds it and sees the same preview twice.
#pragma once

#include <cstdint>

namespace design {

class PreviewRandom {
 public:
  static constexpr int kLargest = 32767;
  static int Next();
  static void Seed(std::uint32_t seed);
};

}  // namespace design
