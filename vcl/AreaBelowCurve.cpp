// Area below the curve (65): the absolute signal integrated over time by
// trapezoids, continuously, latched or segmented by a gate, only while above
// a threshold, or over a sliding window.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData6.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

enum AreaType : uint8_t { kRunning = 0, kLatched = 1, kSegments = 2, kAboveThreshold = 3, kSlidingWindow = 4 };

// The trapezoid from the previous magnitude to this one (none for the
// first sample); a held sample repeats the previous magnitude.
double Trapezoid(TPrivateData6& s, float x, double dt) {
  const float a = IsValid(x) ? std::fabs(x) : s.previousMagnitude;
  const double area = s.hasPrevious ? (double(s.previousMagnitude) + a) / 2.0 * dt : 0.0;
  s.previousMagnitude = a;
  s.hasPrevious = true;
  return area;
}

// True at the sample where the gate opens.
bool GateOpens(TPrivateData6& s, float gate) {
  const bool open = IsUsable(gate) && IsTrue(gate);
  const bool opens = open && !s.gateOpen;
  s.gateOpen = open;
  return opens;
}

// Episodes start above the upper threshold and end below both.
bool InEpisode(TPrivateData6& s, const VclCall& call, uint32_t i) {
  const TVirtChannelSettings& settings = *call.settings;
  const bool fromInput = settings.Option == 0 && call.HasSecond();
  const float upper = fromInput ? call.Second(i) : settings.Coefficient1;
  const float lower = fromInput ? upper : settings.Coefficient2;
  const float a = s.previousMagnitude;
  if (!s.inEpisode && a > upper) s.inEpisode = true;
  else if (s.inEpisode && a < upper && a < lower) s.inEpisode = false;
  return s.inEpisode;
}

float SlidingWindow(TPrivateData6& s, double area, size_t length, uint8_t drop) {
  s.window[s.windowFill++] = area;
  s.windowTotal += area;
  if (s.windowFill < length) return s.latchedAny ? float(s.latchedTotal) : kNoData;
  s.latchedTotal = s.windowTotal;
  s.latchedAny = true;
  const size_t leave = std::min<size_t>(std::max<uint8_t>(drop, 1), s.windowFill);
  for (size_t k = 0; k < leave; ++k) s.windowTotal -= s.window[k];
  std::copy(s.window.begin() + long(leave), s.window.begin() + long(s.windowFill), s.window.begin());
  s.windowFill -= leave;
  return float(s.latchedTotal);
}

}  // namespace

int AreaBelowCurve(const VclCall& call) {
  TPrivateData6* state;
  if (AcquireState(call.state, state) == Acquired::Failed) return kNoStateObject;
  TPrivateData6& s = *state;
  const TVirtChannelSettings& settings = *call.settings;
  const double dt = 1.0 / call.rate;
  const auto windowLength = size_t(std::max(0.0f, settings.Coefficient1 * float(call.rate)));
  if (settings.Type == kSlidingWindow) {
    if (windowLength == 0) return kInvalidSettings;
    if (s.window.size() != windowLength) {
      s.window.assign(windowLength, 0.0);
      s.windowFill = 0;
      s.windowTotal = 0.0;
    }
  }
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      continue;
    }
    const double area = Trapezoid(s, x, dt);
    float out;
    switch (settings.Type) {
      case kLatched:
        s.areaTotal += area;
        if (GateOpens(s, call.Second(i))) {
          s.latchedTotal = s.areaTotal;
          s.latchedAny = true;
        }
        out = s.latchedAny ? float(s.latchedTotal) : kNoData;
        break;
      case kSegments:
        // The trapezoid that reaches the opening closes the segment.
        s.areaTotal += area;
        out = kNoData;
        if (GateOpens(s, call.Second(i))) {
          out = float(s.areaTotal);
          s.areaTotal = 0.0;
        }
        break;
      case kAboveThreshold:
        if (InEpisode(s, call, i)) s.areaTotal += area;
        out = float(s.areaTotal);
        break;
      case kSlidingWindow: out = SlidingWindow(s, area, windowLength, settings.Option); break;
      default:
        s.areaTotal += area;
        // The gate's opening keeps the total reached there.
        if (GateOpens(s, call.Second(i))) s.latchedTotal = s.areaTotal;
        out = float(s.areaTotal);
        break;
    }
    call.output[i] = out;
  }
  if (settings.Type == kLatched && !s.latchedAny) return kNoNewResult;
  return kOutputValid;
}

}  // namespace vcl
