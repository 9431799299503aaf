/*
 * Runs samples through a chain of second-order sections whose coefficients come from
 * DesignIirCascade. The free functions check pointers and lengths, then pass the work to an
 * IIRFilter, which holds the sections and one pair of state values for each. A caller allocates a
 * filter, designs it, then filters block after block; the states carry over between blocks until a
 * reset or a new design clears them.
 */
#include "IIRFilter.h"

#include <new>

using signal_kit::IirFamily;
using signal_kit::IirKind;
using signal_kit::IirSpec;

// Kind and order come from the filter itself and overwrite the LowPass and 0 that the cascade
// functions put in the spec. A failed design returns before any member changes, so the former
// design stays in use.
AnalysisLibErrType IIRFilter::Design(IirSpec spec) {
  spec.kind = IirKind(kind_);
  spec.order = order_;
  std::vector<signal_kit::Biquad> sections;
  if (const AnalysisLibErrType error = signal_kit::DesignIirCascade(spec, sections); error < 0) return error;
  sections_ = std::move(sections);
  states_.assign(sections_.size(), SectionState{});
  return NoAnlysErr;
}

void IIRFilter::Reset() { states_.assign(sections_.size(), SectionState{}); }

// Transposed direct form II per section: two state values each.
void IIRFilter::Filter(const double x[], ptrdiff_t n, double y[]) {
  // Without sections the input is copied unchanged. x[i] is read before y[i] is written, so both
  // may be the same array.
  for (ptrdiff_t i = 0; i < n; ++i) {
    double value = x[i];
    for (size_t s = 0; s < sections_.size(); ++s) {
      const signal_kit::Biquad& c = sections_[s];
      SectionState& state = states_[s];
      const double out = c.b0 * value + state.s1;
      // s1 goes first because it needs the s2 left by the previous sample.
      state.s1 = c.b1 * value - c.a1 * out + state.s2;
      state.s2 = c.b2 * value - c.a2 * out;
      value = out;
    }
    y[i] = value;
  }
}

IIRFilterPtr AllocIIRFilterPtr(int type, int order) {
  if (type < LOWPASS || type > BANDSTOP || order < 1) return nullptr;
  return new (std::nothrow) IIRFilter(type, order);
}

AnalysisLibErrType FreeIIRFilterPtr(IIRFilterPtr filter) {
  delete filter;
  return NoAnlysErr;
}

namespace {

AnalysisLibErrType DesignInto(IIRFilterPtr filter, const IirSpec& spec) {
  if (!filter) return NullPointerAnlysErr;
  return filter->Design(spec);
}

}  // namespace

AnalysisLibErrType Bw_CascadeCoef(double fs, double fl, double fh, IIRFilterPtr filter) {
  return DesignInto(filter, IirSpec{IirFamily::Butterworth, IirKind::LowPass, 0, fs, fl, fh});
}

AnalysisLibErrType Ch_CascadeCoef(double fs, double fl, double fh, double ripple, IIRFilterPtr filter) {
  return DesignInto(filter, IirSpec{IirFamily::Chebyshev, IirKind::LowPass, 0, fs, fl, fh, ripple});
}

AnalysisLibErrType Elp_CascadeCoef(double fs, double fl, double fh, double ripple, double atten,
                                   IIRFilterPtr filter) {
  return DesignInto(filter, IirSpec{IirFamily::Elliptic, IirKind::LowPass, 0, fs, fl, fh, ripple, atten});
}

AnalysisLibErrType Bs_CascadeCoef(double fs, double fl, double fh, IIRFilterPtr filter) {
  return DesignInto(filter, IirSpec{IirFamily::Bessel, IirKind::LowPass, 0, fs, fl, fh});
}

AnalysisLibErrType ResetIIRFilter(IIRFilterPtr filter) {
  if (!filter) return NullPointerAnlysErr;
  filter->Reset();
  return NoAnlysErr;
}

AnalysisLibErrType IIRCascadeFiltering(const double x[], ptrdiff_t n, IIRFilterPtr filter, double y[]) {
  if (!filter || !x || !y) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  filter->Filter(x, n, y);
  return NoAnlysErr;
}

AnalysisLibErrType Bw_HPF(const double x[], ptrdiff_t n, double fs, double fc, int order, double y[]) {
  if (!x || !y) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  IIRFilter filter(HIGHPASS, order);
  // The design rejects an order below 1, as AllocIIRFilterPtr is not used here.
  if (const AnalysisLibErrType error = filter.Design(IirSpec{IirFamily::Butterworth, IirKind::HighPass, order, fs, fc, 0.0});
      error < 0)
    return error;
  filter.Filter(x, n, y);
  return NoAnlysErr;
}
