// The protocol generator (64): whenever the condition between its inputs
// turns true it shows the next stimulus of a planned sequence of kinds A and
// B, single or in pairs, with fixed or random intervals, and writes the
// state of the protocol as a 15-value record. Live, each stimulus also goes
// to the host's audio-video synchronisation list with the picture on screen.
#include "vcl/Algorithms.h"
#include "vcl/GeneratorRecord.h"
#include "vcl/HostLists.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData10.h"

#include "mfc/CList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

namespace vcl {
namespace {

bool Pairs(uint32_t type) { return type >= 2; }
bool OnlyA(uint32_t type) { return type == 0 || type == 2; }

void PutInteger(float* record, GeneratorField field, uint32_t value) { std::memcpy(&record[field], &value, 4); }

// The seed of a new or re-initialised object: live, from the clock, kept in
// the channel's slot; on stored data, from InputMin (0 takes the one this
// channel used earlier). False for a negative InputMin.
bool SeedGenerators(TPrivateData10& s, const TVirtChannelSettings& settings) {
  LibraryState& library = Library();
  const int32_t channel = library.currentChannel;
  uint32_t seed;
  if (library.processingMode == 0) {
    seed = uint32_t(std::time(nullptr)) & 0xFFFFFu;
    if (LibraryState::IsCachedChannel(channel))
      library.generatorSeeds[size_t(channel - LibraryState::kFirstChannel)] = seed;
  } else if (settings.InputMin < 0.0f) {
    return false;
  } else if (settings.InputMin > 0.0f) {
    seed = uint32_t(settings.InputMin);
  } else {
    seed = LibraryState::IsCachedChannel(channel)
               ? library.generatorSeeds[size_t(channel - LibraryState::kFirstChannel)]
               : 0;
  }
  for (MersenneTwister& random : s.random) random.Seed(seed);
  return true;
}

struct GeneratorRun {
  TPrivateData10& s;
  const VclCall& call;
  const TVirtChannelSettings& settings;
  LibraryState& library;

  void WriteRecord(bool presented) {
    float* r = call.output;
    if (presented) PutInteger(r, kStimulusNumber, s.stimulusNumber);
    PutInteger(r, kFinished, s.finished);
    PutInteger(r, kNextKind, s.nextKind);
    r[kNextIti] = presented ? s.nextIti : s.lastIti;
    r[kNextIsi] = presented ? s.nextIsi : s.lastIsi;
    PutInteger(r, kProtocolType, s.protocolType);
    PutInteger(r, kRunState, presented ? (s.hasStarted ? 2 : 1) : 0);
    PutInteger(r, kCurrentKind, s.currentKind);
    r[kPreviousCycleStart] = float(s.previousCycleStart);
    r[kCycleEnd] = float(s.cycleEnd);
    r[kFirstStimulusTime] = float(s.firstStimulusTime);
    r[kSecondStimulusTime] = float(s.secondStimulusTime);
    PutInteger(r, kFinishedWhenPlanned, s.finishedWhenPlanned);
    PutInteger(r, kStimuliA, s.shownA);
    PutInteger(r, kStimuliB, s.shownB);
  }

  // Once the finished protocol's last cycle has run out.
  bool LastCycleOver() {
    if (!s.finished || !s.hasStarted) return false;
    if (!s.lastCycle) {
      double end = s.nextPlannedTime;
      if (settings.AveragingFactor != 1) end += double(s.nextIsi) + double(s.nextIti);
      const double rate = double(library.pollRate);
      s.lastCycleTime = rate > 0.0 ? std::trunc(rate * end) / rate : end;
      s.lastCycle = true;
    }
    return library.previousTime >= s.lastCycleTime;
  }

