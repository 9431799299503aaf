// Timers that measure or mark time (the boolean timer, the epoch timer and
// the epoch pacer), and the two readers of an event-average channel's
// result (its processing and its counter). All keep a base state object.
#include "vcl/Algorithms.h"
#include "vcl/LibraryState.h"
#include "vcl/StateAcquisition.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

constexpr int64_t kNoLevel = 200;

// The boolean timer's use of the base members.
struct BooleanTimer {
  TPrivateData& s;
  int64_t& level() { return s.counter; }
  bool& timing() { return s.running; }
  double& start() { return s.time; }
  double& current() { return s.reference; }
  double& accumulated() { return s.total; }

  void EndInterval(bool adding) {
    if (adding) accumulated() += current();
    current() = 0.0;
    start() = 0.0;
    timing() = false;
  }
};

}  // namespace

// 92: how long the boolean input has been true, per interval (Option 0) or
// summed over intervals (Option 1).
int BooleanTimerChannel(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  BooleanTimer timer{*state};
  if (IsFresh(acquired)) timer.level() = kNoLevel;
  const bool adding = call.settings->Option == 1;
  if (call.settings->SettingsChanged && !adding) timer.accumulated() = 0.0;
  const double reference = Library().previousTime;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    const double t = double(i) / call.rate + reference;
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      timer.EndInterval(adding);
      continue;
    }
    if (IsValid(x)) timer.level() = int64_t(x);
    if (timer.level() >= 151) {
      call.output[i] = kNoData;
      continue;
    }
    if (timer.level() <= 50) {
      timer.EndInterval(adding);
    } else {
      state->eventFlag = 1;
      if (!timer.timing()) {
        timer.timing() = true;
        timer.start() = t;
      } else {
        timer.current() = t - timer.start();
      }
    }
    call.output[i] = float(adding ? timer.current() + timer.accumulated() : timer.current());
  }
  return kOutputValid;
}

// 61: a pulse of 100 every TimePeriod seconds; Type 1 fires once, after an
// initial delay of Coefficient1 seconds.
int EpochTimer(const VclCall& call) {
  TPrivateData* state;
  if (AcquireResettable(call.state, state) == Acquired::Failed) return kNoStateObject;
  TPrivateData& s = *state;
  const TVirtChannelSettings& settings = *call.settings;
  const bool singleShot = settings.Type == 1;
  // Times add up in steps of dt; a setting stored as a float must not miss
  // its step by rounding.
  const double dt = 1.0 / call.rate, slack = dt * 1e-3, period = settings.TimePeriod;
  double& elapsed = s.time;
  double& delayElapsed = s.total;
  bool& fired = s.latched;
  for (uint32_t i = 0; i < call.length1; ++i) {
    if ((singleShot && fired) || period <= 0.0) {
      call.output[i] = 0.0f;
    } else if (singleShot && delayElapsed < settings.Coefficient1 - slack) {
      delayElapsed += dt;
      call.output[i] = kNoData;
    } else if (elapsed + dt >= period - slack) {
      call.output[i] = kTrue;
      elapsed = 0.0;
      fired = true;
    } else {
      call.output[i] = 0.0f;
      elapsed += dt;
    }
  }
  return kOutputValid;
}

// 94: 100 once per TimePeriod of session time, else 0; live, the epochs
// keep to the grid of whole periods however late the calls come.
int EpochPacer(const VclCall& call) {
  const double period = call.settings->TimePeriod;
  if (period <= 0.0) return kInvalidSettings;
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  double& epochStart = state->time;
  const LibraryState& library = Library();
  if (IsFresh(acquired)) epochStart = library.previousTime;
  if (library.currentTime - epochStart < period) {
    call.output[0] = 0.0f;
    return kOutputValid;
  }
  call.output[0] = kTrue;
  epochStart = library.processingMode == 0 ? std::trunc(library.currentTime / period) * period : library.currentTime;
  return kOutputValid;
}

// 86: minimum, maximum, mean and the times of the extremes of the newest
// event average within the analysis window.
int EventAverageProcessing(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (!state->resultReady) {
    if (acquired == Acquired::Reinitialised) std::fill(call.output, call.output + 5, 0.0f);
    return kNoNewResult;
  }
  const TVirtChannelSettings& s = *call.settings;
  const double low = s.LowCutoffFrequency, high = s.HighCutoffFrequency, rate = call.rate, dt = 1.0 / rate;
  const auto span = int64_t((high - low) * rate + 1e-3);
  const double from = std::max<double>(s.Coefficient1, low), to = std::min<double>(s.Coefficient2, high);
  if (span < 0 || int64_t(call.length1) < span + 1 || from >= to) return kInvalidSettings;
  // Sample times compared with the window's float limits allow for their
  // rounding.
  const double slack = dt * 1e-3;
  auto first = int64_t((from - low) * rate + 1e-3);
  if (double(first) * dt + low < from - slack) ++first;
  auto last = int64_t((to - low) * rate + 1e-3);
  if (double(last) * dt + low < to - slack && last < span) ++last;
  if (first >= last) return kInvalidSettings;
  const float* average = call.input1 + (int64_t(call.length1) - (span + 1));
  // Of equal extremes the first counts, for the minimum and the maximum
  // alike (minmax_element would give the last maximum).
  const float* lowest = std::min_element(average + first, average + last);
  const float* highest = std::max_element(average + first, average + last);
  double sum = 0.0;
  for (int64_t k = first; k < last; ++k) sum += average[k];
  call.output[0] = *lowest;
  call.output[1] = *highest;
  call.output[2] = float(sum / double(last - first));
  call.output[3] = float(double(lowest - average) * dt + low);
  call.output[4] = float(double(highest - average) * dt + low);
  return kOutputValid;
}

// 100: how many event averages the source channel has produced.
int EventAverageCounter(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (state->resultReady) {
    call.output[0] = float(++state->counter);
  } else if (acquired == Acquired::Reinitialised) {
    call.output[0] = 0.0f;
  }
  return kOutputValid;
}

}  // namespace vcl
