// Slow cortical potentials within the trials of a protocol generator: the
// shift of the EEG against the second before each trial (97), and whether a
// trial's shift went the required way (98). A trial runs from the first to
// the second stimulus of a pair, read from the generator's record on input
// 2; its polarity is the kind of its stimulus.
#include "vcl/Algorithms.h"
#include "vcl/GeneratorRecord.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData6.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vcl {
namespace {

// The trial tracking that both algorithms share. Walk opens and closes trials and feeds Follow,
// which updates the shift; the callback then turns the state into an output for each position.
struct ScpRun {
  TPrivateData6& s;
  const VclCall& call;
  const TVirtChannelSettings& settings;
  const float* record;

  // Option 0 takes trials of each kind but 1, other options only kind 1. The same option sets the
  // direction in Beyond and Passed.
  bool Selected(uint32_t kind) const { return settings.Option == 0 ? kind != 1 : kind == 1; }
  float Idle() const { return s.primed ? kHoldValue : kNoData; }
  bool KeepsExtreme() const { return settings.Type == 1 && settings.Order != 0; }
  bool Beyond(double mean) const { return settings.Option == 0 ? mean > s.shift : mean < s.shift; }
  bool Passed() const {
    // The setting serves as an amplitude here: 5 asks for a shift above 5, or below -5 for the
    // other direction.
    return settings.Option == 0 ? s.shift > settings.LowCutoffFrequency : s.shift < -settings.LowCutoffFrequency;
  }

  // Keeps the newest `rate` samples, one second, by dropping the oldest when full.
  void Remember(float held) {
    if (s.second.size() == call.rate) s.second.erase(s.second.begin());
    s.second.push_back(held);
  }

  void BeginTrial(double first, double end) {
    // Must be computed before `second` is cleared below. Other averaging factors measure the shift
    // from zero.
    s.baseline = settings.AveragingFactor == 1
                     ? std::accumulate(s.second.begin(), s.second.end(), 0.0) / double(call.rate)
                     : 0.0;
    s.second.clear();
    s.inTrial = true;
    s.artifact = s.hasShift = false;
    s.shift = 0.0;
    s.trialSum = s.averageSum = 0.0;
    s.trialCount = 0;
    s.average.clear();
    s.trialStart = first;
    s.trialEnd = end;
    // Read once at the start, so a change in the record cannot alter a trial already running.
    s.selectedTrial = Selected(RecordInteger(record, kCurrentKind));
    // -1 stands for a trial that neither passed nor had an artifact; ScpResult shows it if nothing
    // replaces it.
    s.trialResult = -1.0f;
  }

  void Follow(float x, double t) {
    if (IsMissing(x)) {
      // One missing sample marks the whole trial; only the next BeginTrial clears it.
      s.artifact = true;
      return;
    }
    const double v = double(s.heldInput1) - s.baseline;
    if (settings.Type > 1) {
      // The first half second after the stimulus is left out of the trial's mean.
      if (t < s.trialStart + 0.5) return;
      s.trialSum += v;
      ++s.trialCount;
      s.shift = s.trialSum / double(s.trialCount);
      s.hasShift = true;
      return;
    }
    // A moving average over TimePeriod seconds: 0.5 at 256 samples per second gives 128 samples,
    // and never fewer than one.
    const size_t width = size_t(std::max(1, int32_t(float(call.rate) * settings.TimePeriod)));
    s.average.push_back(v);
    s.averageSum += v;
    if (s.average.size() > width) {
      // The sum is kept up to date, so the oldest value must leave it before it is erased.
      s.averageSum -= s.average.front();
      s.average.erase(s.average.begin());
    }
    // There is no shift until the window has filled once.
    if (s.average.size() < width) return;
    const double mean = s.averageSum / double(width);
    // When the extreme is kept, the first mean is taken unconditionally, because the initial 0 is
    // no measurement and could otherwise win.
    if (!KeepsExtreme() || !s.hasShift || Beyond(mean)) s.shift = mean;
    s.hasShift = true;
  }

