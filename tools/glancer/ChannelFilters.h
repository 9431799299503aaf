// The two filters of a channel plot window: the band filter (a Butterworth,
// Chebyshev or Bessel cascade, low, high, band pass or band stop) with the
// window's validity rule, and the second-order notch.
#pragma once

#include <array>
#include <memory>

#include "signal/IIRFilter.h"

namespace glancer {

enum class BandModel { Butterworth = 0, Chebyshev = 1, Bessel = 2 };

struct BandSettings {
  BandModel model = BandModel::Butterworth;
  int type = LOWPASS;  // LOWPASS .. BANDSTOP
  int order = 5;
  double lower = 1.0;
  double higher = 512.0;
  double ripple = 0.1;
};

// The window's own check of the cut-offs against the rate: only the edges
// the type uses must lie at or below half the rate.
bool BandSettingsValid(const BandSettings& settings, double fs);

class BandFilter {
 public:
  // Designs for the rate; false (and no filtering) when the settings fail
  // the window's check or the design refuses them.
  bool Design(const BandSettings& settings, double fs);
  bool Valid() const { return filter_ != nullptr; }
  // Filters in place, the state going on from the last block.
  void Apply(double* samples, int count);

 private:
  struct Deleter {
    void operator()(IIRFilter* filter) const { FreeIIRFilterPtr(filter); }
  };
  std::unique_ptr<IIRFilter, Deleter> filter_;
};

class NotchFilter {
 public:
  // normalised = notch frequency / rate. A Q of 0 leaves the design as it
  // was and answers false.
  bool DesignNotch(double normalised, double q);
  void ApplyNotch(double* samples, int count);
  // b0, b1, b2, a1, a2 of y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2.
  const std::array<double, 5>& Coefficients() const { return c_; }

 private:
  std::array<double, 5> c_{1.0, 0.0, 0.0, 0.0, 0.0};
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace glancer