  void ScanCondition() {
    const int32_t rate = int32_t(call.rate);
    for (uint32_t i = 0; i < call.length1; ++i) {
      const float a = call.input1[i], b = call.Second(i);
      if (IsMissing(a) || IsMissing(b)) continue;
      if (IsValid(a)) s.heldInput1 = a;
      if (IsValid(b)) s.heldInput2 = b;
      if (IsMissing(s.heldInput1) || IsMissing(s.heldInput2)) continue;
      const bool met = settings.Option == 0 ? s.heldInput1 > s.heldInput2 : s.heldInput1 < s.heldInput2;
      if (met) {
        s.notMetCount = 0;
        if (s.armed || s.triggered) continue;
        ++s.metCount;
        if (s.skip) {
          if (s.metCount > rate / 2) s.skip = false;
          continue;
        }
        s.armed = s.triggered = true;
        s.repeatLogged = false;
        s.triggerTime = double(i) / rate + library.previousTime;
      } else if (!s.triggered) {
        ++s.notMetCount;
        s.metCount = 0;
        if (s.notMetCount <= rate / 4) continue;
        s.armed = false;
        if (s.skip) {
          s.skip = false;
        } else if (s.cycleEnd > 0.0 && s.hasStarted && !s.repeatLogged &&
                   double(s.notMetCount) / rate > 1.5 * s.lastIti + s.lastIsi) {
          // The stimulus went unanswered for long: it is shown again.
          ++s.stimulusNumber;
          s.repeatLogged = true;
        }
      }
    }
  }

  // Answers the result to return when the stimuli are not presented now
  // (initial delay, a window that is not full screen, a swallowed trigger),
  // or -1 to go on.
  int NotPresented() {
    const bool fullScreen = library.stimulusFullScreen != 0;
    if (s.secondResetRequest && fullScreen && !s.skip) return -1;
    if (library.currentTime > 0.5 * double(library.generatorInitialDelay)) s.secondResetRequest = 1;
    else if (library.processingMode >= 2) return kOutputValid;
    if (library.processingMode >= 2) return -1;
    if (s.nextPlannedTime > 0.0 && s.nextPlannedTime < library.currentTime)
      s.nextPlannedTime = s.cycleEnd = library.currentTime;
    if (!fullScreen) s.skip = true;
    WriteRecord(false);
    return kOutputValid;
  }

  void Postpone() {
    const double now = library.currentTime;
    if (!s.armed && !s.triggered && s.nextPlannedTime > 0.0 && s.nextPlannedTime < now) s.nextPlannedTime = now;
    if (s.armed && s.triggered && !s.cycleInProgress && s.nextPlannedTime > 0.0 &&
        s.triggerTime < s.nextPlannedTime)
      s.cycleEnd = s.triggerTime;
  }

  uint32_t ChooseKind() {
    const int32_t a = settings.Order, b = settings.NumberOfFilterCoefficients;
    if (settings.Ripple > 0.5f) {
      const int64_t limit = a + b > 0 ? int64_t(32767) * a / (a + b) : 0;
      return int64_t(s.random[1].Integer(32767)) < limit ? 0 : 1;
    }
    if (settings.Ripple < 0.5f) return s.blockA < a ? 0 : 1;
    return 1;
  }

  void Plan() {
    s.currentKind = s.nextKind;
    s.finishedWhenPlanned = s.finished;
    s.lastIsi = s.nextIsi;
    s.lastIti = s.nextIti;
    s.nextPlannedTime = s.triggerTime + s.nextIsi + s.nextIti;
    if (OnlyA(s.protocolType)) {
      if (s.generated) ++s.cyclesCompleted;
      else if (settings.AveragingFactor == 1) s.finished = true;
      s.nextKind = 0;
      s.nextIsi = s.protocolType == 0 ? 0.0f : settings.Coefficient1;
    } else {
      s.nextKind = ChooseKind();
      ++(s.nextKind == 0 ? s.blockA : s.blockB);
      s.nextIsi = s.protocolType == 1 ? 0.0f : s.nextKind == 0 ? settings.Coefficient1 : settings.Coefficient2;
      const int32_t a = settings.Order, b = settings.NumberOfFilterCoefficients;
      if (s.blockA >= a && s.blockB >= b) {
        s.blockA -= a;
        s.blockB -= b;
        ++s.cyclesCompleted;
      }
    }
    if (settings.Damping >= 0.5f) {
      const double low = settings.LowCutoffFrequency, high = settings.HighCutoffFrequency;
      s.nextIti = float(std::trunc((low + (high - low) * s.random[0].Real()) * 8.0) / 8.0);
    } else {
      s.nextIti = settings.TimePeriod;
    }
    ++s.stimulusNumber;
    s.generated = true;
  }

