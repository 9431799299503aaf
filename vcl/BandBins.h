// Bin indexes of a spectrum from frequencies, shared by the band measures
// and the comodulation: w = 1 / TimePeriod Hz per bin, bin 0 at 0 Hz.
#pragma once

#include <cstdint>

namespace vcl {

// Rounded to the nearer bin, never bin 0.
inline int32_t StartBin(float frequency, float width) {
  const float position = frequency / width;
  int32_t s = int32_t(position);
  if (s == 0) s = 1;
  if (position - float(s) > 0.5f) ++s;
  return s;
}

// Truncated, and no further than the last bin.
inline int32_t EndBin(float frequency, float width, uint32_t length) {
  const int32_t e = int32_t(frequency / width);
  return e >= int32_t(length) ? int32_t(length) - 1 : e;
}

}  // namespace vcl
