#include "devices/simulators/ImpedancePattern.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace sim {

namespace {

constexpr double kQuarterPi = std::numbers::pi / 4;
// Where the segments start, as fractions of the pattern (of this scale).
constexpr int64_t kScale = 1626894;
constexpr std::array<int64_t, 4> kSegments = {299986, 599972, 899958, 1199940};
constexpr int32_t kLength = 330;  // samples from the start step to the end step
constexpr double kAmplitude = 400;
// The sensor's phase correction of the measured segments.
constexpr double kPhaseCorrection = 1.04;

// Fills [from, to) with a burst at an eighth of the rate whose one-bin
// transform at `from` has the given phase.
void Burst(std::vector<float>& out, int32_t from, int32_t to, double amplitude, double transformPhase) {
  const double psi = -std::numbers::pi / 2 - transformPhase;
  for (int32_t n = from; n < to; ++n) out[static_cast<size_t>(n)] = static_cast<float>(amplitude * std::cos((n - from) * kQuarterPi + psi));
}

}  // namespace

std::vector<float> ImpedancePattern(const SegmentImpedances& z, double endAmplitudeFactor, int32_t quiet) {
  std::vector<float> pattern(kLength + 80, 0.0f);
  // The receiver measures against the negated start transform.
  const double startPhase = std::numbers::pi / 2;
  Burst(pattern, 0, kLength, kAmplitude, startPhase - std::numbers::pi);
  for (size_t k = 0; k < z.size(); ++k) {
    const auto position = static_cast<int32_t>(kLength * kSegments[k] / kScale);
    const int32_t next = k + 1 < z.size() ? static_cast<int32_t>(kLength * kSegments[k + 1] / kScale) : kLength;
    const std::complex<double> x = z[k] / (kImpedanceReference + z[k]);
    const double fraction = static_cast<double>(kSegments[k]) / kScale;
    const double phase = startPhase - std::arg(x) / kPhaseCorrection - (position - kLength * fraction) * kQuarterPi;
    Burst(pattern, position, next, kAmplitude * std::abs(x), phase);
  }
  Burst(pattern, kLength, kLength + 48, kAmplitude * endAmplitudeFactor, startPhase - std::numbers::pi);
  // The start and end steps sit in the first period of their transforms,
  // which the receiver's window leaves out.
  for (size_t n = 1; n <= 4; ++n) pattern[n] = pattern[kLength + 1 + n] = -2000;
  std::vector<float> stream(static_cast<size_t>(quiet), 0.0f);
  stream.insert(stream.end(), pattern.begin(), pattern.end());
  stream.insert(stream.end(), static_cast<size_t>(quiet), 0.0f);
  return stream;
}

SampleSource ImpedancePatternSource(std::vector<float> pattern, int channel) {
  auto shared = std::make_shared<const std::vector<float>>(std::move(pattern));
  return [shared, channel](int c, uint32_t sequence) {
    if (c != channel) return RampSample(c, sequence);
    const std::vector<float>& values = *shared;
    return static_cast<int16_t>(std::lround(values[(sequence / 8) % values.size()]));
  };
}

}  // namespace sim
