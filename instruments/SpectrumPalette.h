// The colour scale of the spectral surfaces and maps: 255 steps of the
// visible spectrum over a value range, violet at the low end and red at
// the top.
#pragma once

#include "RenderEngine/CFreeImage.h"
#include "charts/TChart.h"

// Step n (255 down to 1) stands at (n + shift) 256ths of the range.
inline void FillSpectrumPalette(charts::TPalette& palette, double range, int shift) {
  constexpr int kSteps = 256;
  palette.Clear();
  for (int n = kSteps - 1; n >= 1; --n)
    palette.Add((n + shift) * range / kSteps, SpectrumColor(static_cast<double>(n) / kSteps));
}
