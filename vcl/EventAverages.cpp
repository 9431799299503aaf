// Event averages: epochs of input 1 cut around events (times on input 2, or
// the start of a script step) and averaged; and the event time of a
// comparison turning true; and the protocol generator's trial counts.
#include "vcl/Algorithms.h"
#include "vcl/GeneratorRecord.h"
#include "vcl/LibraryState.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData8.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vcl {
namespace {

struct EpochShape {
  int32_t pre, post;
  int32_t Length() const { return pre + post; }
};

EpochShape ShapeOf(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  const int32_t post = int32_t(s.Coefficient2 * float(call.rate));
  if (call.algorithm == 59) return {0, post};
  return {int32_t(s.Coefficient1 * float(call.rate)), post};
}

bool OutputRuleComplete(const TVirtChannelSettings& s) {
  if (s.Type != 0) return true;
  if (s.Option == 1) return s.AveragingFactor != 0;
  return s.TimePeriod != 0.0f;
}

void Prepare(TPrivateData8& s, const VclCall& call, const EpochShape& shape, bool settingsChanged) {
  const double previousTime = Library().previousTime;
  s.history.clear();
  s.history.reserve(size_t(30 * call.rate));
  s.accumulator.assign(size_t(shape.Length()), 0.0);
  s.historyStart = int64_t(double(call.rate) * previousTime);
  if (settingsChanged || !s.prepared) {
    s.epochs = s.epochsAtOutput = 0;
    s.lastOutputTime = call.settings->Type ? 0.0 : previousTime;
  }
  s.prepared = true;
}

// Appends input 1, the held value for held samples; a missing sample
// empties the history, which then starts after it.
void AppendHistory(TPrivateData8& s, const VclCall& call) {
  const size_t capacity = size_t(30 * call.rate);
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      s.historyStart += int64_t(s.history.size()) + 1;
      s.history.clear();
      continue;
    }
    if (IsValid(x)) s.heldInput1 = x;
    if (s.history.size() == capacity) {
      s.history.erase(s.history.begin(), s.history.begin() + long(capacity / 4));
      s.historyStart += int64_t(capacity / 4);
    }
    s.history.push_back(s.heldInput1);
  }
}

// Adds the epoch that starts `shape.pre` samples before history[index].
void AddEpoch(TPrivateData8& s, size_t first, const EpochShape& shape, bool subtractBaseline) {
  double baseline = 0.0;
  if (subtractBaseline && shape.pre > 0)
    baseline = std::accumulate(s.history.begin() + long(first), s.history.begin() + long(first) + shape.pre, 0.0) /
               shape.pre;
  for (int32_t k = 0; k < shape.Length(); ++k) s.accumulator[size_t(k)] += s.history[first + size_t(k)] - baseline;
  ++s.epochs;
}

// Tries the pending event; answers false while its post-event samples are
// still to come.
bool HandleEvent(TPrivateData8& s, const VclCall& call, const EpochShape& shape) {
  const float b = s.pendingEvent;
  const int64_t index = int64_t(double(b) * call.rate) - s.historyStart;
  if (index >= shape.pre) {
    if (index + shape.post > int64_t(s.history.size())) return false;
    AddEpoch(s, size_t(index - shape.pre), shape, call.settings->Ripple == 1.0f);
    s.history.erase(s.history.begin(), s.history.begin() + long(index));
    s.historyStart += index;
  }
  s.lastEvent = b;
  s.pendingEvent = -1.0f;
  return true;
}

// Writes the average when the output rule says so; answers whether it did.
bool OutputAverage(TPrivateData8& s, const VclCall& call) {
  const TVirtChannelSettings& settings = *call.settings;
  const double now = Library().previousTime;
  const bool cumulative = settings.Type != 0;
  bool due;
  if (cumulative) due = s.epochs > s.epochsAtOutput;
  else if (settings.Option == 1) due = s.epochs >= settings.AveragingFactor;
  else due = s.epochs > 0 && now - s.lastOutputTime >= settings.TimePeriod;
  if (!due) return false;
  call.output[0] = float(now);
  for (size_t k = 0; k < s.accumulator.size(); ++k) call.output[k + 1] = float(s.accumulator[k] / s.epochs);
  if (cumulative) {
    s.epochsAtOutput = s.epochs;
  } else {
    std::fill(s.accumulator.begin(), s.accumulator.end(), 0.0);
    s.epochs = 0;
    s.lastOutputTime = now;
  }
  s.resultReady = 1;
  return true;
}

