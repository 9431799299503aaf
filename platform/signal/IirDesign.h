// Classical IIR designs as cascades of second-order sections: an analog
// prototype (Butterworth, Chebyshev type I, elliptic or Bessel, pass-band
// edge at 1 rad/s; the Bessel prototype is 3 dB down there like the
// Butterworth one, so a cut-off means the same in both), the analog low-pass to low/high/band-pass/band-stop transform at
// pre-warped edges, and the bilinear transform.
#pragma once

#include "Analysis.h"

#include <vector>

namespace signal_kit {

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]
struct Biquad {
  double b0, b1, b2, a1, a2;
};

enum class IirFamily { Butterworth, Chebyshev, Elliptic, Bessel };

// Above this order the Bessel polynomial's roots lose their precision.
inline constexpr int kMaxBesselOrder = 25;
enum class IirKind { LowPass = 0, HighPass = 1, BandPass = 2, BandStop = 3 };

struct IirSpec {
  IirFamily family;
  IirKind kind;
  int order;
  double fs;
  double fLow;   // the cut-off of low- and high-pass designs
  double fHigh;  // used by band-pass and band-stop only
  double rippleDb = 0.0;
  double attenuationDb = 0.0;
};

AnalysisLibErrType DesignIirCascade(const IirSpec& spec, std::vector<Biquad>& sections);

}  // namespace signal_kit
