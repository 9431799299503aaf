// Running covariance and correlation coefficient of two channels since the
// start or the last restart. A restart request arrives in the state's
// restart flag, copied there by the host from a trigger channel.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData1.h"
#include "vcl/TPrivateData6.h"
#include "vcl/TwoInputs.h"

#include <cmath>

namespace vcl {
namespace {

// With Option 2 a pending restart request empties the sums.
template <class State, class Clear>
void HonourRestart(const VclCall& call, State& state, Clear clear) {
  // Under other Options a request is left pending. Clearing the flag makes the per-sample calls
  // empty the sums once per request.
  if (call.settings->Option != 2 || !state.restartFlag) return;
  clear();
  state.restartFlag = 0;
  state.restarted = true;
}

// Also stores the pair in the held inputs, so it must run exactly once per position and before
// they are read.
bool PairMissing(TPrivateData& state, float x, float y) {
  UpdateHeldInputs(state, x, y);
  return IsMissing(x) || IsMissing(y) || !IsUsable(state.heldInput1) || !IsUsable(state.heldInput2);
}

}  // namespace

int Covariance(const VclCall& call) {
  TPrivateData1* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  StartHeldInputs(*state, acquired);
  for (uint32_t i = 0; i < call.length1; ++i) {
    HonourRestart(call, *state, [&] {
      // sums[1] and sums[2] are the running totals of input 1 and input 2, and sums[0] is the
      // accumulated product term. They must be cleared together with the count, which divides
      // them.
      state->sums[0] = state->sums[1] = state->sums[2] = 0.0f;
      state->count = 0;
    });
    if (PairMissing(*state, call.input1[i], call.Second(i))) {
      call.output[i] = kNoData;
      continue;
    }
    const float h1 = state->heldInput1, h2 = state->heldInput2;
    float& coMoment = state->sums[0];
    state->sums[1] += h1;
    state->sums[2] += h2;
    const float n = float(++state->count);
    coMoment += (h2 - state->sums[2] / n) * (h1 - state->sums[1] / n);
    // A single pair would divide by n - 1 = 0, so results start with the second pair.
    if (state->count >= 2) {
      state->lastResult = coMoment / (n - 1.0f);
      call.output[i] = state->lastResult;
    } else {
      // With Option 2, the first pair after a restart shows 0 instead of no data.
      call.output[i] = call.settings->Option == 2 && state->restarted ? 0.0f : kNoData;
    }
  }
  return kOutputValid;
}

int Correlation(const VclCall& call) {
  TPrivateData6* state;
  if (AcquireState(call.state, state) == Acquired::Failed) return kNoStateObject;
  for (uint32_t i = 0; i < call.length1; ++i) {
    HonourRestart(call, *state, [&] {
      state->sum1 = state->sum2 = state->s11 = state->s22 = state->s12 = 0.0;
      state->count = 0;
    });
    if (PairMissing(*state, call.input1[i], call.Second(i))) {
      call.output[i] = kNoData;
      continue;
    }
    // Missing pairs never get here, so they leave the count and sums as they were.
    const double h1 = state->heldInput1, h2 = state->heldInput2;
    state->sum1 += h1;
    state->sum2 += h2;
    const double n = double(++state->count);
    const double d1 = h1 - state->sum1 / n, d2 = h2 - state->sum2 / n;
    state->s11 += d1 * d1;
    state->s22 += d2 * d2;
    state->s12 += d2 * d1;
    const double scale = std::sqrt(state->s22 * state->s11);
    // Tested before the scale, so the first pair, whose deviations are all 0, and a constant input
    // give 0 and not no data. The pairs (1, 2) and (3, 6) reach s11 1, s22 4 and s12 2, which
    // gives 2 / 2 = 1.
    if (state->s12 == 0.0) call.output[i] = 0.0f;
    else if (scale == 0.0) call.output[i] = kNoData;
    else call.output[i] = float(state->s12 / scale);
  }
  return kOutputValid;
}

}  // namespace vcl
