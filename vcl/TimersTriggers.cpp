// Conditions turned into pulses, counts, times and sampled values.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TwoInputs.h"

#include <algorithm>

namespace vcl {
namespace {

// Edge pulse: one true sample after a re-arm. State: latched = the previous
// position was a pulse, primed = disarmed until a false, held or missing
// sample comes.
void EdgePulse(const VclCall& call, TPrivateData& state) {
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    const bool afterPulse = state.latched;
    state.latched = false;
    if (!IsValid(x) || !IsTrue(x)) {
      call.output[i] = IsMissing(x) && !afterPulse ? kNoData : kFalse;
      state.primed = false;
      continue;
    }
    call.output[i] = Boolean(!state.primed);
    state.latched = !state.primed;
    state.primed = true;
  }
}

// Periodic pulse every TimePeriod seconds while the input is true. State:
// time = reference time, switchOn = enabled, latched = previous position
// was a pulse.
void PeriodicPulse(const VclCall& call, TPrivateData& state, bool fresh) {
  const double period = call.settings->TimePeriod;
  const double start = Library().previousTime;
  // Position times such as 2.3 - 1.3 come out a hair below the period they
  // span; a thousandth of a sample keeps the pulse on its own sample.
  const double slack = call.rate ? 1e-3 / call.rate : 0.0;
  if (fresh) state.time = start;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    const double t = start + (call.rate ? double(i) / call.rate : 0.0);
    if (IsValid(x)) state.switchOn = IsTrue(x);
    if (state.latched) {
      state.latched = false;
      call.output[i] = kFalse;
      continue;
    }
    if (IsMissing(x) || !state.switchOn) {
      call.output[i] = IsMissing(x) ? kNoData : kFalse;
      state.time = t;
      continue;
    }
    const bool due = t - state.time >= period - slack;
    call.output[i] = Boolean(due);
    if (due) {
      state.time = t;
      state.latched = true;
    }
  }
}

bool MeetsCondition(const TVirtChannelSettings& s, float h1, float h2) {
  if (s.Type != 0) {
    const float low = std::min(s.TimePeriod, h2), high = std::max(s.TimePeriod, h2);
    if (s.Option == 0) return h1 > low && h1 < high;
    if (s.Option == 1) return h1 < low || h1 > high;
    return false;
  }
  switch (s.Option) {
    case 0: return h1 > h2;
    case 1: return h1 < h2;
    case 2: return h1 == h2;
    default: return false;
  }
}

}  // namespace

int PeriodicImpulse(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (call.settings->TimePeriod > 0.0f) PeriodicPulse(call, *state, IsFresh(acquired));
  else EdgePulse(call, *state);
  return kOutputValid;
}

// State: total = positions counted, counter = positions meeting the condition.
int PercentageOfTime(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i], y = call.Second(i);
    UpdateHeldInputs(*state, x, y);
    if (IsMissing(x) || IsMissing(y) || !IsUsable(state->heldInput1) || !IsUsable(state->heldInput2)) {
      call.output[i] = kNoData;
      continue;
    }
    state->total += 1.0;
    if (MeetsCondition(*call.settings, state->heldInput1, state->heldInput2)) ++state->counter;
    call.output[i] = float(100.0 * double(state->counter) / state->total);
  }
  return kOutputValid;
}

// A stopwatch started by input 1 and stopped by input 2. State: running,
// latched = stopped, time = stop time, mark = start index, counter =
// absolute position.
int Timer(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  const double rate = call.rate ? double(call.rate) : 1.0;
  for (uint32_t i = 0; i < call.length1; ++i, ++state->counter) {
    const float x = call.input1[i], y = call.Second(i);
    UpdateHeldInputs(*state, x, y);
    const double elapsed = double(state->counter - state->mark) / rate;
    if (state->latched) {
      call.output[i] = float(state->time);
    } else if (IsMissing(x) || IsMissing(y)) {
      call.output[i] = kNoData;
      if (state->running && (IsMissing(y) || IsTrue(state->heldInput2))) {
        state->latched = true;
        state->running = false;
        state->time = elapsed;
      }
    } else if (state->running) {
      call.output[i] = float(elapsed);
      if (IsTrue(state->heldInput2)) {
        state->latched = true;
        state->running = false;
        state->time = elapsed;
      }
    } else if (!IsUsable(state->heldInput1) || !IsUsable(state->heldInput2)) {
      call.output[i] = kNoData;
    } else {
      call.output[i] = kFalse;
      if (IsTrue(state->heldInput1) && !IsTrue(state->heldInput2)) {
        state->running = true;
        state->mark = state->counter;
      }
    }
  }
  return kOutputValid;
}

// State: counter = true samples since the last target.
int TargetCounter(const VclCall& call) {
  TPrivateData* state;
  if (AcquireResettable(call.state, state) == Acquired::Failed) return kNoStateObject;
  const int target = call.settings->AveragingFactor;
  if (target == 0) return kInvalidSettings;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (!IsValid(x)) {
      call.output[i] = IsMissing(x) ? kNoData : kFalse;
      continue;
    }
    if (IsTrue(x)) ++state->counter;
    const bool reached = state->counter >= target;
    if (reached) state->counter = 0;
    call.output[i] = Boolean(reached);
  }
  return kOutputValid;
}

// Sample-and-hold of input 1 by input 2. State: reference = sampled value,
// latched = triggered in this call. A sampling call also raises the restart
// flag, which the host hands on to a covariance or correlation channel that
// feeds this trigger.
int Trigger(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  const uint8_t option = call.settings->Option;
  state->latched = false;
  state->restartFlag = 0;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i], y = call.Second(i);
    UpdateHeldInputs(*state, x, y);
    if (IsValid(y) && IsTrue(y)) state->latched = true;
    if (IsMissing(x) || IsMissing(y)) {
      call.output[i] = kNoData;
      continue;
    }
    if (IsHeldSample(x) && IsHeldSample(y)) {
      call.output[i] = kHoldValue;
      continue;
    }
    if (!IsUsable(state->heldInput1) || !IsUsable(state->heldInput2)) {
      call.output[i] = kNoData;
      continue;
    }
    const bool sample = option == 2 ? state->latched : IsTrue(state->heldInput2);
    if (sample) {
      state->reference = state->heldInput1;
      state->eventFlag = 1;
      state->restartFlag = 1;
    }
    if (option == 0) call.output[i] = float(state->reference);
    else if (option == 1) call.output[i] = sample ? float(state->reference) : kHoldValue;
    else if (state->latched) call.output[i] = float(state->reference);
    else call.output[i] = state->eventFlag ? kHoldValue : kNoData;
  }
  return kOutputValid;
}

}  // namespace vcl
