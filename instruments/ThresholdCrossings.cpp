// Threshold crossings, the automatic threshold and the scale-range
// operations of the instrument base.
#include <algorithm>
#include <cmath>

#include "acquisition/AcquisitionConstants.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"

namespace {

// A time window is drawn with at most this many tested samples.
constexpr int kSamplesPerWindow = 640;

// Truncates toward zero to a multiple of unit. The nudge keeps values that
// are exact multiples in decimal (0.0005, 19750.0) from dropping a step
// through their binary representation.
double TruncateTo(double value, double unit) {
  const double steps = value / unit;
  // The nudge is a millionth of a step and takes the value's sign, so both signs cut toward zero:
  // 1.23456 in steps of 0.0001 gives 1.2345 and -1.23456 gives -1.2345.
  return std::trunc(steps + std::copysign(1e-6, steps)) * unit;
}
double Tr4(double value) { return TruncateTo(value, 0.0001); }
double Tr2(double value) { return TruncateTo(value, 0.01); }

}  // namespace

// Picks how many samples to advance between tests. Ten seconds at 1000 Hz are 10000 samples, q is
// 15 and the largest power of two within it is 8. A step longer than a block is cut to the block's
// length, which is 0 when the rate is below blocksPerSecond; FindThresholdCrossings raises that to
// 1.
int CInstrument::DecimationStep(double windowLength, double samplePeriod, std::uint32_t rate) {
  const int perWindow = static_cast<int>(windowLength / samplePeriod);
  if (perWindow <= kSamplesPerWindow) return 1;
  const int q = perWindow / kSamplesPerWindow;
  const int perBlock = static_cast<int>(rate) / TheReviewState().blocksPerSecond;
  if (q > perBlock) return perBlock;
  int step = 1;
  while (step * 2 <= q) step *= 2;
  return step;
}

void CInstrument::FindThresholdCrossings(const float* p, int n, const BlockHeader& header) {
  if (!m_crossingTest || m_thresholdType == kNoThreshold) return;
  const double dt = header.period;
  const int s = m_decimation = std::max(1, DecimationStep(TheReviewState().timeWindow, dt, header.effectiveRate));
  if (TheReviewState().sessionMode == kSessionReview) n = std::min(n, s * kSamplesPerWindow);
  if (n <= 0) return;

  // State 2 means that no sample has been judged yet: the first one sets the state without
  // recording a crossing.
  int prev = m_lastState;
  m_crossingCount = 0;
  // Carried over from the block before, so a crossing between two blocks is interpolated too.
  double last = m_currentValue;
  if (m_thresholdType != kFixed) UpdateAutoThreshold(p[0]);
  m_blockStartState = m_crossingTest(this, p[0]) ? 1 : 0;

  const bool band = HasSecondThreshold();
  // Ordered so that a is the lower edge whichever threshold is set higher; both stay fixed for the
  // rest of the block.
  const double a = band ? std::min(*m_threshold1Source, *m_threshold2Source) : *m_threshold1Source;
  const double b = band ? std::max(*m_threshold1Source, *m_threshold2Source) : a;
  if (prev == 2) {
    m_lastLowerThreshold = a;
    if (band) m_lastUpperThreshold = b;
  }
  for (int i = 0; i < n; i += s) {
    const double v = p[i];
    if (v < acq::kNoDataThreshold) m_currentValue = p[i];
    if (m_thresholdType != kFixed) UpdateAutoThreshold(v);
    const int state = m_crossingTest(this, p[i]) ? 1 : 0;
    // The list holds kMaxCrossings entries; later changes of the block are
    // not recorded rather than written past its end.
    if (state != prev && prev != 2 && m_crossingCount < kMaxCrossings) {
      ThresholdCrossing& crossing = m_crossings[m_crossingCount++];
      crossing.sampleIndex = i;
      const double time = header.time + i * dt;
      const double previousTime = time - s * dt;
      const bool crossesA = (last < a && a < v) || (last > a && a > v);
      const bool real = band ? ((a > last || last > b) && (a < v && v < b)) || ((a < last && last < b) && (v < a || v > b))
                             : crossesA;
      if (real) {
        crossing.threshold = crossesA ? a : b;
        // Linear interpolation: from 40 to 60 over 0.1 s, a threshold of 50 is met 0.05 s after
        // previousTime.
        crossing.time = previousTime + (crossing.threshold - last) * s * dt / (v - last);
      } else {
        // The state changed without the two values lying strictly on either side, as when last
        // equals the threshold, so the middle of both time and value stands in.
        crossing.time = time - s * dt / 2;
        crossing.threshold = (v + last) / 2;
      }
    }
    if (state != prev) {
      prev = state;
      m_lastLowerThreshold = a;
    }
    last = v;
  }
  m_lastState = prev;
  m_lastLowerThreshold = a;
}

