// The algorithm families, each called by the dispatch with the whole call.
#pragma once

#include "vcl/VclCall.h"

namespace vcl {

// The numbers of the time-frequency spectrogram algorithms.
enum SpectrogramAlgorithm : int32_t { kStft = 67, kGabor = 68, kWvd = 69, kAdaptive = 70 };

// Arithmetic, logic, comparison, counters and selection.
int TwoInputArithmetic(const VclCall& call);  // 1 to 4
int Comparator(const VclCall& call);          // 5
int BooleanLogic(const VclCall& call);        // 6, 7, 60
int SingleInputMapping(const VclCall& call);  // 8, 44, 48, 88
int Counter(const VclCall& call);             // 10
int DiscreteSummation(const VclCall& call);   // 13
int ItemSelection(const VclCall& call);       // 63
int FeedbackComparator(const VclCall& call);  // 77
int ArtifactRejection(const VclCall& call);   // 101

// Per-sample transforms.
int PercentageOfValue(const VclCall& call);  // 11
int ChangeSpeed(const VclCall& call);        // 16
int ChangeAcceleration(const VclCall& call); // 17
int LinearTransformer(const VclCall& call);  // 18
int RateFromPeriod(const VclCall& call);     // 39
int Resistance(const VclCall& call);         // 43
int Logarithm(const VclCall& call);          // 111

// Moving average and RMS windows.
int MovingAverage(const VclCall& call);      // 15
int BlockRms(const VclCall& call);           // 42
int SlidingRms(const VclCall& call);         // 45

// Gated running statistics.
int RunningStatistic(const VclCall& call);   // 23 to 27, 46
int ModeStatistic(const VclCall& call);      // 89
int NnIntervals(const VclCall& call);        // 78

// Covariance, correlation and array statistics.
int Covariance(const VclCall& call);         // 109
int Correlation(const VclCall& call);        // 110
int ArrayStatistics(const VclCall& call);    // 96

// Timers, counters and triggers.
int PeriodicImpulse(const VclCall& call);    // 9
int PercentageOfTime(const VclCall& call);   // 12
int Timer(const VclCall& call);              // 14
int TargetCounter(const VclCall& call);      // 53
int Trigger(const VclCall& call);            // 76

// Digital filters.
int FirFilter(const VclCall& call);          // 19
int IirFilter(const VclCall& call);          // 20
int Damper(const VclCall& call);             // 21
int NotchFilter(const VclCall& call);        // 22

// Amplitude detectors.
int PeakToPeak(const VclCall& call);         // 40
int HalfWaveMagnitude(const VclCall& call);  // 41
int MagnitudeFromIir(const VclCall& call);   // 99

// Spectra and coherence.
int SpectrumOfChannel(const VclCall& call);    // 28, 29
int CoherenceOfChannels(const VclCall& call);  // 47, 62, 79, 80

// Spectrum band measures.
int BandMeasure(const VclCall& call);  // 30 to 33, 50, 66, 75

// Comodulation and multi-band processing.
int Comodulation(const VclCall& call);  // 51, 52
int MultiBand(const VclCall& call);     // 82

// Time-frequency spectrograms.
int SpectrogramOfChannel(const VclCall& call);  // 67 to 70
int SpectrogramBandPower(const VclCall& call);  // 81

// Heart beat and pulse detectors.
int BvpBeats(const VclCall& call);            // 35, 36
int EkgInterval(const VclCall& call);         // 84
int IntervalDifference(const VclCall& call);  // 93
int SecondBvpBeats(const VclCall& call);      // 102, 105
int PulseBeats(const VclCall& call);          // 103, 104
int RespirationHeartPhase(const VclCall& call);  // 91
int QrsDetector(const VclCall& call);         // inside 84

// Respiration and cardiac cycle detectors.
int PeakTroughCycle(const VclCall& call);           // 37, 38, 90
int HeartRateRange(const VclCall& call);            // 49
int RWaveEvents(const VclCall& call);               // 55
int PulseTransitTime(const VclCall& call);          // 58
int RespirationFromIntervals(const VclCall& call);  // 112

// The protocol generator.
int ProtocolGenerator(const VclCall& call);  // 64

// Z-scores through the normative library.
int ZScores(const VclCall& call);              // 57
int ZScoreInputs(const VclCall& call);         // 83
int ZScoreBandPercentage(const VclCall& call); // 87

// Blood pressure.
int BloodPressureChannel(const VclCall& call);  // 95

// Event averages.
int SynchronizedEventAverage(const VclCall& call);  // 54
int ComparatorEvent(const VclCall& call);           // 56
int StepStartAverage(const VclCall& call);          // 59
int ProtocolEventAverage(const VclCall& call);      // 71
int ResponseTime(const VclCall& call);              // 72
int ReactionProcessing(const VclCall& call);        // 73
int TrialCounter(const VclCall& call);              // 85

// Epoch timers and event-average results.
int EpochTimer(const VclCall& call);              // 61
int EventAverageProcessing(const VclCall& call);  // 86
int BooleanTimerChannel(const VclCall& call);     // 92
int EpochPacer(const VclCall& call);              // 94
int EventAverageCounter(const VclCall& call);     // 100

// Slow cortical potentials.
int SlowCorticalPotential(const VclCall& call);  // 97
int ScpResult(const VclCall& call);              // 98

// Area below the curve.
int AreaBelowCurve(const VclCall& call);  // 65

// Wireless-sensor movement.
int SensorMovement(const VclCall& call);  // 106, 107
int SensorAxis(const VclCall& call);      // 108

}  // namespace vcl
