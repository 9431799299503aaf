// The QRS detector of the EKG interval channel: band-pass 5 to 15 Hz, a
// five-point derivative, its square integrated over 150 ms, and peaks judged
// on both signals against adaptive signal and noise levels, with a search
// back for a missed beat and a T-wave check on the derivative's slope.
#include "vcl/Algorithms.h"
#include "vcl/LibraryState.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData15.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

int32_t Samples(double seconds, uint32_t rate) { return int32_t(std::ceil(seconds * double(rate))); }

// The detector's lengths in samples at one rate and poll rate.
struct QrsSizes {
  QrsSizes(uint32_t rate, int32_t pollRate)
      : refractory(Samples(0.19921875, rate)),
        tWave(Samples(0.359375, rate)),
        peakDistance(Samples(0.2734375, rate)),
        halfWidth(Samples(0.01953125, rate)),
        integration(Samples(0.15625, rate)),
        search(integration),
        // Without a poll rate the host calls once per block of 62.5 ms.
        step(std::max<int32_t>(1, int32_t(rate) / (pollRate > 0 ? pollRate : 16))),
        ring(step + 1 + integration + 5 * search) {}
  int32_t refractory, tWave, peakDistance, halfWidth, integration, search, step, ring;
};

// The largest value of the filter's response to a unit impulse is where its
// delay lies; the filter is left reset.
int32_t FilterDelay(IIRFilter& filter, uint32_t rate) {
  const auto length = ptrdiff_t(std::lround(0.25 * rate));
  std::vector<double> impulse(size_t(std::max<ptrdiff_t>(length, 1)), 0.0), response(impulse.size());
  impulse[0] = 1.0;
  int32_t delay = int32_t(std::lround(0.1035 * rate));
  if (IIRCascadeFiltering(impulse.data(), ptrdiff_t(impulse.size()), &filter, response.data()) >= 0)
    delay = int32_t(std::max_element(response.begin(), response.end()) - response.begin());
  ResetIIRFilter(&filter);
  return delay;
}

bool StartDetector(TPrivateData15& s, const QrsSizes& sizes, uint32_t rate) {
  if (!s.filter) s.filter.reset(AllocIIRFilterPtr(BANDPASS, 4));
  if (!s.filter || Bw_CascadeCoef(double(rate), 5.0, 15.0, s.filter.get()) < 0) return false;
  s.filterDelay = FilterDelay(*s.filter, rate);
  for (auto* ring : {&s.bandPassed, &s.derivative, &s.integrated}) ring->assign(size_t(sizes.ring), 0.0f);
  return true;
}

class QrsRun {
 public:
  QrsRun(TPrivateData15& s, const QrsSizes& sizes, const VclCall& call) : s_(s), z_(sizes), call_(call) {}

  // One step over `count` band-passed samples that start at `first` in the
  // call; answers whether the detector is locked afterwards.
  bool Step(uint32_t first, uint32_t count) {
    stepLength_ = int32_t(count);
    Store(first, count);
    bool event = false;
    if (s_.filled >= z_.integration + z_.search) event = Search(first);
    Output(first, count, event);
    return s_.locked;
  }

 private:
  float& At(std::vector<float>& ring, int64_t sample) { return ring[size_t(sample % z_.ring)]; }

