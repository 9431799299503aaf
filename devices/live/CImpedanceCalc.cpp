#include "devices/live/CImpedanceCalc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kQuarterPi = std::numbers::pi / 4;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Where the sensor switches its pairs, as fractions of the pattern length.
constexpr int64_t kSegmentScale = 1626894;
constexpr std::array<int64_t, 4> kSegmentStarts = {299986, 599972, 899958, 1199940};
constexpr int32_t kPatternSamples = 410;
constexpr int32_t kTriggerSamples = 461;
constexpr float kEdgeLevel = 500;
constexpr float kOutOfRange = 1000;

double Phase(std::complex<double> z) {
  const double phase = std::arg(z);
  return phase < 0 ? phase + kTwoPi : phase;
}

float InRange(double value) {
  if (std::fabs(value) < 0.05) return 0;
  if (std::fabs(value) > 199.9) return kOutOfRange;
  return static_cast<float>(value);
}

}  // namespace

CImpedanceCalc::CImpedanceCalc() {
  // The first period stays zero: the step markers sit there.
  for (int32_t k = 8; k < kWindow; ++k) {
    m_fSine[k] = static_cast<float>(std::sin(k * kQuarterPi));
    m_fCosine[k] = static_cast<float>(-std::cos(k * kQuarterPi));
  }
}

bool CImpedanceCalc::SetRate(float rate) {
  if (rate != 256.0f) return false;
  m_fRate = rate;
  return true;
}

void CImpedanceCalc::Reset() {
  m_liState = 0;
  m_liCollected = 0;
  m_liToCollect = 256;
  m_liSearchPosition = 0;
}

void CImpedanceCalc::TriggerCollect() {
  if (m_liState == 4) {
    m_liState = 5;
    m_liSavedCount = m_liCollected;
    return;
  }
  m_liState = 4;
  m_liCollected = 0;
  m_liSearchPosition = 0;
  m_liToCollect = kTriggerSamples;
}

void CImpedanceCalc::AddSamples(const float* values, int32_t count) {
  while (count > 0 && m_liState != 6) {
    const int32_t room = kBufferSize - m_liCollected;
    const int32_t take = std::min({count, m_liToCollect, room});
    for (int32_t i = 0; i < take; ++i) {
      const float x = values[i];
      m_fSamples[m_liCollected++] = x;
      if (m_liState != 0) m_fMean = 0.008f * x + 0.992f * m_fMean;
    }
    values += take;
    count -= take;
    m_liToCollect -= take;
    // A full buffer can take nothing more: decide on what it holds.
    if (take == 0) m_liToCollect = 0;
    while (m_liToCollect == 0 && m_liState != 6) Step();
  }
}

void CImpedanceCalc::Drop(int32_t count) {
  count = std::clamp(count, 0, m_liCollected);
  std::copy(m_fSamples.begin() + count, m_fSamples.begin() + m_liCollected, m_fSamples.begin());
  m_liCollected -= count;
  m_liSearchPosition = std::max(0, m_liSearchPosition - count);
}

void CImpedanceCalc::Step() {
  switch (m_liState) {
    case 0: {
      const int32_t n = std::min(256, m_liCollected);
      double sum = 0;
      for (int32_t i = 0; i < n; ++i) sum += m_fSamples[i];
      m_fMean = n ? static_cast<float>(sum / n) : 0.0f;
      m_liState = 1;
      return;
    }
    case 1: return StepQuiet();
    case 2: return StepStartEdge();
    case 3:
      Compute();
      Drop(282);
      m_liToCollect = std::max(1, 256 - m_liCollected);
      m_liSearchPosition = 0;
      m_liState = 1;
      return;
    case 4:
    case 5: return StepTrigger();
    default: m_liToCollect = 1; return;
  }
}

void CImpedanceCalc::StepQuiet() {
  constexpr int32_t kQuietWindow = 64;
  const int32_t n = std::min(RateRounded(), m_liCollected);
  float sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    sum += std::fabs(m_fSamples[i] - m_fMean);
    m_fDeviationSums[i] = sum;
  }
  for (int32_t start = 0; start + kQuietWindow < n; start += 13) {
    if (m_fDeviationSums[start + kQuietWindow] - m_fDeviationSums[start] < 50.0f * kQuietWindow) {
      m_liState = 2;
      return;
    }
  }
  Drop(128);
  m_liToCollect = 128;
}

int32_t CImpedanceCalc::FindEdge() const {
  // The step is judged on the four samples from the edge: they must be in.
  const int32_t end = std::min(RateRounded() - 1, m_liCollected - 4);
  for (int32_t i = m_liSearchPosition; i < end; ++i)
    if (std::fabs(m_fSamples[i + 1] - m_fMean) > kEdgeLevel) return i;
  return -1;
}