void CInstrument::UpdateAutoThreshold(double x) {
  if (m_thresholdType < kFollowing || m_thresholdType == kSignal || x > acq::kNoDataThreshold) return;
  double& t = m_threshold1;
  const double lag = GetLagDistance();
  if (m_thresholdType == kFollowing) {
    // The threshold is dragged along at distance lag: with t at 50 and a lag of 5, 60 pulls it to
    // 55 while 52 leaves it.
    if (std::fabs(x - t) > lag) t = x > t ? x - lag : x + lag;
    return;
  }
  const double target = m_thresholdType == kAboveValue ? x + lag : x - lag;
  if (m_restart) {
    t = target;
    m_damper.Reset();
    return;
  }
  const int elapsed = m_screen->GetElapsedMilliseconds();
  const double tolerance = std::fabs(t / 1000);
  // Moves away from the zone beyond the value are damped, the others jump. For kAboveValue with t
  // at 100 and a lag of 10, 95 asks for 105 and is damped, while 80 sets 90 at once.
  const bool slow = m_thresholdType == kAboveValue ? x > t - lag + tolerance : t + lag - tolerance > x;
  if (slow) {
    t = m_damper.Damp(static_cast<std::uint32_t>(elapsed), static_cast<float>(target));
    return;
  }
  t = target;
  // Restarts the damper from the jump's target, so the next damped move does not lean on older
  // values.
  m_damper.Reset(static_cast<float>(target), static_cast<float>(elapsed / 1000.0));
}

void CInstrument::ComputeBandAroundValue(unsigned n, double& low, double& high, bool allowNegative) const {
  const double centre = Tr2(m_displayedValue);
  // The division is between integers, so an odd n loses one step: 1001 gives 500 steps, or 0.05,
  // on either side.
  const double half = n / 2 * 0.0001;
  low = centre - half;
  high = centre + half;
  if (!allowNegative && low < 0) {
    low = 0;
    high = n * 0.0001;
  }
}

void CInstrument::ComputeRangeAroundValue(unsigned n, double& low, double& high, bool allowNegative) const {
  double width = n * 0.0001;
  double half = Tr4(n * 0.00005);
  // The range never gets narrower than 0.001; n = 5 would give a half of 0.0002 and is raised.
  if (half < 0.0005) {
    half = 0.0005;
    width = 0.001;
  }
  const double centre = Tr4(m_displayedValue);
  if (!allowNegative && centre - half < 0) {
    low = 0;
    high = width;
    return;
  }
  low = centre - half;
  // Added to low instead of centre + half, because half is cut to four decimals: n = 11 keeps its
  // width of 0.0011.
  high = low + width;
}

void CInstrument::ComputeNarrowedRange(unsigned n, double& low, double& high) {
  const double centre = Tr4((low + high) / 2);
  // Half the width that n steps span: n = 1000 stands for 0.1 and leaves 0.05 around the old
  // centre.
  const double half = std::max(Tr4(n * 0.000025), 0.0005);
  low = centre - half;
  high = centre + half;
  if (low >= high) high = low + 0.001;
}

void CInstrument::ComputeWidenedRange(unsigned n, double& low, double& high, bool allowNegative) {
  constexpr double kLimit = 20000;
  n = std::max(n, 10u);
  // Half of n steps goes on each side, which doubles the span: n = 1000 turns 0.2 to 0.3 into 0.15
  // to 0.35.
  const double d = Tr4(n * 0.00005);
  bool pinned = false;
  if (!allowNegative && Tr4(low) - d < 0) {
    low = 0;
    high = n * 0.0002;
    pinned = true;
  } else {
    low = Tr4(low) - d;
    high = Tr4(high) + d;
  }
  if (low < -kLimit) {
    const double centre = (low + high) / 2;
    low = -kLimit;
    // Mirrors the cut end about the centre: -25000 to 5000 becomes -20000 to 0.
    high = centre + (centre + kLimit);
    pinned = true;
  }
  if (high > kLimit) {
    const double centre = (low + high) / 2;
    high = kLimit;
    // An unpinned low end moves in to keep the centre, so 15000 to 23000 becomes 18000 to 20000; a
    // pinned one stays.
    if (!pinned) low = centre - (kLimit - centre);
  }
}