  // Walks the positions; `position` writes each one's output.
  template <class Position>
  void Walk(Position position) {
    const bool running = RecordInteger(record, kRunState) > 1;
    const double first = record[kFirstStimulusTime], end = record[kSecondStimulusTime];
    // With a baseline the trial opens half a second before its first stimulus, so the baseline
    // second ends there too.
    const double early = settings.AveragingFactor == 1 ? 0.5 : 0.0;
    for (uint32_t i = 0; i < call.length1; ++i) {
      const double t = Library().previousTime + double(i) / call.rate;
      const float x = call.input1[i];
      if (IsValid(x)) s.heldInput1 = x;
      // handledTrial stops the same pair from opening a second trial. Both sides are compared as
      // float, since the stored time was narrowed.
      if (!s.inTrial && running && first > 0.0 && float(first) != s.handledTrial && t >= first - early &&
          t <= end) {
        s.handledTrial = float(first);
        BeginTrial(first, end);
      }
      if (s.inTrial && t > s.trialEnd) {
        s.inTrial = false;
        // The position that closes a trial is reported once with `ended` set; its sample goes
        // neither into the shift nor into the next baseline.
        position(i, true);
        continue;
      }
      if (s.inTrial) {
        // Unselected trials are still tracked, which keeps their samples out of the baseline
        // second.
        if (s.selectedTrial) Follow(x, t);
      } else if (!IsMissing(x)) {
        Remember(s.heldInput1);
      }
      position(i, false);
    }
  }
};

bool ValidSettings(const VclCall& call, const float* record) {
  const TVirtChannelSettings& s = *call.settings;
  if (!record || RecordInteger(record, kProtocolType) <= 2) return false;
  // A zero TimePeriod is accepted only for a Type above 1 with a nonzero Order.
  return (s.Type > 1 && s.Order != 0) || s.TimePeriod != 0.0f;
}

// The common start of 97 and 98: the record and the settings checked and
// the state acquired. Answers a result to return at once, or -1 to go on.
int StartTrials(const VclCall& call, TPrivateData6*& state, const float*& record) {
  record = GeneratorRecordOf(call.input2, call.length2);
  if (!ValidSettings(call, record)) return kInvalidSettings;
  // Callers test for a result of 0 or more, so -1 must stay distinct from the result codes.
  return AcquireState(call.state, state) == Acquired::Failed ? kNoStateObject : -1;
}

}  // namespace

int SlowCorticalPotential(const VclCall& call) {
  TPrivateData6* state;
  const float* record;
  if (const int result = StartTrials(call, state, record); result >= 0) return result;
  TPrivateData6& s = *state;
  ScpRun run{s, call, *call.settings, record};
  // Order 1 gives one value per trial, at its end, held until the next; otherwise the shift is
  // followed during the trial and 0 is written between trials.
  const bool atEnd = call.settings->Order == 1;
  run.Walk([&](uint32_t i, bool ended) {
    float& out = call.output[i];
    if (s.inTrial || ended) {
      if (!s.selectedTrial) {
        out = run.Idle();
      } else if (ended && atEnd) {
        out = s.artifact ? kNoData : float(s.shift);
        // Set after an artifact too, so later positions hold instead of reporting no data.
        s.primed = true;
      } else if (atEnd) {
        out = run.Idle();
      } else {
        out = s.artifact ? kNoData : float(s.shift);
      }
      return;
    }
    out = atEnd ? run.Idle() : 0.0f;
  });
  return atEnd && !s.primed ? kNoNewResult : kOutputValid;
}

int ScpResult(const VclCall& call) {
  TPrivateData6* state;
  const float* record;
  if (const int result = StartTrials(call, state, record); result >= 0) return result;
  TPrivateData6& s = *state;
  ScpRun run{s, call, *call.settings, record};
  const int32_t poll = Library().pollRate;
  // Positions in one poll interval: 256 samples per second and 32 polls give 8. A poll rate of
  // zero, or one above the sample rate, gives 1.
  const int32_t shown = std::max<int32_t>(1, poll > 0 ? int32_t(call.rate) / poll : 1);
  run.Walk([&](uint32_t i, bool ended) {
    float& out = call.output[i];
    if (s.selectedTrial && (s.inTrial || ended)) {
      // An artifact outranks a pass, even one already noted. Type 1 can pass during the trial and
      // keeps that result; other types are judged only at the end.
      if (s.artifact) s.trialResult = 0.0f;
      else if (run.Passed() && s.hasShift && (ended || call.settings->Type == 1)) s.trialResult = 1.0f;
      if (ended) s.resultPositions = shown;
    }
    out = 0.0f;
    // The countdown lives in the state, so a result begun near the end of a block continues in the
    // next. The closing position is the first to show it.
    if (s.resultPositions > 0) {
      out = s.trialResult;
      --s.resultPositions;
    }
  });
  return kOutputValid;
}

}  // namespace vcl