  void Store(uint32_t first, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
      const auto x = float(s_.scratchOut[first + k]);
      const int64_t n = s_.filled + k;
      auto& p = s_.previousSamples;  // x-1, x-2, x-3, x-4
      At(s_.bandPassed, n) = x;
      At(s_.derivative, n) = (2.0f * x + p[0] - p[2] - 2.0f * p[3]) / 8.0f;
      std::copy_backward(p.begin(), p.end() - 1, p.end());
      p[0] = x;
      if (n + 1 < z_.integration) continue;
      float sum = 0.0f;
      for (int64_t j = n + 1 - z_.integration; j <= n; ++j) sum += At(s_.derivative, j) * At(s_.derivative, j);
      At(s_.integrated, n) = sum / float(z_.integration);
    }
    s_.filled += count;
  }

  // Finds the window's peaks and judges them; answers whether an interval
  // event came of it.
  bool Search(uint32_t first) {
    int64_t posF = s_.searchStart, posI = s_.searchStart;
    float peakF = At(s_.bandPassed, posF), peakI = At(s_.integrated, posI + z_.integration);
    for (int64_t j = s_.searchStart + 1; j < s_.searchStart + z_.search; ++j) {
      if (At(s_.bandPassed, j) > peakF) peakF = At(s_.bandPassed, posF = j);
      if (At(s_.integrated, j + z_.integration) > peakI) peakI = At(s_.integrated, (posI = j) + z_.integration);
    }
    float dmax = At(s_.derivative, posF);
    for (int64_t j = std::max<int64_t>(0, posF - z_.halfWidth + 1); j < posF + z_.halfWidth; ++j)
      dmax = std::max(dmax, At(s_.derivative, j));
    // Judged in the reckoning of the beats and candidates, which a refused
    // call moved back: a peak the rings held before it moves back with them.
    const int64_t windowEnd = s_.Framed(s_.searchStart + z_.search - 1);
    posF = s_.Framed(posF);
    posI = s_.Framed(posI);
    s_.searchStart += StepLength();
    const bool noBeatYet = s_.lastBeat <= 0;
    const int64_t distance = noBeatYet ? z_.refractory + 1 : posF - s_.lastBeat;
    const double sinceMs = double(noBeatYet ? windowEnd : windowEnd - s_.lastBeat) * 1000.0 / call_.rate;

    TPrivateData15::Candidate beat{};
    bool found = Regular(posF, posI, peakF, peakI, dmax, distance, beat);
    if (found) {
      s_.signalF = 0.875 * s_.signalF + 0.125 * peakF;
      s_.signalI = 0.875 * s_.signalI + 0.125 * peakI;
    } else if (s_.locked && sinceMs >= s_.rrMissed && SearchBack(windowEnd, beat)) {
      found = true;
      s_.signalF = 0.75 * s_.signalF + 0.25 * beat.bandPassed;
      s_.signalI = 0.75 * s_.signalI + 0.25 * beat.integrated;
    } else {
      s_.noiseF = 0.875 * s_.noiseF + 0.125 * peakF;
      s_.noiseI = 0.875 * s_.noiseI + 0.125 * peakI;
    }
    AdaptThresholds(sinceMs);
    const bool event = found && Beat(beat, first);
    s_.previousPeakPosition = posF;
    return event;
  }

  int32_t StepLength() const { return stepLength_; }

  // A peak seen at the same place in two windows, far enough from the last
  // beat, whose band-passed and integrated peaks lie close together.
  bool Regular(int64_t posF, int64_t posI, float peakF, float peakI, float dmax, int64_t distance,
               TPrivateData15::Candidate& beat) {
    if (posF != s_.previousPeakPosition || distance < z_.refractory) return false;
    if (s_.candidateCount > 0 && int64_t(s_.candidates[size_t(s_.candidateHead)].sample) == posF) return false;
    if (std::llabs(posF - posI) > z_.peakDistance) return false;
    beat = {double(posF), peakF, peakI, dmax};
    Push(beat);
    if (peakF < s_.thresholdF1 || peakI < s_.thresholdI1) return false;
    const bool tWave = s_.lastBeat > 0 && posF - s_.lastBeat <= z_.tWave && dmax <= 0.5f * s_.lastDerivativePeak;
    return !tWave;
  }

  void Push(const TPrivateData15::Candidate& c) {
    s_.candidateHead = (s_.candidateHead + 1) % TPrivateData15::kCandidates;
    s_.candidates[size_t(s_.candidateHead)] = c;
    s_.candidateCount = std::min(s_.candidateCount + 1, TPrivateData15::kCandidates);
  }

  // The oldest candidate of the last RR-missed interval that clears the
  // lower thresholds and is no T wave.
  bool SearchBack(int64_t windowEnd, TPrivateData15::Candidate& beat) {
    const double from = double(windowEnd) - s_.rrMissed * call_.rate / 1000.0;
    bool found = false;
    for (int32_t k = 0; k < s_.candidateCount; ++k) {
      const auto& c = s_.candidates[size_t((s_.candidateHead - k + TPrivateData15::kCandidates) % TPrivateData15::kCandidates)];
      if (c.sample <= from) break;
      if (c.bandPassed >= s_.thresholdF2 && c.integrated >= s_.thresholdI2 &&
          c.sample - double(s_.lastBeat) >= z_.tWave && c.derivative > 0.5 * s_.lastDerivativePeak) {
        beat = c;
        found = true;
      }
    }
    return found;
  }

  void AdaptThresholds(double sinceMs) {
    if (s_.beatsSeen && sinceMs >= 3.0 * s_.rrMissed) {
      // Too long without a beat: learn the signal again (the lock stays).
      s_.beatsSeen = false;
      s_.StartLevelsOver();
      s_.regular.fill(0.0f);
      s_.regularIndex = s_.regularCount = 0;
      s_.beatCount = 0;
    } else {
      s_.thresholdF1 = s_.noiseF + 0.25 * (s_.signalF - s_.noiseF);
      s_.thresholdI1 = s_.noiseI + 0.25 * (s_.signalI - s_.noiseI);
    }
    s_.thresholdF2 = s_.thresholdF1 / 2.0;
    s_.thresholdI2 = s_.thresholdI1 / 2.0;
  }

  // Counts the beat; answers whether it gives an interval event.
  bool Beat(const TPrivateData15::Candidate& beat, uint32_t first) {
    const auto sample = int64_t(beat.sample);
    bool interval = false;
    if (s_.lastBeat > 0) {
      ++s_.beatCount;
      s_.beatsSeen = true;
      if (s_.beatCount == 3) s_.locked = true;
      Interval(float(int64_t(double(sample - s_.lastBeat) * 1000.0 / call_.rate)));
      interval = true;
      if (s_.locked) {
        s_.eventFlag = 1;
        s_.eventIndex = int32_t(first);
        beatSample_ = sample;
      }
    }
    s_.lastBeat = sample;
    s_.lastDerivativePeak = float(beat.derivative);
    return interval && s_.locked;
  }

  void Interval(float rr) {
    if (rr > s_.rrLow && rr < s_.rrHigh) {
      s_.regular[size_t(s_.regularIndex)] = rr;
      s_.regularIndex = (s_.regularIndex + 1) % TPrivateData15::kIntervals;
      s_.regularCount = std::min(s_.regularCount + 1, TPrivateData15::kIntervals);
      float sum = 0.0f;
      for (float r : s_.regular) sum += r;
      const double average = sum / float(s_.regularCount);
      s_.rrLow = 0.92 * average;
      s_.rrHigh = 1.16 * average;
      s_.rrMissed = std::min(1.66 * average, 4000.0);
    }
    const double tolerance = call_.settings->TimePeriod;
    if (s_.artifactCheck && tolerance >= 1.1) {
      const bool plausible = s_.reference <= 0.0 || (rr >= s_.reference / tolerance && rr <= s_.reference * tolerance);
      s_.artifact = !plausible;
      if (plausible) s_.reference = rr;
    }
    if (s_.beatCount > 7) s_.artifactCheck = true;
    s_.lastInterval = rr;
  }

  void Output(uint32_t first, uint32_t count, bool event) {
    const TVirtChannelSettings& settings = *call_.settings;
    for (uint32_t k = 0; k < count; ++k) call_.output[first + k] = s_.locked ? kHoldValue : kNoData;
    if (!event) return;
    if (settings.Order != 0 && s_.artifact) {
      call_.output[first] = settings.Option ? kNoData : kHoldValue;
      return;
    }
    call_.output[first] = s_.lastInterval;
    s_.lastValue = s_.lastInterval;
    s_.lastEventSample = int32_t(beatSample_ + s_.refused - s_.filterDelay);
  }

  TPrivateData15& s_;
  const QrsSizes& z_;
  const VclCall& call_;
  int32_t stepLength_ = 0;
  int64_t beatSample_ = 0;
};

}  // namespace

