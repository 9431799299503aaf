// The window shapes shared by the in-place windows, the scaled window and the
// FIR design, as weights for sample i of a window whose period is `period`
// (n for the periodic windows of spectral analysis, n - 1 for the symmetric
// windows of filter design).
#pragma once

namespace signal_kit {

enum class WindowShape { Rectangular, Triangular, Hanning, Hamming, Blackman };

double WindowWeight(WindowShape shape, double i, double period);

}  // namespace signal_kit
