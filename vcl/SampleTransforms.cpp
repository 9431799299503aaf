// Transforms of one sample each, at most with the previous value remembered.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData1.h"
#include "vcl/TwoInputs.h"

#include <cmath>
#include <optional>

namespace vcl {
namespace {

// Divisors smaller than this in magnitude are treated as zero.
constexpr float kTinyTransformDivisor = 1e-7f;

// For samples already known to be invalid: a gap stays a gap, anything else becomes a hold.
float MarkerOf(float x) { return IsMissing(x) ? kNoData : kHoldValue; }

// Type 0 is the natural logarithm, 1 base 10, others base 2, where 8 gives 3. The caller has
// already excluded zero and negative values.
float LogarithmOf(uint8_t type, float x) {
  if (type == 0) return std::log(x);
  if (type == 1) return std::log10(x);
  return std::log(x) / std::log(2.0f);
}

// Speed and acceleration take a held sample as a repeat of the previous one.
float SampleOrPrevious(const TPrivateData1& state, float x) { return IsValid(x) ? x : state.previous; }

// The rate of change at one sample, an invalid sample standing for the
// previous value. Answers nothing when the output is decided without it (a
// missing sample, or no valid value yet) and has been written to `output`.
std::optional<float> NextRateOfChange(TPrivateData1& state, float x, float rate, float& output) {
  // The state is left alone, so the first value after a gap is compared with the last one before
  // it.
  if (IsMissing(x)) {
    output = kNoData;
    return std::nullopt;
  }
  if (!state.hasValue && !IsValid(x)) {
    output = 0.0f;
    return std::nullopt;
  }
  const float value = state.hasValue ? SampleOrPrevious(state, x) : x;
  // The first valid value becomes its own predecessor, so the rate starts at 0 instead of jumping
  // from the initial state.
  if (!state.hasValue) state.previous = value;
  state.hasValue = true;
  // Multiplying by the sample rate gives change per second: 2.0 to 2.5 at 100 samples per second
  // is 50.
  const float difference = (value - state.previous) * rate;
  state.previous = value;
  return difference;
}

}  // namespace

// Divides the held values of both inputs, so the two need not deliver a new value at the same
// position.
int PercentageOfValue(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i], y = call.Second(i);
    UpdateHeldInputs(*state, x, y);
    // The divisor is checked first, so a near-zero one gives no data even where the result could
    // have been held.
    if (std::fabs(state->heldInput2) < kTinyTransformDivisor || IsMissing(x) || IsMissing(y)) {
      call.output[i] = kNoData;
    } else if (IsHeldSample(x) && (IsHeldSample(y) || Library().secondInputConstant)) {
      // Neither input brought anything new, so the last percentage is held, provided there has
      // been one.
      call.output[i] = state->eventFlag ? kHoldValue : kNoData;
    } else if (IsUsable(state->heldInput1) && IsUsable(state->heldInput2)) {
      // 30 against 120 gives 25.
      call.output[i] = state->heldInput1 / state->heldInput2 * 100.0f;
      state->eventFlag = 1;
    } else {
      call.output[i] = kNoData;
    }
  }
  return kOutputValid;
}

int ChangeSpeed(const VclCall& call) {
  TPrivateData1* state;
  if (AcquireState(call.state, state) == Acquired::Failed) return kNoStateObject;
  const float rate = float(call.rate);
  for (uint32_t i = 0; i < call.length1; ++i) {
    // An empty answer means NextRateOfChange has already written this output, which must not be
    // overwritten.
    if (const auto difference = NextRateOfChange(*state, call.input1[i], rate, call.output[i]))
      call.output[i] = *difference;
  }
  return kOutputValid;
}

// Differences the speed once more. Both remembered values, the sample and its speed, must advance
// together, which is why a missing sample changes neither.
int ChangeAcceleration(const VclCall& call) {
  TPrivateData1* state;
  if (AcquireState(call.state, state) == Acquired::Failed) return kNoStateObject;
  const float rate = float(call.rate);
  for (uint32_t i = 0; i < call.length1; ++i) {
    if (const auto difference = NextRateOfChange(*state, call.input1[i], rate, call.output[i])) {
      // At 100 samples per second, a speed going from 0 to 50 gives 5000.
      call.output[i] = (*difference - state->previousDifference) * rate;
      state->previousDifference = *difference;
    }
  }
  return kOutputValid;
}

int LinearTransformer(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  // Equal input limits would make the slope divide by zero.
  if (s.InputMax == s.InputMin) return kInvalidSettings;
  // Input 0 to 10 and output 0 to 100 give slope 10, so 4 becomes 40, while 12 is cut to 100.
  // Limiting on the input side also works for a falling output range.
  const float slope = (s.OutputMax - s.OutputMin) / (s.InputMax - s.InputMin);
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (!IsValid(x)) call.output[i] = MarkerOf(x);
    else if (x < s.InputMin) call.output[i] = s.OutputMin;
    else if (x > s.InputMax) call.output[i] = s.OutputMax;
    else call.output[i] = slope * (x - s.InputMin) + s.OutputMin;
  }
  return kOutputValid;
}

// A period in milliseconds to a rate per minute.
int RateFromPeriod(const VclCall& call) {
  // One zero period turns the result of the whole block to kNoNewResult, although the other
  // positions are still converted.
  int result = kOutputValid;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (!IsValid(x)) {
      call.output[i] = MarkerOf(x);
    } else if (x == 0.0f) {
      call.output[i] = kNoData;
      result = kNoNewResult;
    } else {
      // 800 gives 75.
      call.output[i] = 60000.0f / x;
    }
  }
  return result;
}

// The reciprocal of each sample, 0.5 giving 2. A zero gives no data at its position but, unlike in
// RateFromPeriod, leaves the block's result valid.
int Resistance(const VclCall& call) {
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (!IsValid(x)) call.output[i] = MarkerOf(x);
    else call.output[i] = x == 0.0f ? kNoData : 1.0f / x;
  }
  return kOutputValid;
}

// A value of zero or below has no logarithm; it gives the no-data value.
int Logarithm(const VclCall& call) {
  // Kept only for eventFlag, which tells whether there is an earlier logarithm to hold.
  TPrivateData* state;
  if (AcquireState(call.state, state) == Acquired::Failed) return kNoStateObject;
  const uint8_t type = call.settings->Type;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      call.output[i] = kNoData;
    } else if (!IsValid(x)) {
      call.output[i] = state->eventFlag ? kHoldValue : kNoData;
    } else if (x <= 0.0f) {
      call.output[i] = kNoData;
    } else {
      call.output[i] = LogarithmOf(type, x);
      state->eventFlag = 1;
    }
  }
  return kOutputValid;
}

}  // namespace vcl
