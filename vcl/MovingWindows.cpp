// Moving average and RMS windows over a window counted in samples.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData4.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

constexpr int kLongestAverage = 256;

// Takes a valid sample as the held input; a held sample repeats it.
double HeldSample(TPrivateData4& state, float x) {
  if (IsValid(x)) state.heldValue = x;
  return state.heldValue;
}

// Over this many slides the running sum is taken afresh from the window,
// so rounding can never build up over a long session.
constexpr int kResumInterval = 4096;

// The window as a ring of `capacity` values starting at head.
void Push(TPrivateData4& state, double value, int capacity) {
  int slot = state.head + state.held;
  if (slot >= capacity) slot -= capacity;
  state.window[size_t(slot)] = value;
  ++state.held;
}

void DropOldestSample(TPrivateData4& state, int capacity) {
  if (++state.head == capacity) state.head = 0;
  --state.held;
}

double SumOfWindow(const TPrivateData4& state, int capacity) {
  double sum = 0.0;
  const int firstRun = std::min(state.held, capacity - state.head);
  for (int k = 0; k < firstRun; ++k) sum += state.window[size_t(state.head + k)];
  for (int k = 0; k < state.held - firstRun; ++k) sum += state.window[size_t(k)];
  return sum;
}

void Resum(TPrivateData4& state, int capacity) {
  state.sum = SumOfWindow(state, capacity);
  state.sumError = 0.0;
  state.slides = 0;
}

// Neumaier's compensated addition: the rounding lost by each addition is
// kept apart and added back when the sum is read.
void AddToSum(TPrivateData4& state, double value) {
  const double total = state.sum + value;
  state.sumError += std::fabs(state.sum) >= std::fabs(value) ? (state.sum - total) + value : (value - total) + state.sum;
  state.sum = total;
}

double RunningSum(const TPrivateData4& state) { return state.sum + state.sumError; }

// Moves a full window on by one value, in constant time. Summing the kept
// values afresh at every slide costs the window's length per sample: a
// sliding RMS of 32767 samples at 2048 samples a second would take some
// 67 million additions a second per channel, more than live processing can
// spare, and the session's samples would fall behind.
void Slide(TPrivateData4& state, double entering, int capacity) {
  const double leaving = state.window[size_t(state.head)];
  DropOldestSample(state, capacity);
  Push(state, entering, capacity);
  if (++state.slides >= kResumInterval) {
    Resum(state, capacity);
    return;
  }
  AddToSum(state, entering);
  AddToSum(state, -leaving);
}

void EmptyWindow(TPrivateData4& state) {
  state.held = 0;
  state.head = 0;
  state.sum = 0.0;
  state.sumError = 0.0;
  state.slides = 0;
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
  // Only a call that ends while the window is still filling has nothing to
  // show; a missing sample once it is full is an ordinary no-data output.
  bool filling = state->held < kept;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    filling = state->held < kept;
    if (filling) {
      call.output[i] = kNoData;
      if (!IsMissing(x)) Push(*state, HeldSample(*state, x), kept);
      if (state->held == kept) Resum(*state, kept);
      continue;
    }
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      continue;
    }
    const double newest = HeldSample(*state, x);
    call.output[i] = float((newest + RunningSum(*state)) / width);
    Slide(*state, newest, kept);
  }
  return filling ? kNoNewResult : kOutputValid;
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
    if (state->held < width) {
      Push(*state, value * value, width);
      AddToSum(*state, value * value);
    } else {
      Slide(*state, value * value, width);
    }
    if (state->held < width) {
      // While a window refills after a settings change the position keeps
      // what the host's buffer held.
      if (!state->eventFlag) call.output[i] = kNoData;
      continue;
    }
    // A sum of squares never falls below zero, whatever the last bit says.
    const double rms = std::sqrt(std::max(0.0, RunningSum(*state)) / width);
    state->eventFlag = 1;
    call.output[i] = float(smoothing ? Smooth(*state, rms, call) : rms);
  }
  return state->eventFlag ? kOutputValid : kNoNewResult;
}

}  // namespace vcl
