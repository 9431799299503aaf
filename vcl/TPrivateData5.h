// Beat- and cycle-detector state; the pulse transit time channel has it
// created early because the host writes its sources' last event samples
// into its base members before its first call.
#pragma once

#include "vcl/TPrivateData.h"

#include <algorithm>
#include <vector>

class TPrivateData5 : public TPrivateData {
 public:
  TPrivateData5() : work(14, 0.0f), history(1024, 0.0f) { TPrivateData5::Init(); }
  void Init() override {
    TPrivateData::Init();
    std::fill(work.begin(), work.end(), 0.0f);
    std::fill(history.begin(), history.end(), 0.0f);
    historyCount = 0;
    historyHead = 0;
    events = 0;
    rising = false;
    restart = true;
    pending = false;
    fallCount = riseCount = sinceEvent = 0;
    peak = trough = lowest = highest = 0.0f;
    wave = 0;
    previousEvent = 0;
    seenRWave = seenPulse = -1;
    waitingForPulse = false;
    previousValue = 0.0f;
    risingRun = fallingRun = 0;
    stretchMaximum = 0.0f;
    stretchPosition = previousMaximum = -1;
    periods = shortPeriods = 0;
    periodSum = shortSum = 0.0f;
    peakSample = valleySample = averagedIntervals = 0;
  }

  std::vector<float> work;
  std::vector<float> history;  // the R-wave detector's work buffer
  int32_t historyCount;        // samples in the work buffer
  int32_t historyHead;         // absolute index of its first sample

  int32_t events;  // confirmed cycles, counted up to what the algorithm needs
  bool rising;     // phase of the peak-trough detectors
  bool restart;    // the next valid sample starts the detector over
  bool pending;    // a wave was confirmed without giving a value
  int32_t fallCount, riseCount, sinceEvent;
  float peak, trough, lowest, highest;

  // R-wave detector: armed direction (1 upward, -1 downward, 0 none) and
  // the absolute index of the previous event.
  int32_t wave;
  int32_t previousEvent;

  // Pulse transit time: the source indexes seen at the last call.
  int32_t seenRWave, seenPulse;
  bool waitingForPulse;

  // BVP beat detector (the work area holds its levels and sample window).
  int32_t peakSample, valleySample, averagedIntervals;

  // Respiration from heartbeat intervals.
  float previousValue;
  int32_t risingRun, fallingRun;
  float stretchMaximum;
  int32_t stretchPosition, previousMaximum;
  int32_t periods, shortPeriods;
  float periodSum, shortSum;
};
