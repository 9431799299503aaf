// ProcessVirtualChannel: the algorithm number chooses the computation.
#include "vcl/Algorithms.h"
#include "vcl/OrvanelVCL.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData1.h"
#include "vcl/TPrivateData5.h"
#include "vcl/TPrivateData7.h"

namespace vcl {
namespace {

using Algorithm = int (*)(const VclCall&);

// Highest number in the table below. ComputesNothing turns away anything above it before the
// lookup, so a new case beyond 112 is reached only once this is raised too.
constexpr uint32_t kLastAlgorithm = 112;

// Numbers that share a function are told apart inside it through call.algorithm: 47, 62, 79 and 80
// all reach CoherenceOfChannels, which picks its mode from the number and treats the last as its
// default. Adding a number to a shared case therefore also needs a look at how that function
// branches.
Algorithm AlgorithmFor(uint32_t number) {
  switch (number) {
    case 1: case 2: case 3: case 4: return TwoInputArithmetic;
    case 5: return Comparator;
    case 6: case 7: case 60: return BooleanLogic;
    case 8: case 44: case 48: case 88: return SingleInputMapping;
    case 9: return PeriodicImpulse;
    case 10: return Counter;
    case 11: return PercentageOfValue;
    case 12: return PercentageOfTime;
    case 13: return DiscreteSummation;
    case 14: return Timer;
    case 15: return MovingAverage;
    case 16: return ChangeSpeed;
    case 17: return ChangeAcceleration;
    case 18: return LinearTransformer;
    case 19: return FirFilter;
    case 20: return IirFilter;
    case 21: return Damper;
    case 22: return NotchFilter;
    case 23: case 24: case 25: case 26: case 27: case 46: return RunningStatistic;
    case 28: case 29: return SpectrumOfChannel;
    case 30: case 31: case 32: case 33: case 50: case 66: case 75: return BandMeasure;
    case 35: case 36: return BvpBeats;
    case 37: case 38: case 90: return PeakTroughCycle;
    case 39: return RateFromPeriod;
    case 40: return PeakToPeak;
    case 41: return HalfWaveMagnitude;
    case 42: return BlockRms;
    case 43: return Resistance;
    case 45: return SlidingRms;
    case 47: case 62: case 79: case 80: return CoherenceOfChannels;
    case 49: return HeartRateRange;
    case 51: case 52: return Comodulation;
    case 53: return TargetCounter;
    case 54: return SynchronizedEventAverage;
    case 55: return RWaveEvents;
    case 56: return ComparatorEvent;
    case 57: return ZScores;
    case 58: return PulseTransitTime;
    case 59: return StepStartAverage;
    case 61: return EpochTimer;
    case 63: return ItemSelection;
    case 64: return ProtocolGenerator;
    case 65: return AreaBelowCurve;
    case 67: case 68: case 69: case 70: return SpectrogramOfChannel;
    case 71: return ProtocolEventAverage;
    case 72: return ResponseTime;
    case 73: return ReactionProcessing;
    case 76: return Trigger;
    case 77: return FeedbackComparator;
    case 78: return NnIntervals;
    case 81: return SpectrogramBandPower;
    case 82: return MultiBand;
    case 83: return ZScoreInputs;
    case 84: return EkgInterval;
    case 85: return TrialCounter;
    case 86: return EventAverageProcessing;
    case 87: return ZScoreBandPercentage;
    case 89: return ModeStatistic;
    case 91: return RespirationHeartPhase;
    case 92: return BooleanTimerChannel;
    case 93: return IntervalDifference;
    case 94: return EpochPacer;
    case 95: return BloodPressureChannel;
    case 96: return ArrayStatistics;
    case 97: return SlowCorticalPotential;
    case 98: return ScpResult;
    case 99: return MagnitudeFromIir;
    case 100: return EventAverageCounter;
    case 101: return ArtifactRejection;
    case 102: case 105: return SecondBvpBeats;
    case 103: case 104: return PulseBeats;
    case 106: case 107: return SensorMovement;
    case 108: return SensorAxis;
    case 109: return Covariance;
    case 110: return Correlation;
    case 111: return Logarithm;
    case 112: return RespirationFromIntervals;
    default: return nullptr;
  }
}

// 34 and 74 are names without a computation; like numbers outside the
// table they produce nothing, and the host must not publish its buffer.
bool ComputesNothing(uint32_t number) { return number == 34 || number == 74 || number < 1 || number > kLastAlgorithm; }

// Prepares the state of 49 ahead of its first run. HeartRateRange takes its first trough and peak
// from the start values kept in the state, and does so only while the state is not yet primed.
int CreateHeartRateRange(const float* input1, TPrivateData** slot) {
  TPrivateData7* state;
  const Acquired acquired = AcquireState(slot, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  // An object already in use keeps its intervals and start values; a repeated create request
  // changes nothing.
  if (acquired == Acquired::Continued) return 0;
  // RecordInterval stores by index and never grows these vectors, so they need their full size
  // before the first interval arrives.
  state->first.assign(500, 0.0f);
  state->second.assign(500, 0.0f);
  // The host hands the channel's block here, of at least two samples.
  state->TakeStart(input1, 2);
  return 0;
}

// The host writes event samples into this state before every run of 58, so the object has to exist
// before the first one. Acquiring it is enough; no field needs a special start value here.
int CreatePulseTransitTime(TPrivateData** slot) {
  TPrivateData5* state;
  return AcquireState(slot, state) == Acquired::Failed ? kNoStateObject : 0;
}

// Starts the value list with a single no-data entry, and only when the object is not a continued
// one, so that values already gathered survive a second request.
int CreateNnIntervals(TPrivateData** slot) {
  TPrivateData1* state;
  const Acquired acquired = AcquireResettable(slot, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (acquired == Acquired::Continued) return 0;
  state->values.assign(1, kNoData);
  return 0;
}

}  // namespace
}  // namespace vcl

// Packs the arguments into one VclCall and hands it to the function chosen by number. What an
// algorithm remembers between calls lives behind the state slot, so a channel must pass the same
// slot each time; a different slot means a different history. The settings are read through the
// pointer, so it must point to an object.
int ProcessVirtualChannel(uint32_t algorithm, float* input1, float* input2, float* output, uint32_t length1,
                          uint32_t length2, TVirtChannelSettings* settings, uint32_t rate, TPrivateData** state) {
  // Tested before the lookup because the status differs: 0, 34, 74 or 113 report no new result,
  // while a missing table entry reports invalid settings.
  if (vcl::ComputesNothing(algorithm)) return vcl::kNoNewResult;
  const vcl::Algorithm run = vcl::AlgorithmFor(algorithm);
  // Families that are not part of this build give no output either.
  if (!run) return vcl::kInvalidSettings;
  const vcl::VclCall call{algorithm, input1, input2, output, length1, length2, settings, rate, state};
  return run(call);
}

// Only 49, 58 and 78 need an object before their first run. For other numbers the slot is left
// untouched and 0 is returned; functions such as CoherenceOfChannels acquire their state when they
// run. The state type created here must be the one the matching function acquires, as
// TPrivateData7 is for 49 and TPrivateData5 for 58.
int CreatePrivateData(uint32_t algorithm, float* input1, TPrivateData** state) {
  switch (algorithm) {
    case 49: return vcl::CreateHeartRateRange(input1, state);
    case 58: return vcl::CreatePulseTransitTime(state);
    case 78: return vcl::CreateNnIntervals(state);
    default: return 0;
  }
}
