// The pulse detector (103: interval in ms, 104: amplitude): a rate detector
// finds beat onsets in a coarse scaled copy of the pulse, and the peak of
// the input after each onset dates the beat.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData19.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

// The rate detector's constants: band edges (Hz), the envelope's attack and
// decay and the noise floor's tracking (per second), the refractory time
// (s), the threshold's place between noise and envelope, how long without
// an onset (in running intervals) forgets the rate, how far below the
// running interval an onset is a harmonic, the running interval's memory
// and the least threshold.
constexpr double kLowEdge = 1.0, kHighEdge = 4.0;
constexpr double kAttack = 28.16, kDecay = 0.768, kNoiseTracking = 0.0256;
constexpr double kRefractory = 0.25;
constexpr double kThresholdDivisor = 2.5;
constexpr double kForgetIntervals = 3.3333333;
constexpr double kHarmonicRatio = 1.2;
constexpr double kMemory = 0.95;
constexpr double kLeastThreshold = 0.01;

constexpr float kScale = 0.84852815f / 50.0f;

class RateDetector {
 public:
  RateDetector(TPrivateData19& s, uint32_t rate) : s_(s), rate_(double(rate)) {}

  // One scaled sample; answers whether a beat starts at it.
  bool Step(double y) {
    const double dt = 1.0 / rate_;
    const double highPassCoefficient = 1.0 / (1.0 + 2.0 * M_PI * kLowEdge * dt);
    const double lowPassCoefficient = 1.0 - std::exp(-2.0 * M_PI * kHighEdge * dt);
    if (!s_.primedFilter) {
      s_.previousScaled = y;
      s_.primedFilter = true;
    }
    s_.highPass = highPassCoefficient * (s_.highPass + y - s_.previousScaled);
    s_.previousScaled = y;
    s_.lowPass1 += lowPassCoefficient * (s_.highPass - s_.lowPass1);
    s_.lowPass2 += lowPassCoefficient * (s_.lowPass1 - s_.lowPass2);
    const double v = s_.lowPass2, magnitude = std::fabs(v);
    if (magnitude > s_.envelope) s_.envelope += kAttack * dt * (magnitude - s_.envelope);
    else s_.envelope -= kDecay * dt * s_.envelope;
    s_.noise += kNoiseTracking * dt * (magnitude - s_.noise);
    const double threshold = std::max(kLeastThreshold, s_.noise + (s_.envelope - s_.noise) / kThresholdDivisor);
    ++s_.sinceOnset;
    if (s_.runningInterval > 0.0 && double(s_.sinceOnset) > kForgetIntervals * s_.runningInterval)
      s_.runningInterval = 0.0;
    const bool crossing = !s_.above && v > threshold;
    if (v > threshold) s_.above = true;
    else if (v < 0.0) s_.above = false;
    if (!crossing || double(s_.sinceOnset) < kRefractory * rate_) return false;
    const double interval = double(s_.sinceOnset);
    // An onset well inside the running interval is the pulse's own echo.
    if (s_.runningInterval > 0.0 && interval * kHarmonicRatio < 0.5 * s_.runningInterval) return false;
    s_.runningInterval =
        s_.runningInterval > 0.0 ? kMemory * s_.runningInterval + (1.0 - kMemory) * interval : interval;
    s_.sinceOnset = 0;
    return true;
  }

 private:
  TPrivateData19& s_;
  double rate_;
};

}  // namespace

int PulseBeats(const VclCall& call) {
  TPrivateData19* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData19& s = *state;
  const TVirtChannelSettings& settings = *call.settings;
  RateDetector detector(s, call.rate);
  const int32_t hold = int32_t(float(call.rate) * 0.02f);
  s.eventFlag = 0;
  s.eventIndex = -1;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const int64_t n = int64_t(s.sampleCount) + i;
    const float x = call.input1[i];
    float& out = call.output[i];
    if (IsMissing(x)) {
      s.RestartDetector();
      s.previousPeak = -1;
      s.minimum = 101.0f;
      out = kNoData;
      continue;
    }
    if (IsValid(x)) s.heldInput1 = x;
    const float held = s.heldInput1;
    out = s.accepted ? kHoldValue : kNoData;
    s.minimum = std::min(s.minimum, held);
    if (detector.Step(std::trunc(held * kScale)) && !s.tracking) {
      s.tracking = true;
      s.peak = held;
      s.peakSample = n;
      s.belowPeak = 0;
      continue;
    }
    if (!s.tracking) continue;
    if (held > s.peak) {
      s.peak = held;
      s.peakSample = n;
      s.belowPeak = 0;
      continue;
    }
    if (++s.belowPeak < hold) continue;
    s.tracking = false;
    const bool hasPrevious = s.previousPeak >= 0;
    const float interval =
        hasPrevious ? float(s.peakSample - s.previousPeak) / float(call.rate) * 1000.0f : 0.0f;
    s.previousPeak = s.peakSample;
    const float amplitude = s.peak - s.minimum;
    s.minimum = 101.0f;
    if (hasPrevious && settings.Coefficient1 <= interval && interval <= settings.Coefficient2) {
      s.lastValue = call.algorithm == 104 ? amplitude : interval;
      s.accepted = true;
      s.eventFlag = 1;
      s.eventIndex = int32_t(i);
      s.lastEventSample = int32_t(s.peakSample);
      out = s.lastValue;
    } else {
      out = settings.Option == 0 && s.accepted ? kHoldValue : kNoData;
    }
  }
  s.sampleCount += int32_t(call.length1);
  return s.accepted ? kOutputValid : kNoNewResult;
}

}  // namespace vcl
