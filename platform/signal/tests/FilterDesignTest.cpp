// Frequency responses and coefficients were computed offline with SciPy
// (scipy.signal butter/cheby1/ellip, bessel with norm='mag', with sosfreqz, firwin with scale=False,
// sosfilt) for a sampling rate of 256 Hz and kept as literals.
#include "IIRFilterCheck.h"
#include "signal/Analysis.h"
#include "signal/IIRFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Selects the design routine in Design below; the values are not passed to the library.
enum Family { Bw, Ch, El, Bs };

// One design and its expected magnitudes. fh matters only for the band kinds, ripple (dB) for Ch
// and El, and atten (dB) for El; elsewhere they are 0. The order is that of the low-pass
// prototype, so a band design has twice as many poles.
struct DesignCase {
  const char* name;
  Family family;
  int kind, order;
  double fl, fh, ripple, atten;
  double response[7];  // at 1, 10, 20, 30, 40, 60 and 100 Hz
};

// The order must match the columns of DesignCase::response, because the two are paired by index.
const double kFrequencies[7] = {1, 10, 20, 30, 40, 60, 100};

// Many rows can be checked by hand at a band edge. Butterworth and Bessel edges sit at 1/sqrt(2) =
// 0.7071. Chebyshev and elliptic edges sit at the ripple limit, 10^(-0.5/20) = 0.94406 for 0.5 dB
// and 0.89125 for 1 dB. A 40 dB elliptic stop band stays below 0.01, as 0.0095 and 0.0069 do in
// the first elliptic row.
const DesignCase kDesigns[] = {
    {"Butterworth low-pass 4, 30 Hz", Bw, LOWPASS, 4, 30, 0, 0, 0,
     {0.9999999999994752, 0.9999453820034692, 0.9845574538493304, 0.7071067811865476, 0.26178645171239884,
      0.032792784339317205, 0.00036289363903920115}},
    {"Butterworth high-pass 3, 10 Hz", Bw, HIGHPASS, 3, 10, 0, 0, 0,
     {0.0009851485395193534, 0.7071067811865459, 0.9929492786893082, 0.9994661452296421, 0.9999245313307151,
      0.9999968246848168, 0.9999999963064835}},
    {"Butterworth band-pass 2, 8-12 Hz", Bw, BANDPASS, 2, 8, 12, 0, 0,
     {0.0017898217146739065, 0.9999538780191937, 0.06713103406457895, 0.02052652343675264, 0.00965816759647145,
      0.00313495706146108, 0.0003192689193787524}},
    {"Butterworth band-stop 3, 45-55 Hz", Bw, BANDSTOP, 3, 45, 55, 0, 0,
     {0.9999999999999959, 0.9999999942389107, 0.9999992421566151, 0.9999614639081629, 0.9943418432337243,
      0.9914749169425552, 0.9999999394634562}},
    {"Chebyshev low-pass 5, 0.5 dB, 30 Hz", Ch, LOWPASS, 5, 30, 0, 0.5, 0,
     {0.998472129395389, 0.9442245623761498, 0.991206862413103, 0.9440608762859224, 0.0804863327894538,
      0.00318754718845016, 9.179259922922754e-06}},
    {"Chebyshev high-pass 4, 1 dB, 20 Hz", Ch, HIGHPASS, 4, 20, 0, 1, 0,
     {1.4189022152238216e-06, 0.018875273810777245, 0.8912509381337457, 0.900158881036909, 0.9826375441406288,
      0.9763013333718092, 0.9027834948680686}},
    {"Chebyshev band-pass 3, 0.5 dB, 8-30 Hz", Ch, BANDPASS, 3, 8, 30, 0.5, 0,
     {0.0005824133599793965, 0.9571959220263112, 0.9568707547668749, 0.9440608762859237, 0.2328403685214047,
      0.028621418209426888, 0.0007948689050808146}},
    {"Elliptic low-pass 4, 0.5/40 dB, 30 Hz", El, LOWPASS, 4, 30, 0, 0.5, 40,
     {0.9447197699587256, 0.9907672311376821, 0.9581143296632492, 0.9440608762859227, 0.07792729706630522,
      0.009514063598787283, 0.006887982754128276}},
    {"Elliptic low-pass 5, 1/60 dB, 20 Hz", El, LOWPASS, 5, 20, 0, 1, 60,
     {0.9938863588930439, 0.9400090210313927, 0.891250938133748, 0.005235647214754941, 0.000884445774035002,
      0.0008170140778869406, 0.0006257376476042946}},
    {"Elliptic high-pass 3, 0.5/50 dB, 10 Hz", El, HIGHPASS, 3, 10, 0, 0.5, 50,
     {0.002922548312169121, 0.9440608762859269, 0.9441788216616347, 0.9613558957084788, 0.9763140284792489,
      0.9907575778255842, 0.9989728552413604}},
    {"Elliptic band-pass 2, 1/40 dB, 8-30 Hz", El, BANDPASS, 2, 8, 30, 1, 40,
     {0.0014357405861425074, 0.9959187422930725, 0.9318131638540335, 0.891250938133745, 0.4162765609337074,
      0.10430393559958721, 0.0005375215072372805}},
    {"Elliptic band-stop 4, 0.5/45 dB, 45-55 Hz", El, BANDSTOP, 4, 45, 55, 0.5, 45,
     {0.9440753878381517, 0.9456100797693416, 0.9517205667397216, 0.9696166486587883, 0.9958665713753134,
      0.9903376145437525, 0.9474267703842004}},
    {"Bessel low-pass 4, 30 Hz", Bs, LOWPASS, 4, 30, 0, 0, 0,
     {0.9996769466099887, 0.9676816424323044, 0.8704294414852783, 0.7071067811865474, 0.4884322786155528,
      0.12997716571400109, 0.001866443578925869}},
    {"Bessel high-pass 3, 10 Hz", Bs, HIGHPASS, 3, 10, 0, 0, 0,
     {0.0027040654029796846, 0.7071067811865454, 0.9259996295590176, 0.9686335728408504, 0.9836296840797316,
      0.9942971779839557, 0.9993997479739478}},
    {"Bessel band-pass 2, 8-12 Hz", Bs, BANDPASS, 2, 8, 12, 0, 0,
     {0.0028918006021211302, 0.9970276697492312, 0.10283564400389528, 0.03266377895655924, 0.015505404304332218,
      0.005059610891478114, 0.0005164545406583063}},
    {"Bessel band-stop 3, 45-55 Hz", Bs, BANDSTOP, 3, 45, 55, 0, 0,
     {0.9999935218713224, 0.9993038840362963, 0.9964613487032304, 0.9869093508347365, 0.93123945099225,
      0.9211497642404536, 0.9984755032484341}},
    {"Bessel low-pass 10, 40 Hz", Bs, LOWPASS, 10, 40, 0, 0, 0,
     {0.999821121498606, 0.9820747385552601, 0.9278774131156785, 0.8364121056377, 0.7071067811865475,
      0.3513178535424771, 0.0001095878843421249}},
    {"Bessel band-pass 5, 8-30 Hz", Bs, BANDPASS, 5, 8, 30, 0, 0,
     {7.779190467219573e-05, 0.8709445426215141, 0.9617935785063464, 0.7071067811865468, 0.36477140514683504,
      0.03776313858712039, 0.00012995836722095932}},
};