bool CImpedanceCalc::TakeStartEdge() {
  const int32_t edge = FindEdge();
  if (edge < 0) return false;
  float deviation = 0;
  for (int32_t i = edge; i < edge + 4; ++i) deviation += m_fSamples[i] - m_fMean;
  const bool falling = deviation / 4 < -kEdgeLevel;
  Drop(edge);
  m_liSearchPosition = falling ? 0 : 1;
  return falling;
}

void CImpedanceCalc::StepStartEdge() {
  if (FindEdge() < 0) {
    Drop(128);
    m_liToCollect = 128;
    return;
  }
  if (TakeStartEdge()) {
    m_liState = 3;
    m_liToCollect = std::max(0, kPatternSamples - m_liCollected);
    return;
  }
  m_liState = 1;
  m_liToCollect = std::max(1, 256 - m_liCollected);
}

void CImpedanceCalc::StepTrigger() {
  constexpr int32_t kLevelSamples = 10;
  const int32_t n = std::min(kLevelSamples, m_liCollected);
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += m_fSamples[i];
  m_fMean = n ? static_cast<float>(sum / n) : 0.0f;
  double squares = 0;
  for (int32_t i = 0; i < n; ++i) squares += (m_fSamples[i] - m_fMean) * (m_fSamples[i] - m_fMean);
  const bool noisy = squares / (kLevelSamples - 1) > 100;
  if (noisy || !TakeStartEdge()) {
    m_liCollected = 0;
    m_liToCollect = 0;
    m_liState = 6;
    return;
  }
  Compute();
  if (m_liState == 5) {
    Drop(m_liSavedCount);
    m_liState = 4;
    m_liToCollect = std::max(1, kTriggerSamples - m_liCollected);
    return;
  }
  m_liCollected = 0;
  m_liState = 6;
}

std::complex<double> CImpedanceCalc::Transform(int32_t position) const {
  double re = 0, im = 0;
  for (int32_t k = 0; k < kWindow && position + k < m_liCollected; ++k) {
    re += m_fSine[k] * m_fSamples[position + k];
    im += m_fCosine[k] * m_fSamples[position + k];
  }
  return {re, im};
}

std::complex<double> CImpedanceCalc::SeriesImpedance(double j, std::complex<double> x) {
  const std::complex<double> divisor = 1.0 - x;
  if (divisor == 0.0 || std::isnan(divisor.real()) || std::isnan(divisor.imag()))
    return {std::nan(""), std::nan("")};
  return j * x / divisor;
}

void CImpedanceCalc::Compute() {
  int32_t end = -1;
  for (int32_t i = 300; i < m_liCollected; ++i) {
    if (m_fSamples[i] < m_fMean - 1000) {
      end = i;
      break;
    }
  }
  if (end < 0 || m_liCollected - end - 1 < 3) return;
  const int32_t a = end - 2;

  const std::complex<double> start = -Transform(0);
  const std::complex<double> finish = -Transform(a);
  const double theta0 = Phase(start);
  const double length = (Phase(finish) - theta0) / kQuarterPi + a;
  const double ratio = std::abs(finish) / std::abs(start);
  if (!(ratio >= 0.95 && ratio <= 1.05)) return;

  std::array<std::complex<double>, 4> z;
  for (size_t k = 0; k < z.size(); ++k) {
    const int32_t position = static_cast<int32_t>(a * kSegmentStarts[k] / kSegmentScale);
    const double fraction = static_cast<double>(kSegmentStarts[k]) / kSegmentScale;
    const std::complex<double> segment = Transform(position);
    const double magnitude = std::abs(segment) / std::abs(start);
    const double phi = ((position - length * fraction) * kQuarterPi + (Phase(segment) - theta0)) * 1.04;
    z[k] = SeriesImpedance(m_fReference, std::polar(magnitude, -phi));
  }

  const bool total = m_dwFlags & 1u;
  std::array<double, 3> pairs;
  for (size_t k = 0; k < pairs.size(); ++k) {
    const std::complex<double> difference = z[k] - z[3];
    const double value = total ? std::abs(difference) : difference.real();
    if (std::fabs(value) < 0.05) pairs[k] = 0;
    else if (std::fabs(value) > 199.9 || std::abs(z[k]) > 5000) pairs[k] = kOutOfRange;
    else pairs[k] = value;
    m_fResults[k] = static_cast<float>(pairs[k]);
  }
  m_fResults[kElectrodePlus] = InRange((pairs[2] + pairs[0] - pairs[1]) / 2);
  m_fResults[kElectrodeMinus] = InRange((pairs[2] + pairs[1] - pairs[0]) / 2);
  m_fResults[kElectrodeReference] = InRange((pairs[0] + pairs[1] - pairs[2]) / 2);
  m_bResultReady = true;
}
