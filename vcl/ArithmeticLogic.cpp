// Arithmetic, comparison, boolean logic, counters, sums and simple mappings.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TwoInputs.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

// Compared with the magnitude of the dividing input, so small negative divisors are caught as
// well.
constexpr float kTinyDivisor = 1e-7f;

// Option 0 divides input 1 by input 2, any other Option turns both the inputs and the coefficients
// round. With h1 8, h2 2, Coefficient1 1 and Coefficient2 2, Option 0 gives 4 * 0.5 = 2 and Option
// 1 gives 0.25 * 2 = 0.5.
float Divide(const TVirtChannelSettings& s, float h1, float h2) {
  const bool inverse = s.Option != 0;
  const float divisorCoefficient = inverse ? s.Coefficient1 : s.Coefficient2;
  const float divisor = inverse ? h1 : h2;
  // The coefficient is tested for exact zero, the input with a tolerance; both tests must look at
  // the same side that the division below uses.
  if (divisorCoefficient == 0.0f || std::fabs(divisor) < kTinyDivisor) return kNoData;
  return inverse ? (h2 / h1) * (s.Coefficient2 / s.Coefficient1) : (h1 / h2) * (s.Coefficient1 / s.Coefficient2);
}

float Arithmetic(uint32_t algorithm, const TVirtChannelSettings& s, float h1, float h2) {
  switch (algorithm) {
    case 1: return s.Coefficient1 * h1 + s.Coefficient2 * h2;
    case 2: return s.Coefficient1 * h1 - s.Coefficient2 * h2;
    case 3: return h2 * h1 * (s.Coefficient2 * s.Coefficient1);
    default: return Divide(s, h1, h2);
  }
}

// With a Type other than 0 the limits are TimePeriod and input 2, in either order. Both tests are
// strict, so a value on a limit is neither inside nor outside: with limits 4 and 10, 7 is inside,
// 12 is outside, and 4 is false for both Options.
bool Compare(const TVirtChannelSettings& s, float h1, float h2) {
  if (s.Type != 0) {
    const float low = std::min(s.TimePeriod, h2), high = std::max(s.TimePeriod, h2);
    const bool inside = h1 > low && h1 < high;
    const bool outside = h1 < low || h1 > high;
    return s.Option == 0 ? inside : outside;
  }
  if (s.Option == 0) return h1 > h2;
  if (s.Option == 1) return h1 < h2;
  // Every remaining Option tests exact float equality, without a tolerance.
  return h1 == h2;
}

// Steps shared by arithmetic and comparator: the two-input conventions, then
// the formula from the held inputs.
template <class Formula>
int CombineTwoInputs(const VclCall& call, Formula formula) {
  TPrivateData* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  for (uint32_t i = 0; i < call.length1; ++i) {
    // A marker is written as it is and ends the position, so the formula never runs there.
    if (const auto marker = TwoInputMarker(*state, call.input1[i], call.Second(i), true)) {
      call.output[i] = *marker;
      continue;
    }
    state->eventFlag = 1;
    call.output[i] = formula(state->heldInput1, state->heldInput2);
  }
  return kOutputValid;
}

// The default is exclusive or, and an input of exactly 50 counts for neither side: 80 with 20 is
// true, 80 with 50 is false.
bool LogicOf(uint32_t algorithm, float h1, float h2) {
  switch (algorithm) {
    case 6: return IsTrue(h1) && IsTrue(h2);
    case 7: return IsTrue(h1) || IsTrue(h2);
    default: return (h1 > 50.0f && h2 < 50.0f) || (h1 < 50.0f && h2 > 50.0f);
  }
}

// Algorithm 48 answers plain 1 or 0 instead of going through Boolean. The default scales by
// OutputMax per 1000, so OutputMax 5 turns 200 into 1; it is the one case that reads the settings
// and gives no data when the pointer is null.
float Mapping(uint32_t algorithm, const TVirtChannelSettings* s, float x) {
  switch (algorithm) {
    case 8: return Boolean(x < 50.0f);
    case 48: return x > 50.0f ? 1.0f : 0.0f;
    case 88: return std::fabs(x);
    default: return s ? s->OutputMax * x / 1000.0f : kNoData;
  }
}

// Meant for samples already found not valid: a missing one stays missing, any other becomes a
// hold.
float MarkerOrNothing(float x) { return IsMissing(x) ? kNoData : kHoldValue; }

}  // namespace

int TwoInputArithmetic(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  const int result = CombineTwoInputs(call, [&](float h1, float h2) { return Arithmetic(call.algorithm, s, h1, h2); });
  // A zero divisor coefficient spoils every position, held ones included.
  const float divisorCoefficient = s.Option != 0 ? s.Coefficient1 : s.Coefficient2;
  // Overwriting after the loop, instead of returning early, still carries the state through the
  // block.
  if (result == kOutputValid && call.algorithm == 4 && divisorCoefficient == 0.0f)
    std::fill(call.output, call.output + call.length1, kNoData);
  return result;
}

int Comparator(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  return CombineTwoInputs(call, [&](float h1, float h2) { return Boolean(Compare(s, h1, h2)); });
}

