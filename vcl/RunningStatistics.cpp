// Running statistics of input 1 since the last reset, written out sample by
// sample, with input 2 as an optional gate that can trigger an output and
// (Option 2) end a segment.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData1.h"
#include "vcl/TPrivateData18.h"
#include "vcl/TPrivateData4.h"

#include <cmath>
#include <optional>
#include <type_traits>

namespace vcl {
namespace {

// OutOfRange makes RunGated give up the block with kInvalidSettings.
enum class Added { Yes, OutOfRange };

// One statistic over its state class: Add a valid value, Value when it
// exists, Restart to nothing.
struct Extreme {
  using State = TPrivateData1;
  // Algorithm 24 sets this, 23 does not.
  bool maximum;
  Added Add(State& s, float x) const {
    // Without a value yet, the first one is taken whatever `current` still holds, which is why
    // Restart need only clear the flag.
    if (!s.hasValue || (maximum ? x > s.current : x < s.current)) s.current = x;
    s.hasValue = true;
    return Added::Yes;
  }
  std::optional<float> Value(const State& s) const { return s.hasValue ? std::optional(s.current) : std::nullopt; }
  void Restart(State& s) const { s.hasValue = false; }
};

// Keeps count, sum and one sum of squares, from which Value derives the mean (25), the deviation
// (26), the mean squared deviation (27) or, for other numbers, deviation over mean.
struct Moments {
  using State = TPrivateData4;
  uint32_t algorithm;

  Added Add(State& s, float x) const {
    ++s.count;
    s.sum += x;
    // `squares` has two meanings: for 27 it sums squared distances from the mean so far, otherwise
    // the plain squares that Deviation needs. Deviation must not be used with 27.
    if (algorithm == 27) {
      const double deviation = double(x) - double(float(s.sum / s.count));
      s.squares += deviation * deviation;
    } else {
      s.squares += double(x) * x;
    }
    return Added::Yes;
  }

  // Sample deviation from the running sums: 1 and 3 give (10 - 16 / 2) / 1 = 2, whose root is
  // about 1.41. Fewer than two values give nothing, as the divisor would be zero.
  static std::optional<double> Deviation(const State& s) {
    if (s.count < 2) return std::nullopt;
    const double variance = (s.squares - s.sum * s.sum / s.count) / (s.count - 1);
    // Rounding can push the variance of nearly equal values just below zero, where the root would
    // be NaN.
    if (variance < 0) return std::nullopt;
    return std::sqrt(variance);
  }

  std::optional<float> Value(const State& s) const {
    if (s.count < 1) return std::nullopt;
    const float mean = float(s.sum / s.count);
    switch (algorithm) {
      case 25: return mean;
      case 27: return float(s.squares / s.count);
      case 26:
        if (const auto deviation = Deviation(s)) return float(*deviation);
        return std::nullopt;
      default:
        if (const auto deviation = Deviation(s); deviation && mean != 0.0f) return float(*deviation / mean);
        return std::nullopt;
    }
  }

  // Clearing gateSeen makes the mean wait for the gate again. eventFlag stays set, so the output
  // holds the last value meanwhile.
  void Restart(State& s) const {
    s.sum = s.squares = 0.0;
    s.count = 0;
    s.gateSeen = false;
  }
};

struct Mode {
  using State = TPrivateData18;
  float width;

  Added Add(State& s, float x) const {
    const float h = std::trunc(x / width);
    // Checked before the conversion to int and the table access, so the bin index stays below
    // kBins.
    if (std::fabs(h) >= float(State::kBins)) return Added::OutOfRange;
    // At h == 0 the sign of x decides the table, since a truncated small negative value compares
    // equal to zero.
    const bool nonNegative = h > 0 || (h == 0 && x >= 0);
    const int bin = int(std::fabs(h));
    int32_t& counter = nonNegative ? s.positive[size_t(bin)] : s.negative[size_t(bin)];
    ++counter;
    s.hasValue = true;
    // The counters only ever grow by one, and the best count is the largest
    // of them, so only the bin just raised can take the lead; ties keep the
    // earlier mode.
    if (counter > s.bestCount) {
      s.bestCount = counter;
      // The mode is the middle of its bin: width 2 and x = -3 give negative bin 1, so -(1 + 0.5) *
      // 2 = -3.
      s.mode = (nonNegative ? 1.0f : -1.0f) * (float(bin) + 0.5f) * width;
    }
    return Added::Yes;
  }
  std::optional<float> Value(const State& s) const { return s.hasValue ? std::optional(s.mode) : std::nullopt; }
  void Restart(State& s) const { s.Clear(); }
};

// NN intervals: an input-1 value is a new interval only when the host
// copied a new beat index into lastEventSample.
struct Intervals {
  using State = TPrivateData1;
  const TVirtChannelSettings& settings;

