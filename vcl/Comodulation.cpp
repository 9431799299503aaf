// Comodulation: the band amplitude of two spectrum channels followed over the
// newest 32 spectra, and the two histories cross-correlated at 63 lags (51),
// or the lag of the largest correlation (52).
#include "vcl/Algorithms.h"
#include "vcl/BandBins.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData6.h"

#include "signal/Analysis.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

// Reduces each pair of spectra to two band means, appends them to two histories in the state
// object and correlates the histories once they are full. The first 31 usable calls only collect
// and write zeros; from the 32nd on, each usable call gives a result and then drops the oldest
// entry. Calls with missing data or unusable settings leave the histories as they were.
constexpr int kHistory = TPrivateData6::kHistory;
constexpr int kLags = 2 * kHistory - 1;

double BandMean(const float* spectrum, int32_t s, int32_t e) {
  double sum = 0.0;
  for (int32_t k = s; k <= e; ++k) sum += spectrum[k];
  return sum / double(e - s + 1);
}

void Write(const VclCall& call, float value) {
  const int count = call.algorithm == 51 ? kLags : 1;
  std::fill(call.output, call.output + count, value);
}

double SumOfSquares(const std::array<double, kHistory>& h) {
  double sum = 0.0;
  for (double v : h) sum += v * v;
  return sum;
}

// correlation[31 + l] = sum over n of history1[n] x history2[n - l].
void CrossCorrelate(TPrivateData6& s) {
  // Convolving with the reversed second history turns the convolution sum into a correlation, with
  // lag 0 at index 31.
  std::reverse_copy(s.history2.begin(), s.history2.end(), s.reversed.begin());
  Convolve(s.history1.data(), kHistory, s.reversed.data(), kHistory, s.correlation.data());
}

}  // namespace

int Comodulation(const VclCall& call) {
  if (call.length1 != call.length2) return kNoNewResult;
  if (call.length1 == 0) return kOutputValid;
  TPrivateData6* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (IsFresh(acquired)) state->outputSize = kLags;
  if (IsMissing(call.input1[0]) || IsMissing(call.input2[0])) {
    Write(call, kNoData);
    return kOutputValid;
  }
  const float period = call.settings->TimePeriod;
  if (period <= 0.0f) return kInvalidSettings;
  // Distance between neighbouring bins: a TimePeriod of 4 gives 0.25.
  const float width = 1.0f / period;
  const int32_t s = StartBin(call.settings->LowCutoffFrequency, width);
  const int32_t e = EndBin(call.settings->HighCutoffFrequency, width, call.length1);
  // A band outside the spectrum, or reversed, has no mean.
  if (s >= int32_t(call.length1) || e < s) return kInvalidSettings;
  state->history1[size_t(state->historyCount)] = BandMean(call.input1, s, e);
  state->history2[size_t(state->historyCount)] = BandMean(call.input2, s, e);
  if (++state->historyCount < kHistory) {
    state->eventFlag = 0;
    Write(call, 0.0f);
    return kOutputValid;
  }
  CrossCorrelate(*state);
  // Dividing by this keeps each correlation within -1 and 1. Algorithm 52 does not need it,
  // because scaling leaves the position of the maximum unchanged.
  const double norm = std::sqrt(SumOfSquares(state->history1) * SumOfSquares(state->history2));
  state->eventFlag = 1;
  if (call.algorithm == 51) {
    for (int i = 0; i < kLags; ++i) call.output[i] = norm == 0.0 ? 0.0f : float(state->correlation[size_t(i)] / norm);
  } else {
    const auto largest = std::max_element(state->correlation.begin(), state->correlation.end());
    // A peak at entry 10 of history2 and entry 14 of history1 puts the maximum at index 35, so lag
    // 4 is output as 0.5. Positive means that channel 1 follows channel 2.
    call.output[0] = float(largest - state->correlation.begin() - (kHistory - 1)) * 0.125f;
  }
  std::copy(state->history1.begin() + 1, state->history1.end(), state->history1.begin());
  std::copy(state->history2.begin() + 1, state->history2.end(), state->history2.begin());
  // The next spectrum lands in the freed last entry and completes the history again at once.
  state->historyCount = kHistory - 1;
  return kOutputValid;
}

}  // namespace vcl