// The common start of the averages: the epoch's shape and output rule
// checked, the state acquired and, when new or changed, prepared. Answers a
// result code to return at once, or -1 to go on.
int StartAverage(const VclCall& call, EpochShape& shape, TPrivateData8*& state, Acquired& acquired) {
  shape = ShapeOf(call);
  if (shape.Length() < 2 || !OutputRuleComplete(*call.settings)) return kInvalidSettings;
  acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (IsFresh(acquired) || call.settings->SettingsChanged || !state->prepared)
    Prepare(*state, call, shape, call.settings->SettingsChanged);
  return -1;
}

}  // namespace

// 54: epochs around the event times that input 2 delivers.
int SynchronizedEventAverage(const VclCall& call) {
  EpochShape shape;
  TPrivateData8* state;
  Acquired acquired;
  if (const int result = StartAverage(call, shape, state, acquired); result >= 0) return result;
  TPrivateData8& s = *state;
  AppendHistory(s, call);
  for (uint32_t i = 0; i < call.length1 && call.HasSecond(); ++i) {
    if (s.pendingEvent < 0.0f) {
      const float b = call.Second(i);
      if (IsValid(b) && b != s.lastEvent) s.pendingEvent = b;
    }
    if (s.pendingEvent >= 0.0f && !HandleEvent(s, call, shape)) break;
  }
  return OutputAverage(s, call) ? kOutputValid : kNoNewResult;
}

// 71: epochs around the stimuli of the selected kind that a protocol
// generator (input 2) shows; its work ends with the protocol.
int ProtocolEventAverage(const VclCall& call) {
  EpochShape shape;
  TPrivateData8* state;
  Acquired acquired;
  if (const int result = StartAverage(call, shape, state, acquired); result >= 0) return result;
  TPrivateData8& s = *state;
  AppendHistory(s, call);
  const float* record = GeneratorRecordOf(call.input2, call.length2);
  if (record && !s.ended && s.pendingEvent < 0.0f) {
    const bool running = RecordInteger(record, kRunState) >= 2 || Library().processingMode >= 2;
    const Stimulus stimulus = SelectStimulus(record, Library().currentTime, false);
    if (running && stimulus.kind == SelectedKind(call.settings->Order) && stimulus.time > 0.0 &&
        float(stimulus.time) != s.lastEvent)
      s.pendingEvent = float(stimulus.time);
  }
  // The generator raises its finished flag as it shows the stimulus that
  // completes the count, while more are still on their way; the flag it
  // planned the shown stimulus with marks the last of them.
  if (s.pendingEvent >= 0.0f && HandleEvent(s, call, shape) && record && RecordInteger(record, kFinishedWhenPlanned))
    s.ended = true;
  return OutputAverage(s, call) ? kOutputValid : kNoNewResult;
}

// 59: the first samples after each start of a script step.
int StepStartAverage(const VclCall& call) {
  EpochShape shape;
  TPrivateData8* state;
  Acquired acquired;
  if (const int result = StartAverage(call, shape, state, acquired); result >= 0) return result;
  TPrivateData8& s = *state;
  if (IsFresh(acquired) || s.resetAll) {
    s.history.clear();
    s.collecting = true;
  }
  for (uint32_t i = 0; i < call.length1 && s.collecting; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      s.collecting = false;  // the epoch is lost; the next step starts another
      s.history.clear();
      return kNoNewResult;
    }
    if (IsValid(x)) s.heldInput1 = x;
    s.history.push_back(s.heldInput1);
    if (int32_t(s.history.size()) == shape.post) {
      AddEpoch(s, 0, shape, false);
      s.collecting = false;
    }
  }
  return OutputAverage(s, call) ? kOutputValid : kNoNewResult;
}

// 56: the session time at which the comparison of the two inputs last
// turned true.
int ComparatorEvent(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData& s = *state;
  if (IsFresh(acquired)) s.latched = true;  // the first event needs a change to true
  const uint8_t option = call.settings->Option;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float a = call.input1[i], b = call.Second(i);
    if (IsMissing(a) || IsMissing(b)) continue;
    if (IsValid(a)) s.heldInput1 = a;
    if (IsValid(b)) s.heldInput2 = b;
    const bool holds = option == 0   ? s.heldInput1 > s.heldInput2
                       : option == 1 ? s.heldInput1 < s.heldInput2
                                     : s.heldInput1 == s.heldInput2;
    if (holds && !s.latched) s.time = double(i) / call.rate + Library().previousTime;
    s.latched = holds;
    call.output[i] = float(s.time);
  }
  return kOutputValid;
}

// 85: the A and B stimuli the protocol generator has shown, and their sum.
int TrialCounter(const VclCall& call) {
  if (!call.input1 || call.length1 < kGeneratorFields) return kNoNewResult;
  const uint32_t a = RecordInteger(call.input1, kStimuliA), b = RecordInteger(call.input1, kStimuliB);
  call.output[0] = float(a);
  call.output[1] = float(b);
  call.output[2] = float(uint64_t(a) + b);
  return kOutputValid;
}

}  // namespace vcl
