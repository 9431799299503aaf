// Reactions to the protocol generator's stimuli: the response time of each
// answered stimulus (72) and the counts of correct, missed, late and
// misdirected responses (73). Input 1 carries response times (session
// seconds, as a comparator-event channel gives them), input 2 the
// generator's record.
#include "vcl/Algorithms.h"
#include "vcl/GeneratorRecord.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData1.h"
#include "vcl/TPrivateData8.h"

#include <algorithm>

namespace vcl {
namespace {

// Position 50 of a block at 100 samples per second lies half a second after the block's start.
double PositionTime(const VclCall& call, uint32_t i) { return Library().previousTime + double(i) / call.rate; }

float Idle(const TPrivateData1& s) { return s.responded ? kHoldValue : kNoData; }

// 3 and 1 give 75. Two zero counts give 0 instead of a division by zero.
float Percentage(int32_t part, int32_t other) {
  return part + other > 0 ? 100.0f * float(part) / float(part + other) : 0.0f;
}

}  // namespace

// Walks the block position by position and writes the latency, response time minus stimulus time,
// where a response counts. Other positions get the idle marker, so a stimulus yields at most one
// value.
int ResponseTime(const VclCall& call) {
  TPrivateData1* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData1& s = *state;
  const float* record = GeneratorRecordOf(call.input2, call.length2);
  // Returns before the state is changed, so a stopped protocol leaves the earlier answers in
  // place.
  if (!record || RecordInteger(record, kRunState) <= 1) {
    std::fill(call.output, call.output + call.length1, kNoData);
    return kNoNewResult;
  }
  const TVirtChannelSettings& settings = *call.settings;
  if (s.ended) {
    std::fill(call.output, call.output + call.length1, Idle(s));
    return kOutputValid;
  }
  for (uint32_t i = 0; i < call.length1; ++i) {
    const double t = PositionTime(call, i);
    const Stimulus stimulus = SelectStimulus(record, t, true);
    // Written first so that a counting response below can overwrite it; the hold marker therefore
    // starts only after the first latency.
    call.output[i] = Idle(s);
    const float x = call.input1[i];
    // The input carries times, so an unchanged value is the same response still standing and is
    // not judged twice.
    if (IsValid(x) && x != s.previous) {
      const float h = x, b = float(stimulus.time);
      // With TimePeriod 1 and Coefficient1 0.1, a stimulus at 10 accepts responses from 10.1 to
      // 11, and only the first of them. Coefficient2 is the least distance from the previous
      // response.
      const bool counts = b != 0.0f && stimulus.kind == SelectedKind(settings.Order) && b != s.answeredStimulus &&
                          b < h && h <= b + settings.TimePeriod && h >= b + settings.Coefficient1 &&
                          (!s.hasValue || h >= s.previous + settings.Coefficient2);
      if (counts) {
        call.output[i] = h - b;
        s.answeredStimulus = b;
        s.responded = true;
      }
      // Rejected responses move this too, so the Coefficient2 distance runs from the last response
      // of either sort.
      s.previous = h;
      s.hasValue = true;
    }
    // The last stimulus is the one planned after the protocol finished (see
    // the protocol event average).
    if (stimulus.time > 0.0 && t > stimulus.time + settings.TimePeriod &&
        RecordInteger(record, kFinishedWhenPlanned)) {
      s.ended = true;
      // The loop stops here, so the rest of the block must be filled now. Later blocks take the
      // early return on `ended`.
      std::fill(call.output + i + 1, call.output + call.length1, Idle(s));
      break;
    }
  }
  return kOutputValid;
}

// Keeps one current stimulus in the state and judges it once as missed or correct. The counters
// run on across blocks; without a record the loop is skipped and the standing counts are written
// again.
int ReactionProcessing(const VclCall& call) {
  const float* record = GeneratorRecordOf(call.input2, call.length2);
  if (record) {
    const uint32_t type = RecordInteger(record, kProtocolType);
    if (type == 0 || type == 2) return kInvalidSettings;
  }
  TPrivateData8* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData8& s = *state;
  const TVirtChannelSettings& settings = *call.settings;
  const uint32_t selected = SelectedKind(settings.Order);
  for (uint32_t i = 0; record && i < call.length1; ++i) {
    const double t = PositionTime(call, i);
    const double window = settings.TimePeriod;
    // A stimulus whose window passed unanswered is missed when it was of
    // the selected kind.
    if (!s.stimulusJudged && t > s.stimulusTime + window) {
      // This runs before the next stimulus is taken over, while time and kind still belong to the
      // old one.
      if (s.stimulusKind == selected) ++s.missed;
      s.stimulusJudged = true;
    }
    const Stimulus stimulus = SelectStimulus(record, t, true);
    if (stimulus.time > 0.0 && stimulus.time != s.stimulusTime) {
      s.stimulusTime = stimulus.time;
      s.stimulusKind = stimulus.kind;
      // A stimulus first seen after its window counts as judged from the start, so it never
      // becomes a missed one.
      s.stimulusJudged = t > stimulus.time + window;
    }
    const float h = call.input1[i];
    // `primed` lets the very first response through even if it equals the initial held value.
    if (!IsValid(h) || (s.primed && h == s.heldInput1)) continue;
    s.heldInput1 = h;
    s.primed = true;
    // Latency comes from the response's own time, not from the position where it arrives.
    const double latency = double(h) - s.stimulusTime;
    const bool inWindow = s.stimulusTime > 0.0 && latency > 0.0 && latency <= window;
    if (s.stimulusKind == selected) {
      if (inWindow && !s.stimulusJudged && latency >= settings.Coefficient1) {
        ++s.correct;
        s.stimulusJudged = true;
      } else {
        // Takes responses that are too early, too late or a second answer to a stimulus already
        // judged.
        ++s.outsideWindow;
      }
    } else if (inWindow) {
      ++s.unselected;
      s.stimulusJudged = true;
    } else {
      ++s.outsideWindow;
    }
  }
  // Six totals go to the first six positions instead of one value per sample, so the output needs
  // room for six.
  float* out = call.output;
  out[0] = float(s.outsideWindow);
  out[1] = float(s.missed);
  // 8 correct and 2 missed give 80.
  out[2] = Percentage(s.correct, s.missed);
  out[3] = Percentage(s.unselected, s.outsideWindow);
  out[4] = float(s.correct);
  out[5] = float(s.unselected);
  return kOutputValid;
}

}  // namespace vcl