int QrsDetector(const VclCall& call) {
  TPrivateData15* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData15& s = *state;
  const QrsSizes sizes(call.rate, Library().pollRate);
  if (IsFresh(acquired) && !StartDetector(s, sizes, call.rate)) {
    s.filter.reset();
    return kInvalidSettings;
  }
  if (!s.filter) return kInvalidSettings;
  s.sampleCount += int32_t(call.length1);
  s.eventFlag = 0;
  s.eventIndex = -1;
  for (uint32_t i = 0; i < call.length1; ++i) {
    if (!IsMissing(call.input1[i])) continue;
    s.SkipSamples(call.length1);
    return kInvalidSettings;
  }
  s.scratchIn.resize(call.length1);
  s.scratchOut.resize(call.length1);
  for (uint32_t i = 0; i < call.length1; ++i) {
    // A held sample repeats the last valid one rather than entering the
    // filter as the huge marker value.
    if (IsValid(call.input1[i])) s.heldInput1 = call.input1[i];
    s.scratchIn[i] = s.heldInput1;
  }
  if (IIRCascadeFiltering(s.scratchIn.data(), ptrdiff_t(call.length1), s.filter.get(), s.scratchOut.data()) < 0)
    return kInvalidSettings;
  QrsRun run(s, sizes, call);
  bool locked = s.locked;
  // Every sample is stored: a call shorter than a step, or a remainder after
  // the last whole step, is a shorter step of its own.
  for (uint32_t first = 0; first < call.length1; first += uint32_t(sizes.step)) {
    const uint32_t count = std::min(call.length1 - first, uint32_t(sizes.step));
    locked = run.Step(first, count);
  }
  return locked ? kOutputValid : kNoNewResult;
}

}  // namespace vcl
