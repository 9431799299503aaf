// The IIR cascade filter object of the analysis routines: allocated with a
// kind and an order, designed by one of the three families, then run block
// by block with its section states kept until it is reset.
#pragma once

#include "Analysis.h"
#include "IirDesign.h"

#include <vector>

enum : int { LOWPASS = 0, HIGHPASS = 1, BANDPASS = 2, BANDSTOP = 3 };

class IIRFilter {
 public:
  IIRFilter(int kind, int order) : kind_(kind), order_(order) {}

  int Kind() const { return kind_; }
  int Order() const { return order_; }
  AnalysisLibErrType Design(signal_kit::IirSpec spec);
  void Reset();
  void Filter(const double x[], ptrdiff_t n, double y[]);
  const std::vector<signal_kit::Biquad>& Sections() const { return sections_; }

 private:
  struct SectionState {
    double s1 = 0.0, s2 = 0.0;
  };

  int kind_;
  int order_;
  std::vector<signal_kit::Biquad> sections_;
  std::vector<SectionState> states_;
};

using IIRFilterPtr = IIRFilter*;

// Kinds LOWPASS to BANDSTOP; nullptr for another kind or an order below 1.
IIRFilterPtr AllocIIRFilterPtr(int type, int order);
AnalysisLibErrType FreeIIRFilterPtr(IIRFilterPtr filter);
// Low- and high-pass designs take their cut-off from fl; fh is the upper
// edge of band-pass and band-stop designs. Ripple and attenuation in dB.
AnalysisLibErrType Bw_CascadeCoef(double fs, double fl, double fh, IIRFilterPtr filter);
AnalysisLibErrType Ch_CascadeCoef(double fs, double fl, double fh, double ripple, IIRFilterPtr filter);
AnalysisLibErrType Elp_CascadeCoef(double fs, double fl, double fh, double ripple, double atten,
                                   IIRFilterPtr filter);
// Bessel: the flattest group delay, 3 dB down at the cut-offs.
AnalysisLibErrType Bs_CascadeCoef(double fs, double fl, double fh, IIRFilterPtr filter);
AnalysisLibErrType ResetIIRFilter(IIRFilterPtr filter);
AnalysisLibErrType IIRCascadeFiltering(const double x[], ptrdiff_t n, IIRFilterPtr filter, double y[]);