// Same loop as CombineTwoInputs except that TwoInputMarker gets false as its last argument, so
// merging the two must keep that difference.
int BooleanLogic(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float y = call.Second(i);
    if (const auto marker = TwoInputMarker(*state, call.input1[i], y, false)) {
      call.output[i] = *marker;
      continue;
    }
    state->eventFlag = 1;
    call.output[i] = Boolean(LogicOf(call.algorithm, state->heldInput1, state->heldInput2));
  }
  return kOutputValid;
}

// Keeps no state: a held sample goes out as the hold value and is not mapped again from an earlier
// one.
int SingleInputMapping(const VclCall& call) {
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    call.output[i] = IsValid(x) ? Mapping(call.algorithm, call.settings, x) : MarkerOrNothing(x);
  }
  return kOutputValid;
}

// Counts every true sample (not only rising edges); the count is the state's
// counter.
int Counter(const VclCall& call) {
  TPrivateData* state;
  if (AcquireResettable(call.state, state) == Acquired::Failed) return kNoStateObject;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    // A held sample is not counted again, even when the last valid one was true.
    if (!IsValid(x)) {
      call.output[i] = MarkerOrNothing(x);
      continue;
    }
    if (IsTrue(x)) ++state->counter;
    call.output[i] = float(state->counter);
  }
  return kOutputValid;
}

// Adds input 1 while input 2 is true; the sum is the state's total.
int DiscreteSummation(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    const float y = call.Second(i);
    // Must come before the test, which checks the held values and not just the new samples.
    UpdateHeldInputs(*state, x, y);
    if (IsMissing(x) || IsMissing(y) || !IsUsable(state->heldInput1) || !IsUsable(state->heldInput2)) {
      call.output[i] = kNoData;
      continue;
    }
    // The sum uses the held values, so a held sample of input 1 is added once more at its
    // position, unlike in Counter. While input 2 is false the sum stands still but is still
    // output.
    if (IsTrue(state->heldInput2)) state->total += state->heldInput1;
    call.output[i] = float(state->total);
  }
  return kOutputValid;
}

int ItemSelection(const VclCall& call) {
  const int32_t items = call.settings->NumberOfFilterCoefficients;
  const uint32_t index = call.settings->Option;
  // The index counts from 0 and must lie inside both the configured item count and the block. An
  // item count of 0 or less rejects every index.
  if (int32_t(index) >= items || index >= call.length1) return kInvalidSettings;
  call.output[0] = call.input1[index];
  return kOutputValid;
}

// A reference that follows new extremes (upward with Option 0, downward with
// Option 1): the state's reference, primed once set, and switchOn as the
// rising flag of the hysteresis form.
int FeedbackComparator(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  const TVirtChannelSettings& s = *call.settings;
  // Any other Option leaves the output untouched and processes no sample.
  if (s.Option > 1) return state->primed ? kOutputValid : kNoNewResult;
  // Mirrors the downward form onto the upward one, so below a positive rise means a move in the
  // followed direction.
  const double sign = s.Option == 0 ? 1.0 : -1.0;
  const double hysteresis = s.TimePeriod;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsValid(x)) state->heldInput1 = x;
    if (IsMissing(x) || !IsUsable(state->heldInput1)) {
      call.output[i] = kNoData;
      continue;
    }
    const double h = state->heldInput1;
    // The first usable value becomes the reference, which makes its own rise 0.
    if (!state->primed) {
      state->reference = h;
      state->primed = true;
    }
    const double rise = sign * (h - state->reference);
    bool on;
    // Without hysteresis the output is on just at a new extreme: with Option 0 the inputs 3, 5, 4,
    // 6 give off, on, off, on.
    if (s.Type == 0) {
      on = rise > 0;
      if (on) state->reference = h;
    } else if (rise > 0) {
      // Switching on takes a rise beyond the hysteresis; until then the reference stays, so small
      // rises add up. Once on, it follows each new extreme. With Option 0, hysteresis 2 and
      // reference 10, 11 stays off, 12.5 switches on and 13 moves the reference to 13.
      on = state->switchOn || rise > hysteresis;
      state->reference = on ? h : state->reference;
      state->switchOn = state->switchOn || on;
    } else {
      // A fall within the hysteresis keeps the output on and the reference at the extreme. From 13
      // with hysteresis 2, 11.5 stays on and 10.5 switches off. While off, the reference follows
      // each fall, so the next rise is measured from the lowest point.
      on = state->switchOn && -rise <= hysteresis;
      if (!on) state->reference = h;
      state->switchOn = on;
    }
    call.output[i] = Boolean(on);
  }
  return state->primed ? kOutputValid : kNoNewResult;
}

// Input 1 passes while the held rejection level (input 2) is not true.
int ArtifactRejection(const VclCall& call) {
  TPrivateData* state;
  if (AcquireState(call.state, state) == Acquired::Failed) return kNoStateObject;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i], level = call.Second(i);
    if (IsMissing(x) || IsMissing(level)) {
      call.output[i] = kNoData;
      continue;
    }
    // The last valid level stays in force through held samples, and it is stored first so that a
    // new level already governs its own position.
    if (IsValid(level)) state->heldInput2 = level;
    if (IsTrue(state->heldInput2)) call.output[i] = kNoData;
    else call.output[i] = IsValid(x) ? x : kHoldValue;
  }
  return kOutputValid;
}

}  // namespace vcl