// Kind and order are not passed on here: the filter already carries them from its allocation, so c
// must be the case it was allocated for. Bw leaves the switch and is handled by the final return.
AnalysisLibErrType Design(const DesignCase& c, IIRFilter* filter, double fs = 256.0) {
  switch (c.family) {
    case Ch: return Ch_CascadeCoef(fs, c.fl, c.fh, c.ripple, filter);
    case El: return Elp_CascadeCoef(fs, c.fl, c.fh, c.ripple, c.atten, filter);
    case Bs: return Bs_CascadeCoef(fs, c.fl, c.fh, filter);
    case Bw: break;
  }
  return Bw_CascadeCoef(fs, c.fl, c.fh, filter);
}

TEST(FilterDesignTest, CascadesMatchReferenceResponses) {
  for (const DesignCase& c : kDesigns) {
    FilterHandle filter(AllocIIRFilterPtr(c.kind, c.order));
    ASSERT_TRUE(filter) << c.name;
    ASSERT_EQ(Design(c, filter.get()), 0) << c.name;
    // The comparison relies on both band kinds being numbered after the low-pass and high-pass
    // ones. Each section takes two poles, rounded up: a low-pass of order 5 needs (5 + 1) / 2 = 3
    // sections, and a band-pass of order 3 has 6 poles, also 3 sections.
    const size_t poles = (c.kind >= BANDPASS ? 2 : 1) * size_t(c.order);
    EXPECT_EQ(filter->Sections().size(), (poles + 1) / 2) << c.name;
    // The tolerance is close to an absolute 1e-7 in the stop band and grows to 2e-7 at unit gain,
    // so tiny responses are not held to a relative error.
    for (int i = 0; i < 7; ++i)
      EXPECT_NEAR(CascadeMagnitude(*filter, kFrequencies[i], 256.0), c.response[i], 1e-7 * (1.0 + c.response[i]))
          << c.name << " at " << kFrequencies[i] << " Hz";
  }
}