  std::u16string Label(bool second) const {
    std::u16string label(1, s.currentKind == 0 || OnlyA(s.protocolType) ? u'A' : u'B');
    if (Pairs(s.protocolType)) label += second ? u'2' : u'1';
    return label;
  }

  void Deliver() {
    bool second = false;
    if (!s.cycleInProgress) {
      const int32_t cycles = settings.AveragingFactor - (OnlyA(s.protocolType) ? 1 : 0);
      if (settings.AveragingFactor > 0 && s.cyclesCompleted >= cycles) s.finished = true;
      s.firstShown = true;
      s.firstStimulusTime = s.triggerTime;
      ++(OnlyA(s.protocolType) || s.currentKind == 0 ? s.shownA : s.shownB);
      if (s.firstCycle) s.cycleEnd = s.triggerTime;
      s.firstCycle = false;
    } else if (!s.firstShown && !s.secondShown) {
      s.secondShown = second = true;
      s.secondStimulusTime = s.triggerTime;
    }
    if (library.processingMode == 0 && library.avSyncList) AppendSyncEntry(Label(second));
    s.cycleInProgress = s.hasStarted = true;
  }

  void AppendSyncEntry(const std::u16string& label) {
    auto* entry = new TAVSync{};
    entry->channel = library.currentChannel;
    entry->time = s.triggerTime;
    label.copy(entry->label, 63);
    const std::u16string picture = s.picture.Read();
    picture.copy(entry->picture, 255);
    AppendToHostList(*library.avSyncList, entry);
  }

  void CloseCycles() {
    const double now = library.currentTime;
    if (now > 0.0 && s.cycleEnd > 0.0 && now >= s.cycleEnd) {
      s.previousCycleStart = s.firstStimulusTime;
      s.cycleEnd = s.nextPlannedTime;
    }
    if (s.armed || !s.generated) return;
    s.firstShown = false;
    if (!Pairs(s.protocolType) || s.secondShown) s.secondShown = s.cycleInProgress = false;
  }
};

}  // namespace

int ProtocolGenerator(const VclCall& call) {
  TPrivateData10* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData10& s = *state;
  const TVirtChannelSettings& settings = *call.settings;
  LibraryState& library = Library();
  if (IsFresh(acquired) && !SeedGenerators(s, settings)) return kInvalidSettings;
  if (library.processingMode != 0) library.stimulusFullScreen = 1;
  if (IsFresh(acquired) || s.resetAll) {
    s.armed = true;
    s.heldInput1 = s.heldInput2 = kNoData;
    s.protocolType = settings.Type;
  }
  PutInteger(call.output, kProtocolType, s.protocolType);
  if (s.armed) s.triggered = false;

  GeneratorRun run{s, call, settings, library};
  if (run.LastCycleOver()) {
    run.WriteRecord(false);
    return kOutputValid;
  }
  if (library.stimulusFullScreen) run.ScanCondition();
  if (const int result = run.NotPresented(); result >= 0) return result;
  run.Postpone();
  const bool startsCycle = s.triggered && !s.cycleInProgress;
  if (!s.generated || startsCycle) run.Plan();
  if (s.triggered) run.Deliver();
  run.CloseCycles();
  run.WriteRecord(true);
  return kOutputValid;
}

}  // namespace vcl
