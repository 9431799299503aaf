/*
 * Checks the cut-offs, designs the band filter and the notch, and runs both over blocks of samples
 * in place. Before a successful design each passes its samples through unchanged. Both carry their
 * state from one block to the next, so consecutive blocks are filtered as one stream.
 */
#include "ChannelFilters.h"

#include <cmath>
#include <numbers>

namespace glancer {

bool BandSettingsValid(const BandSettings& s, double fs) {
  // Applies to every type: a low-pass at 30 Hz still fails with a higher edge of 20. The negated
  // comparison also refuses NaN.
  if (!(s.higher > s.lower) || s.lower == 0.0 || s.higher == 0.0) return false;
  const double nyquist = fs / 2.0;
  if (s.type != LOWPASS && s.higher > nyquist) return false;
  if (s.type != HIGHPASS && s.lower > nyquist) return false;
  return true;
}

bool BandFilter::Design(const BandSettings& s, double fs) {
  // Dropped before the check, so a failed design leaves no filter rather than one for old
  // settings.
  filter_.reset();
  if (!BandSettingsValid(s, fs)) return false;
  std::unique_ptr<IIRFilter, Deleter> filter(AllocIIRFilterPtr(s.type, s.order));
  if (!filter) return false;
  // Low-pass designs take their cut-off from the lower edge, high-pass
  // designs from the higher one, as the window's fields are enabled.
  const double single = s.type == HIGHPASS ? s.higher : s.lower;
  const bool band = s.type == BANDPASS || s.type == BANDSTOP;
  const double fl = band ? s.lower : single;
  const double fh = band ? s.higher : 0.0;
  AnalysisLibErrType result = NoAnlysErr;
  switch (s.model) {
    case BandModel::Chebyshev: result = Ch_CascadeCoef(fs, fl, fh, s.ripple, filter.get()); break;
    case BandModel::Bessel: result = Bs_CascadeCoef(fs, fl, fh, filter.get()); break;
    case BandModel::Butterworth: result = Bw_CascadeCoef(fs, fl, fh, filter.get()); break;
  }
  if (result < 0) return false;
  filter_ = std::move(filter);
  return true;
}

void BandFilter::Apply(double* samples, int count) {
  if (filter_ && count > 0) IIRCascadeFiltering(samples, count, filter_.get(), samples);
}

bool NotchFilter::DesignNotch(double normalised, double q) {
  if (q == 0.0) return false;
  const double w0 = 2.0 * std::numbers::pi * normalised;
  // With normalised = 0.25 and q = 1, t is 1, c is 0 and g is 0.5, leaving y = 0.5 x + 0.5 x2,
  // which cancels a quarter-rate sine.
  const double t = std::tan(w0 / (2.0 * q));
  const double c = (1.0 - t) / (2.0 * (1.0 + t));
  const double g = c + 0.5;
  c_ = {g, -2.0 * g * std::cos(w0), g, 2.0 * g * std::cos(w0), -2.0 * c};
  x1_ = x2_ = y1_ = y2_ = 0.0;
  return true;
}

void NotchFilter::ApplyNotch(double* samples, int count) {
  const auto [b0, b1, b2, a1, a2] = c_;
  for (int i = 0; i < count; ++i) {
    // Kept aside because the output overwrites the sample, while the history needs the input.
    const double x = samples[i];
    const double y = b0 * x + b1 * x1_ + b2 * x2_ + a1 * y1_ + a2 * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    samples[i] = y;
  }
}

}  // namespace glancer