TEST(FilterDesignTest, DesignErrorsAreNegative) {
  // One filter of each kind serves several refused calls, since the edges are judged by kind: a
  // low-pass has a single edge in fl and ignores the 0 in fh.
  FilterHandle low(AllocIIRFilterPtr(LOWPASS, 2)), band(AllocIIRFilterPtr(BANDPASS, 2));
  EXPECT_LT(Bw_CascadeCoef(256, 130, 0, low.get()), 0) << "above half the rate";
  EXPECT_LT(Bw_CascadeCoef(256, 20, 10, band.get()), 0) << "low edge not below high";
  EXPECT_LT(Bw_CascadeCoef(256, 10, 128, band.get()), 0) << "upper edge at half the rate";
  EXPECT_LT(Ch_CascadeCoef(256, 10, 0, 0.0, low.get()), 0) << "no ripple";
  EXPECT_LT(Elp_CascadeCoef(256, 10, 0, 1.0, 0.5, low.get()), 0) << "attenuation below ripple";
  FilterHandle steep(AllocIIRFilterPtr(LOWPASS, 26));
  EXPECT_LT(Bs_CascadeCoef(256, 10, 0, steep.get()), 0) << "Bessel order beyond its precision";
  // This succeeds on the same filter that was refused above, so a failed design does not spoil a
  // filter for a later one.
  EXPECT_EQ(Bs_CascadeCoef(256, 10, 0, low.get()), 0) << "Bessel needs no ripple";
  // Allocation reports a bad order or kind by a null pointer, not by an error number.
  EXPECT_EQ(AllocIIRFilterPtr(LOWPASS, 0), nullptr);
  EXPECT_EQ(AllocIIRFilterPtr(7, 2), nullptr);
  // The Bessel call has just given this filter a valid design, so the null arrays are what is left
  // to refuse.
  EXPECT_LT(IIRCascadeFiltering(nullptr, 1, low.get(), nullptr), 0);
}

// Filters 300 samples in one call, then again as blocks of 100 and 200. The results can agree only
// if the state left by the first block is the starting point of the second.
TEST(FilterDesignTest, FilterStateCarriesAcrossBlocksUntilReset) {
  FilterHandle filter(AllocIIRFilterPtr(BANDPASS, 3));
  ASSERT_EQ(Elp_CascadeCoef(256, 8, 12, 0.5, 40, filter.get()), 0);
  std::vector<double> x(300);
  // The unit spike on every seventh sample adds content across the spectrum, so the sections are
  // still ringing where the blocks meet.
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(i * 0.3) + (i % 7 == 0 ? 1.0 : 0.0);
  std::vector<double> whole(300), pieces(300);
  ASSERT_EQ(IIRCascadeFiltering(x.data(), 300, filter.get(), whole.data()), 0);
  // Without the reset the second run would start from the state the first one left at sample 300.
  // The coefficients must survive it, as no new design follows.
  ASSERT_EQ(ResetIIRFilter(filter.get()), 0);
  ASSERT_EQ(IIRCascadeFiltering(x.data(), 100, filter.get(), pieces.data()), 0);
  ASSERT_EQ(IIRCascadeFiltering(x.data() + 100, 200, filter.get(), pieces.data() + 100), 0);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_DOUBLE_EQ(pieces[i], whole[i]) << i;
}

