/*
 * Turns a filter specification into biquad sections. CheckSpec rejects bad values first, then a
 * prototype with its edge at 1 rad/s is built as zeros, poles and gain, and the transforms rewrite
 * that one Zpk in place: first to the pre-warped analog edges, then to the z plane. Each transform
 * uses the surplus of poles over zeros as the number of zeros at infinity, so the steps must keep
 * their order. ToSections finally groups the roots into real-valued quadratics.
 */
#include "IirDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace signal_kit {
namespace {

using Complex = std::complex<double>;
using Roots = std::vector<Complex>;

// Stands for gain x product of (s - zero) / product of (s - pole); after Bilinear the same form
// holds in z.
struct Zpk {
  Roots zeros, poles;
  double gain = 1.0;
};

constexpr double kPi = std::numbers::pi;
const Complex kJ(0.0, 1.0);

// The value of the product of (s - r) at s = 0, used to set or keep gains at zero frequency. An
// empty list gives 1.
Complex ProductOfNegated(const Roots& roots) {
  Complex product = 1.0;
  for (const Complex& r : roots) product *= -r;
  return product;
}

// ---- analog prototypes ------------------------------------------------

Zpk ButterworthPrototype(int n) {
  Zpk zpk;
  // The poles lie evenly on the left half of the unit circle: for n = 2 the angles are 3/4 pi and
  // 5/4 pi. Their negated product is 1, so the default gain already gives unity at zero frequency.
  for (int k = 0; k < n; ++k) zpk.poles.push_back(std::polar(1.0, kPi * (2.0 * k + n + 1) / (2.0 * n)));
  return zpk;
}

Zpk ChebyshevPrototype(int n, double rippleDb) {
  Zpk zpk;
  const double eps = std::sqrt(std::pow(10.0, rippleDb / 10.0) - 1.0);
  const double mu = std::asinh(1.0 / eps) / n;
  for (int k = 0; k < n; ++k) {
    const double theta = kPi * (2.0 * k + 1) / (2.0 * n);
    zpk.poles.emplace_back(-std::sinh(mu) * std::sin(theta), std::cosh(mu) * std::cos(theta));
  }
  zpk.gain = ProductOfNegated(zpk.poles).real();
  // An even order has a ripple minimum at zero frequency, so the gain there is lowered to keep the
  // ripple peaks at 1. An odd order starts on a peak.
  if (n % 2 == 0) zpk.gain /= std::sqrt(1.0 + eps * eps);
  return zpk;
}

// Jacobi elliptic functions through the descending Landen transformation:
// the moduli shrink quickly towards 0, where cd and sn become cos and sin.
// Arguments u are normalised to the quarter period K.
std::vector<double> LandenSequence(double k) {
  std::vector<double> v;
  // For k = 0.8, kp is 0.6 and the next modulus is (0.8 / 1.6)^2 = 0.25, then about 0.016. For k =
  // 0 the sequence is empty and Descend returns its argument unchanged, leaving plain cos or sin.
  while (k > 1e-15 && v.size() < 20) {
    const double kp = std::sqrt(1.0 - k * k);
    k = std::pow(k / (1.0 + kp), 2.0);
    v.push_back(k);
  }
  return v;
}

Complex Descend(Complex w, const std::vector<double>& v) {
  // Goes from the smallest modulus back to the largest, since w starts as the cos or sin that
  // holds at modulus 0.
  for (auto it = v.rbegin(); it != v.rend(); ++it) w = (1.0 + *it) * w / (1.0 + *it * w * w);
  return w;
}

Complex Cd(Complex u, double k) { return Descend(std::cos(u * kPi / 2.0), LandenSequence(k)); }
Complex Sn(Complex u, double k) { return Descend(std::sin(u * kPi / 2.0), LandenSequence(k)); }

Complex InverseCd(Complex w, double k) {
  const std::vector<double> v = LandenSequence(k);
  double previous = k;
  for (double vn : v) {
    // Undoes one step of Descend, this time from the largest modulus down. Each step needs both
    // the modulus before it, kept in previous, and the one after it, vn; at the end the modulus is
    // almost 0 and acos finishes the inversion.
    w = w / (1.0 + std::sqrt(1.0 - w * w * previous * previous)) * 2.0 / (1.0 + vn);
    previous = vn;
  }
  return 2.0 / kPi * std::acos(w);
}

// Follows from sn(u) = cd(1 - u) with u in quarter periods.
Complex InverseSn(Complex w, double k) { return 1.0 - InverseCd(w, k); }

// The modulus k of an order-n elliptic filter with discrimination k1.
double EllipticDegree(int n, double k1) {
  // Solves the degree equation through the complementary moduli. For n = 1 the loop is empty, kp
  // equals k1p and the result is k1 itself.
  const double k1p = std::sqrt(1.0 - k1 * k1);
  double product = 1.0;
  for (int i = 1; i <= n / 2; ++i) product *= Sn((2.0 * i - 1.0) / n, k1p).real();
  const double kp = std::pow(k1p, n) * std::pow(product, 4.0);
  return std::sqrt(1.0 - kp * kp);
}

Zpk EllipticPrototype(int n, double rippleDb, double attenuationDb) {
  Zpk zpk;
  const double ep = std::sqrt(std::pow(10.0, rippleDb / 10.0) - 1.0);
  const double es = std::sqrt(std::pow(10.0, attenuationDb / 10.0) - 1.0);
  // Below 1 only while the attenuation exceeds the ripple, which CheckSpec demands. With 1 dB and
  // 40 dB it is about 0.509 / 99.995 = 0.0051.
  const double k1 = ep / es;
  const double k = EllipticDegree(n, k1);
  // This shift of the argument, the same for all poles, moves them off the imaginary axis by an
  // amount set by the ripple.
  const Complex v0 = -kJ * InverseSn(kJ / ep, k1) / double(n);
  for (int i = 1; i <= n / 2; ++i) {
    const double u = (2.0 * i - 1.0) / n;
    const Complex zero = kJ / (k * Cd(u, k));
    const Complex pole = kJ * Cd(u - kJ * v0, k);
    zpk.zeros.insert(zpk.zeros.end(), {zero, std::conj(zero)});
    zpk.poles.insert(zpk.poles.end(), {pole, std::conj(pole)});
  }
  // An odd order has one more pole, real and without a matching zero, so one zero stays at
  // infinity.
  if (n % 2) zpk.poles.emplace_back((kJ * Sn(kJ * v0, k)).real(), 0.0);
  zpk.gain = (ProductOfNegated(zpk.poles) / ProductOfNegated(zpk.zeros)).real();
  if (n % 2 == 0) zpk.gain /= std::sqrt(1.0 + ep * ep);
  return zpk;
}

// The reverse Bessel polynomial of order n, lowest power first, from
// theta_n = (2n - 1) theta_(n-1) + s^2 theta_(n-2).
std::vector<double> ReverseBesselPolynomial(int n) {
  // Starts from theta_0 = 1 and theta_1 = 1 + s. For n = 2 one pass gives 3 (1 + s) + s^2, that is
  // {3, 3, 1}; the offset k + 2 below is the multiplication by s^2.
  std::vector<double> previous{1.0}, current{1.0, 1.0};
  for (int m = 2; m <= n; ++m) {
    std::vector<double> next(size_t(m) + 1, 0.0);
    for (size_t k = 0; k < current.size(); ++k) next[k] += (2.0 * m - 1.0) * current[k];
    for (size_t k = 0; k < previous.size(); ++k) next[k + 2] += previous[k];
    previous = std::move(current);
    current = std::move(next);
  }
  return current;
}

// Roots of a monic polynomial (lowest power first) by the Durand-Kerner
// iteration, which finds all roots at once and converges for the
// well-separated roots of a scaled Bessel polynomial.
Roots PolynomialRoots(const std::vector<double>& monic) {
  const size_t n = monic.size() - 1;
  Roots roots(n);
  // The starting points must differ, or the denominator below becomes 0. Powers of a number off
  // the real axis are distinct and not mirrored about that axis, so the iteration can reach
  // complex pairs.
  for (size_t i = 0; i < n; ++i) roots[i] = std::pow(Complex(0.4, 0.9), double(i));
  auto value = [&monic](Complex x) {
    Complex v = 0.0;
    for (auto it = monic.rbegin(); it != monic.rend(); ++it) v = v * x + *it;
    return v;
  };
  for (int iteration = 0; iteration < 500; ++iteration) {
    double largestStep = 0.0;
    for (size_t i = 0; i < n; ++i) {
      Complex denominator = 1.0;
      for (size_t j = 0; j < n; ++j)
        if (j != i) denominator *= roots[i] - roots[j];
      const Complex step = value(roots[i]) / denominator;
      // Updated at once, so the later roots of the same sweep already use the new value. The step
      // has no division by a leading coefficient, hence the need for a monic polynomial.
      roots[i] -= step;
      largestStep = std::max(largestStep, std::abs(step));
    }
    if (largestStep < 1e-15) break;
  }
  return roots;
}

// Has no zeros in it, so it fits all-pole filters such as the Bessel prototype only.
double MagnitudeSquared(const Roots& poles, double gain, double w) {
  Complex h = gain;
  for (const Complex& p : poles) h /= Complex(0.0, w) - p;
  return std::norm(h);
}

Zpk BesselPrototype(int n) {
  // Scaling s by a0^(1/n) makes the polynomial monic with a constant term
  // of 1, which keeps its coefficients within reach of double precision.
  std::vector<double> theta = ReverseBesselPolynomial(n);
  const double scale = std::pow(theta[0], 1.0 / n);
  // For n = 2, {3, 3, 1} with scale 1.732 becomes {1, 1.732, 1}.
  for (size_t k = 0; k < theta.size(); ++k) theta[k] /= std::pow(scale, double(n) - double(k));
  Zpk zpk;
  zpk.poles = PolynomialRoots(theta);
  zpk.gain = ProductOfNegated(zpk.poles).real();
  // Move the 3 dB point to 1 rad/s; the magnitude falls monotonically.
  double low = 1e-3, high = 1e3;
  // Bisects on the geometric mean, because the range spans six decades. The midpoint becomes the
  // lower bound while the power there is still above one half.
  for (int i = 0; i < 200; ++i) {
    const double mid = std::sqrt(low * high);
    (MagnitudeSquared(zpk.poles, zpk.gain, mid) > 0.5 ? low : high) = mid;
  }
  const double w3db = std::sqrt(low * high);
  for (Complex& p : zpk.poles) p /= w3db;
  // Moving the poles changed their product, so the gain is set again for unity at zero frequency.
  zpk.gain = ProductOfNegated(zpk.poles).real();
  return zpk;
}

// ---- analog frequency transforms -------------------------------------

void ToLowPass(Zpk& zpk, double wo) {
  const int degree = int(zpk.poles.size() - zpk.zeros.size());
  for (Complex& z : zpk.zeros) z *= wo;
  for (Complex& p : zpk.poles) p *= wo;
  zpk.gain *= std::pow(wo, degree);
}

void ToHighPass(Zpk& zpk, double wo) {
  const size_t degree = zpk.poles.size() - zpk.zeros.size();
  // Must run before the roots are inverted: it turns the low-pass gain at zero frequency into the
  // high-pass gain at infinity.
  zpk.gain *= (ProductOfNegated(zpk.zeros) / ProductOfNegated(zpk.poles)).real();
  for (Complex& z : zpk.zeros) z = wo / z;
  for (Complex& p : zpk.poles) p = wo / p;
  // Zeros at infinity of the low-pass land at s = 0.
  zpk.zeros.insert(zpk.zeros.end(), degree, Complex(0.0));
}

// Each root r of the low-pass maps to the two roots of s^2 - r s + wo^2 = 0.
Roots SplitRoots(const Roots& roots, double wo) {
  Roots split;
  for (const Complex& r : roots) {
    // The two results add up to 2r and multiply to wo^2, so callers pass roots already scaled to
    // half the bandwidth.
    const Complex root = std::sqrt(r * r - wo * wo);
    split.push_back(r + root);
    split.push_back(r - root);
  }
  return split;
}

void ToBandPass(Zpk& zpk, double wo, double bw) {
  const size_t degree = zpk.poles.size() - zpk.zeros.size();
  for (Complex& z : zpk.zeros) z *= bw / 2.0;
  for (Complex& p : zpk.poles) p *= bw / 2.0;
  zpk.zeros = SplitRoots(zpk.zeros, wo);
  zpk.poles = SplitRoots(zpk.poles, wo);
  // Splitting doubled the surplus of poles. Half of it becomes zeros at s = 0 here, the other half
  // stays at infinity for Bilinear to place.
  zpk.zeros.insert(zpk.zeros.end(), degree, Complex(0.0));
  zpk.gain *= std::pow(bw, double(degree));
}

void ToBandStop(Zpk& zpk, double wo, double bw) {
  const size_t degree = zpk.poles.size() - zpk.zeros.size();
  zpk.gain *= (ProductOfNegated(zpk.zeros) / ProductOfNegated(zpk.poles)).real();
  for (Complex& z : zpk.zeros) z = bw / 2.0 / z;
  for (Complex& p : zpk.poles) p = bw / 2.0 / p;
  zpk.zeros = SplitRoots(zpk.zeros, wo);
  zpk.poles = SplitRoots(zpk.poles, wo);
  // The zeros at infinity become notches at +-j wo. Zeros and poles are then equal in number, so
  // Bilinear adds none.
  zpk.zeros.insert(zpk.zeros.end(), degree, Complex(0.0, wo));
  zpk.zeros.insert(zpk.zeros.end(), degree, Complex(0.0, -wo));
}

// Substitutes z = (2 fs + s) / (2 fs - s), which takes the left half plane into the unit circle.
// Each factor for the gain is taken before its root is overwritten, and zeros at infinity go to z
// = -1, the Nyquist frequency.
void Bilinear(Zpk& zpk, double fs) {
  const double fs2 = 2.0 * fs;
  const size_t degree = zpk.poles.size() - zpk.zeros.size();
  Complex numerator = 1.0, denominator = 1.0;
  for (Complex& z : zpk.zeros) {
    numerator *= fs2 - z;
    z = (fs2 + z) / (fs2 - z);
  }
  for (Complex& p : zpk.poles) {
    denominator *= fs2 - p;
    p = (fs2 + p) / (fs2 - p);
  }
  zpk.zeros.insert(zpk.zeros.end(), degree, Complex(-1.0));
  zpk.gain *= (numerator / denominator).real();
}

// ---- second-order sections -------------------------------------------

// Roots grouped as conjugate pairs and pairs of real roots; an odd real root
// stays alone (its partner is represented by 0 coefficients).
struct RootGroup {
  Complex first;
  Complex second;
  bool pair;
};

// Expects complex roots in conjugate pairs: the one with positive imaginary part stands for both
// and the other is dropped. Real roots are paired with their neighbour in sorted order, so {-1,
// -1, 1, 1} gives (-1, -1) and (1, 1).
std::vector<RootGroup> GroupRoots(const Roots& roots) {
  std::vector<RootGroup> groups;
  std::vector<double> reals;
  for (const Complex& r : roots) {
    const double tolerance = 1e-9 * std::max(1.0, std::abs(r));
    if (std::fabs(r.imag()) <= tolerance) reals.push_back(r.real());
    else if (r.imag() > 0) groups.push_back({r, std::conj(r), true});
  }
  std::sort(reals.begin(), reals.end());
  for (size_t i = 0; i + 1 < reals.size(); i += 2) groups.push_back({reals[i], reals[i + 1], true});
  if (reals.size() % 2) groups.push_back({reals.back(), 0.0, false});
  return groups;
}

// Coefficients of 1 + c1 z^-1 + c2 z^-2. The pair 0.5 +- 0.5j gives c1 = -1 and c2 = 0.5.
void Quadratic(const RootGroup& group, double& c0, double& c1, double& c2) {
  c0 = 1.0;
  if (!group.pair) {
    c1 = -group.first.real();
    c2 = 0.0;
    return;
  }
  c1 = -(group.first + group.second).real();
  c2 = (group.first * group.second).real();
}

std::vector<Biquad> ToSections(const Zpk& zpk) {
  std::vector<RootGroup> poles = GroupRoots(zpk.poles);
  std::vector<RootGroup> zeros = GroupRoots(zpk.zeros);
  // Poles nearest the unit circle last, each with the zeros closest to it,
  // which keeps the intermediate gains of the cascade moderate.
  std::sort(poles.begin(), poles.end(),
            [](const RootGroup& a, const RootGroup& b) { return std::abs(a.first) < std::abs(b.first); });
  std::vector<Biquad> sections;
  for (const RootGroup& pole : poles) {
    auto best = zeros.end();
    for (auto z = zeros.begin(); z != zeros.end(); ++z) {
      // A lone zero goes only with a lone pole, so that a first-order section stays first order on
      // both sides.
      if (z->pair != pole.pair) continue;
      if (best == zeros.end() || std::abs(z->first - pole.first) < std::abs(best->first - pole.first)) best = z;
    }
    Biquad section{};
    double a0;
    Quadratic(pole, a0, section.a1, section.a2);
    if (best != zeros.end()) {
      Quadratic(*best, section.b0, section.b1, section.b2);
      zeros.erase(best);
    } else {
      section.b0 = 1.0;
    }
    sections.push_back(section);
  }
  if (!sections.empty()) {
    // The other sections keep b0 = 1, so the whole gain is applied once, at the input of the
    // cascade.
    sections.front().b0 *= zpk.gain;
    sections.front().b1 *= zpk.gain;
    sections.front().b2 *= zpk.gain;
  }
  return sections;
}

AnalysisLibErrType CheckSpec(const IirSpec& spec) {
  if (spec.order < 1) return OrderGTZeroAnlysErr;
  const double nyquist = spec.fs / 2.0;
  // The edge must lie strictly below half the sampling rate, where the tangent in Prewarp has its
  // pole.
  if (spec.fs <= 0 || spec.fLow <= 0 || spec.fLow >= nyquist) return NyquistAnlysErr;
  const bool band = spec.kind == IirKind::BandPass || spec.kind == IirKind::BandStop;
  if (band && spec.fHigh >= nyquist) return NyquistAnlysErr;
  if (band && spec.fLow >= spec.fHigh) return LowCutoffAnlysErr;
  if (spec.family == IirFamily::Bessel && spec.order > kMaxBesselOrder) return OrderTooLargeAnlysErr;
  const bool rippled = spec.family == IirFamily::Chebyshev || spec.family == IirFamily::Elliptic;
  if (rippled && spec.rippleDb <= 0) return RippleGTZeroAnlysErr;
  if (spec.family == IirFamily::Elliptic && spec.attenuationDb <= spec.rippleDb) return AttenGTRippleAnlysErr;
  return NoAnlysErr;
}

Zpk Prototype(const IirSpec& spec) {
  switch (spec.family) {
    case IirFamily::Chebyshev: return ChebyshevPrototype(spec.order, spec.rippleDb);
    case IirFamily::Elliptic: return EllipticPrototype(spec.order, spec.rippleDb, spec.attenuationDb);
    case IirFamily::Bessel: return BesselPrototype(spec.order);
    case IirFamily::Butterworth: break;
  }
  return ButterworthPrototype(spec.order);
}

// Cancels the frequency compression of the bilinear transform, so the edge lands exactly on f. At
// f = fs / 4 the tangent is 1 and the result 2 fs, against 1.57 fs for plain 2 pi f.
double Prewarp(double f, double fs) { return 2.0 * fs * std::tan(kPi * f / fs); }

}  // namespace

// On an error sections is left as it was.
AnalysisLibErrType DesignIirCascade(const IirSpec& spec, std::vector<Biquad>& sections) {
  if (const AnalysisLibErrType error = CheckSpec(spec); error < 0) return error;
  Zpk zpk = Prototype(spec);
  const double w1 = Prewarp(spec.fLow, spec.fs);
  switch (spec.kind) {
    case IirKind::LowPass: ToLowPass(zpk, w1); break;
    case IirKind::HighPass: ToHighPass(zpk, w1); break;
    case IirKind::BandPass:
    case IirKind::BandStop: {
      const double w2 = Prewarp(spec.fHigh, spec.fs);
      if (spec.kind == IirKind::BandPass) ToBandPass(zpk, std::sqrt(w1 * w2), w2 - w1);
      else ToBandStop(zpk, std::sqrt(w1 * w2), w2 - w1);
      break;
    }
  }
  Bilinear(zpk, spec.fs);
  sections = ToSections(zpk);
  return NoAnlysErr;
}

}  // namespace signal_kit
