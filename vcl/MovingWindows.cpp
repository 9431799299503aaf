// Moving average and RMS windows over a window counted in samples.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData4.h"

#include <cmath>

namespace vcl {
namespace {

constexpr int kLongestAverage = 256;

// Takes a valid sample as the held input; a held sample repeats it.
double HeldSample(TPrivateData4& state, float x) {
  if (IsValid(x)) state.heldValue = x;
  return state.heldValue;
}

// The window as a ring of `capacity` values starting at head.
void Push(TPrivateData4& state, double value, int capacity) {
  const int slot = (state.head + state.held) % capacity;
  state.window[size_t(slot)] = value;
  ++state.held;
}

void DropOldest(TPrivateData4& state, int capacity) {
  state.head = (state.head + 1) % capacity;
  --state.held;
}

// Recomputed from the samples kept rather than updated, so that rounding
// never accumulates over a long session.
double SumOfWindow(const TPrivateData4& state, int capacity) {
  double sum = 0.0;
  for (int k = 0; k < state.held; ++k) sum += state.window[size_t((state.head + k) % capacity)];
  return sum;
}

void EmptyWindow(TPrivateData4& state) {
  state.held = 0;
  state.head = 0;
  state.sum = 0.0;
}

// First-order smoothing of an RMS value with the time constant TimePeriod.
double Smooth(TPrivateData4& state, double value, const VclCall& call) {
  if (!state.smoothing) {
    state.smoothing = true;
    state.smoothed = value;
    return value;
  }
  const double step = 5.0 / (double(call.rate) * double(call.settings->TimePeriod));
  state.smoothed += step * (value - state.smoothed);
  return state.smoothed;
}

bool Smoothing(const VclCall& call) { return call.settings->TimePeriod > 0.0f && call.rate > 0; }

}  // namespace

int MovingAverage(const VclCall& call) {
  TPrivateData4* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  const int width = call.settings->AveragingFactor;
  if (IsFresh(acquired) || call.settings->SettingsChanged) EmptyWindow(*state);
  if (width == 1) {
    for (uint32_t i = 0; i < call.length1; ++i) call.output[i] = call.input1[i];
    return kOutputValid;
  }
  if (width < 2 || width > kLongestAverage) return kInvalidSettings;
  if (state->window.size() != size_t(kLongestAverage)) state->window.assign(kLongestAverage, 0.0);
  const int kept = width - 1;
  if (state->held > kept || state->head >= kept) EmptyWindow(*state);
  bool averaged = false;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (state->held < kept) {
      call.output[i] = kNoData;
      if (!IsMissing(x)) Push(*state, HeldSample(*state, x), kept);
      if (state->held == kept) state->sum = SumOfWindow(*state, kept);
      continue;
    }
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      continue;
    }
    const double newest = HeldSample(*state, x);
    call.output[i] = float((newest + state->sum) / width);
    DropOldest(*state, kept);
    Push(*state, newest, kept);
    state->sum = SumOfWindow(*state, kept);
    averaged = true;
  }
  return averaged ? kOutputValid : kNoNewResult;
}

int BlockRms(const VclCall& call) {
  TPrivateData4* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  const int width = call.settings->AveragingFactor;
  if (width <= 0) return kInvalidSettings;
  const bool smoothing = Smoothing(call);
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      continue;
    }
    const double value = HeldSample(*state, x);
    state->squares += value * value;
    state->newBlock = ++state->count >= width;
    if (state->newBlock) {
      state->blockRms = std::sqrt(state->squares / width);
      state->squares = 0.0;
      state->count = 0;
      state->eventFlag = 1;
    }
    if (!state->eventFlag) call.output[i] = kNoData;
    else if (smoothing) call.output[i] = float(Smooth(*state, state->blockRms, call));
    else call.output[i] = state->newBlock ? float(state->blockRms) : kHoldValue;
  }
  return state->eventFlag ? kOutputValid : kNoNewResult;
}

int SlidingRms(const VclCall& call) {
  TPrivateData4* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  const int width = call.settings->AveragingFactor;
  if (width <= 0) return kInvalidSettings;
  if (state->window.size() != size_t(width)) {
    state->window.assign(size_t(width), 0.0);
    EmptyWindow(*state);
  }
  if (IsFresh(acquired) || call.settings->SettingsChanged) EmptyWindow(*state);
  const bool smoothing = Smoothing(call);
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      continue;
    }
    const double value = HeldSample(*state, x);
    Push(*state, value * value, width);
    state->sum += value * value;
    if (state->held < width) {
      // While a window refills after a settings change the position keeps
      // what the host's buffer held.
      if (!state->eventFlag) call.output[i] = kNoData;
      continue;
    }
    const double rms = std::sqrt(state->sum / width);
    state->eventFlag = 1;
    DropOldest(*state, width);
    state->sum = SumOfWindow(*state, width);
    call.output[i] = float(smoothing ? Smooth(*state, rms, call) : rms);
  }
  return state->eventFlag ? kOutputValid : kNoNewResult;
}

}  // namespace vcl
