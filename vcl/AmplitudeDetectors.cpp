// Amplitude detectors, one output per input sample: the half-wave magnitude
// (at each zero crossing, the largest absolute value of the half-wave that
// ended), the same on the output of an IIR filter, and the peak-to-peak
// amplitude between crossings or between turning points.
#include "vcl/Algorithms.h"
#include "vcl/CascadeSteps.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData1.h"
#include "vcl/TPrivateData16.h"

#include <cmath>

namespace vcl {
namespace {

float NothingNew(const TPrivateData& state) { return state.eventFlag ? kHoldValue : kNoData; }

// One step of the half-wave magnitude: x is the newest value; `positive`
// the remembered sign and `maximum` the running maximum of the half-wave.
float HalfWaveStep(TPrivateData& state, bool& positive, float& maximum, float x) {
  float out = NothingNew(state);
  if ((x > 0.0f) != positive) {
    out = maximum;
    maximum = 0.0f;
    positive = !positive;
    state.eventFlag = 1;
  }
  maximum = std::max(maximum, std::fabs(x));
  return out;
}

float CutoffLimit99(uint32_t rate) {
  if (rate <= 255) return 8.0f;
  if (rate > 1999) return 512.0f;
  return 64.0f;
}

// Zero-crossing mode: the distance between the largest value of the last
// positive half-wave and the smallest of the last negative one.
void PeakToPeakCrossings(const VclCall& call, TPrivateData16& s) {
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      continue;
    }
    if (IsValid(x)) s.heldInput1 = x;
    const float held = s.heldInput1;
    bool formed = false;
    float value = 0.0f;
    if (held > 0.0f && !s.positive) {
      s.positive = true;
      if (s.crossings++ >= 1) {
        value = s.highest - s.lowest;
        formed = true;
      }
      s.highest = 0.0f;
    } else if (held <= 0.0f && s.positive) {
      s.positive = false;
      if (s.crossings++ >= 1) {
        value = s.highest - s.lowest;
        formed = true;
      }
      s.lowest = 0.0f;
    }
    if (s.positive) s.highest = std::max(s.highest, held);
    else s.lowest = std::min(s.lowest, held);
    if (formed) s.eventFlag = 1;
    call.output[i] = formed ? value : NothingNew(s);
  }
}

// Turning-point mode: the swing between successive turning points, taken
// when it exceeds 1 % of the last accepted swing.
void PeakToPeakTurningPoints(const VclCall& call, TPrivateData16& s) {
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      s.direction = -1;
      continue;
    }
    if (IsValid(x)) s.heldInput1 = x;
    const float held = s.heldInput1;
    if (s.direction < 0) {
      s.previous = s.turningPoint = held;
      s.direction = 1;
    }
    int direction = s.direction;
    if (held > s.previous) direction = 1;
    else if (held < s.previous) direction = 0;
    bool accepted = false;
    if (direction != s.direction) {
      const float swing = std::fabs(s.previous - s.turningPoint);
      if (swing > 0.01f * s.acceptedSwing) {
        s.acceptedSwing = swing;
        s.eventFlag = 1;
        accepted = true;
      }
      s.turningPoint = s.previous;
      s.direction = direction;
    }
    call.output[i] = accepted ? s.acceptedSwing : NothingNew(s);
    s.previous = held;
  }
}

}  // namespace

int HalfWaveMagnitude(const VclCall& call) {
  TPrivateData1* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (IsFresh(acquired)) {
    state->current = 0.0f;
    state->switchOn = call.length1 > 0 && call.input1[0] > 0.0f;
  }
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      continue;
    }
    if (IsValid(x)) state->heldInput1 = x;
    call.output[i] = HalfWaveStep(*state, state->switchOn, state->current, state->heldInput1);
  }
  return kOutputValid;
}

int MagnitudeFromIir(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  if (s.Order == 0 || s.LowCutoffFrequency == 0.0f) return kInvalidSettings;
  const bool band = s.Type == 2 || s.Type == 3;
  if (band && s.HighCutoffFrequency == 0.0f) return kInvalidSettings;
  const float limit = CutoffLimit99(call.rate);
  if (s.LowCutoffFrequency > limit || (band && s.HighCutoffFrequency > limit)) return kNoNewResult;
  TPrivateData3* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (!PrepareCascade(*state, s, double(call.rate))) return kInvalidSettings;
  if (IsFresh(acquired)) {
    state->maximum = 0.0f;
    state->positive = call.length1 > 0 && call.input1[0] > 0.0f;
    state->filter->Reset();
  }
  const int count = FilterUsableSamples(*state, call.input1, call.length1);
  if (count < 0) return kInvalidSettings;
  size_t next = 0;
  for (uint32_t i = 0; i < call.length1; ++i) {
    if (!IsUsable(call.input1[i])) {
      call.output[i] = kNoData;
      continue;
    }
    const float y = float(state->filtered[next++]);
    call.output[i] = HalfWaveStep(*state, state->positive, state->maximum, y);
  }
  return kOutputValid;
}

int PeakToPeak(const VclCall& call) {
  TPrivateData16* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  const bool firstPositive = call.length1 > 0 && call.input1[0] > 0.0f;
  if (IsFresh(acquired)) {
    state->positive = firstPositive;
    state->direction = -1;
  } else if (call.settings->SettingsChanged) {
    // A settings change restarts the tracking but keeps the crossing count
    // and the last accepted swing.
    state->lowest = state->highest = 0.0f;
    state->positive = firstPositive;
    state->direction = -1;
  }
  if (call.settings->Type == 1) PeakToPeakTurningPoints(call, *state);
  else PeakToPeakCrossings(call, *state);
  return kOutputValid;
}

}  // namespace vcl