  Added Add(State& s, float x) const {
    // An already seen beat index is no error, so it answers Yes and the position is treated as
    // usual.
    if (s.lastEventSample == s.lastEventSeen) return Added::Yes;
    s.lastEventSeen = s.lastEventSample;
    // The first interval has no predecessor to differ from; it only supplies `previous` for the
    // next.
    if (s.intervalCount == 0) {
      s.qualifyingCount = 0;
    } else if (Qualifies(s.previous - x)) {
      ++s.qualifyingCount;
    }
    ++s.intervalCount;
    s.previous = x;
    return Added::Yes;
  }
  // The difference is previous minus new, so a positive one means a shorter interval. With
  // TimePeriod 0.05 the threshold is 50: 850 followed by 790 gives 60 and qualifies for factors 0
  // and 2, not 1.
  bool Qualifies(float difference) const {
    const float threshold = settings.TimePeriod * 1000.0f;
    switch (settings.AveragingFactor) {
      case 0: return difference > threshold;
      case 1: return difference < -threshold;
      case 2: return std::fabs(difference) > threshold;
      default: return false;
    }
  }
  std::optional<float> Value(const State& s) const {
    if (s.intervalCount == 0) return std::nullopt;
    if (settings.Type == 0) return float(s.qualifyingCount);
    // The share is of all intervals, the first included: 3 qualifying among 10 give 0.3.
    return float(s.qualifyingCount) / float(s.intervalCount);
  }
  // lastEventSeen is kept, so the beat that closed a segment is not counted again in the next one.
  void Restart(State& s) const {
    s.intervalCount = 0;
    s.qualifyingCount = 0;
  }
};

bool GateOpen(float gate) { return gate > 50.0f && gate < kValidThreshold; }

// The common loop of the statistics here: add the sample, decide whether this position outputs,
// write value or marker, then perhaps restart. The order matters, as the value written includes
// the current sample.
template <class Statistic>
int RunGated(const VclCall& call, typename Statistic::State& state, const Statistic& statistic) {
  const uint8_t option = call.settings->Option;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    // Without a second input the gate stays closed.
    const float gate = call.HasSecond() ? call.Second(i) : 0.0f;
    const bool open = GateOpen(gate);
    // Noted before the missing-sample check, so a gate that opens during a gap still counts. Only
    // the Moments statistics use this flag.
    if constexpr (std::is_same_v<Statistic, Moments>) state.gateSeen = state.gateSeen || open;
    if (IsMissing(x) || IsMissing(gate)) {
      call.output[i] = kNoData;
      continue;
    }
    if (IsValid(x) && statistic.Add(state, x) == Added::OutOfRange) return kInvalidSettings;
    // Option 0 outputs at each valid sample; an open gate outputs under any option, even at a held
    // sample.
    bool output = (IsValid(x) && option == 0) || open;
    // Once the gate has opened, the mean is output at each position that is not missing.
    if constexpr (std::is_same_v<Statistic, Moments>) output = output || (statistic.algorithm == 25 && state.gateSeen);
    const std::optional<float> value = output ? statistic.Value(state) : std::nullopt;
    if (value) {
      call.output[i] = *value;
      state.eventFlag = 1;
    } else {
      call.output[i] = state.eventFlag ? kHoldValue : kNoData;
    }
    // Comes after the output, so the closing position still shows the finished segment. An open
    // gate restarts at each position it covers, not only at its edge.
    if (option == 2 && open) statistic.Restart(state);
  }
  return kOutputValid;
}

template <class Statistic>
int Run(const VclCall& call, const Statistic& statistic) {
  typename Statistic::State* state;
  if (AcquireResettable(call.state, state) == Acquired::Failed) return kNoStateObject;
  return RunGated(call, *state, statistic);
}

}  // namespace

int RunningStatistic(const VclCall& call) {
  if (call.algorithm == 23 || call.algorithm == 24) return Run(call, Extreme{call.algorithm == 24});
  return Run(call, Moments{call.algorithm});
}

int ModeStatistic(const VclCall& call) {
  TPrivateData18* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  // Counts gathered under another bin width cannot be combined with new ones, so changed settings
  // empty the tables.
  if (acquired == Acquired::Continued && call.settings->SettingsChanged) state->Init();
  const float width = call.settings->Coefficient1;
  // The width divides each sample in Mode, so zero is refused before the loop.
  if (width == 0.0f) return kInvalidSettings;
  return RunGated(call, *state, Mode{width});
}

int NnIntervals(const VclCall& call) {
  TPrivateData1* state;
  if (AcquireResettable(call.state, state) == Acquired::Failed) return kNoStateObject;
  const int result = RunGated(call, *state, Intervals{*call.settings});
  if (result != kOutputValid) return result;
  // eventFlag is set with the first value written, so until then the block reports no new result.
  return state->eventFlag ? kOutputValid : kNoNewResult;
}

}  // namespace vcl