// The filter starts from rest, so the first output is the filter's leading coefficient times 1.
// The later values fall through zero, as a second-order high-pass does while it removes the
// constant part.
TEST(FilterDesignTest, ButterworthHighPassOfAStep) {
  const double step[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const double expected[8] = {0.8005924034645704,   0.4491468096923654,   0.18766511929880436,
                              0.004887646212885621, -0.11272960881561078, -0.17910765645522786,
                              -0.20729098124239642, -0.20871399772440236};
  double y[8];
  ASSERT_EQ(Bw_HPF(step, 8, 100.0, 5.0, 2, y), 0);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(y[i], expected[i], 1e-12) << i;
  // 60 Hz lies above half of the 100 Hz rate.
  EXPECT_LT(Bw_HPF(step, 8, 100.0, 60.0, 2, y), 0);
}

// The coefficients mirror about index 5, and the window is 1 there, so the centre is the bare band
// width: 2 x 30 / 256 = 0.234375 for the low-pass and 2 x (40 - 20) / 256 = 0.15625 for the
// band-pass.
TEST(FilterDesignTest, WindowedFirMatchesReference) {
  const double lowPass[11] = {-0.002618303775854703, 0.002605870649294075, 0.03390614302007657, 0.10804441633226322,
                              0.19498423330840112,   0.234375,             0.19498423330840112, 0.10804441633226322,
                              0.03390614302007657,   0.002605870649294075, -0.002618303775854703};
  const double bandPass[11] = {0.0, -0.012393819897664294, -0.029329690249164535, 0.009626180837277846,
                               0.10367002071484682, 0.15625, 0.10367002071484682, 0.009626180837277846,
                               -0.029329690249164535, -0.012393819897664294, 0.0};
  double coef[11];
  ASSERT_EQ(Wind_LPF(256, 30, 11, coef, 4), 0);
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(coef[i], lowPass[i], 1e-12) << i;
  // Code 99 must give the same result as code 4 above. Coefficient 3 lies off the centre, where
  // the choice of window shows; the centre one would be equal under any of them.
  ASSERT_EQ(Wind_LPF(256, 30, 11, coef, 99), 0) << "an unknown window is Hamming";
  EXPECT_NEAR(coef[3], lowPass[3], 1e-12);
  ASSERT_EQ(Wind_BPF(256, 20, 40, 11, coef, 3), 0);
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(coef[i], bandPass[i], 1e-12) << i;
}

// A filter and its complement add up to a unit impulse at the centre, index (21 - 1) / 2 = 10,
// which is a pure delay that passes every frequency. The length is odd so that there is a centre
// sample to hold it.
TEST(FilterDesignTest, FirStopAndHighPassComplementTheirPassBands) {
  double pass[21], stop[21], low[21], high[21];
  ASSERT_EQ(Wind_BPF(256, 20, 40, 21, pass, 1), 0);
  ASSERT_EQ(Wind_BSF(256, 20, 40, 21, stop, 1), 0);
  ASSERT_EQ(Wind_LPF(256, 25, 21, low, 1), 0);
  ASSERT_EQ(Wind_HPF(256, 25, 21, high, 1), 0);
  for (int i = 0; i < 21; ++i) {
    const double impulse = i == 10 ? 1.0 : 0.0;
    EXPECT_NEAR(pass[i] + stop[i], impulse, 1e-12) << i;
    EXPECT_NEAR(low[i] + high[i], impulse, 1e-12) << i;
  }
  // The refused calls are a cutoff above 128 Hz, band edges in the wrong order and a length of
  // zero.
  EXPECT_LT(Wind_LPF(256, 130, 21, low, 1), 0);
  EXPECT_LT(Wind_BPF(256, 40, 20, 21, pass, 1), 0);
  EXPECT_LT(Wind_HPF(256, 25, 0, high, 1), 0);
}

}  // namespace
