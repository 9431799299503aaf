// What the filter tests of several folders need: an owning handle for a
// filter made by AllocIIRFilterPtr, and the gain of a designed cascade at one
// frequency, so a design can be checked against reference responses.
#pragma once

#include <complex>
#include <memory>
#include <numbers>

#include "signal/IIRFilter.h"

struct FilterDeleter {
  void operator()(IIRFilter* f) const { FreeIIRFilterPtr(f); }
};
using FilterHandle = std::unique_ptr<IIRFilter, FilterDeleter>;

// |H(e^jw)| of the biquad cascade at f Hz for a sampling rate of fs.
inline double CascadeMagnitude(const IIRFilter& filter, double f, double fs) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f / fs);
  std::complex<double> h = 1.0;
  for (const auto& s : filter.Sections())
    h *= (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
  return std::abs(h);
}
