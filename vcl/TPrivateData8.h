// Epoch-average state: the last 30 seconds of input 1, the epoch
// accumulator and the bookkeeping of events and outputs.
#pragma once

#include "vcl/TPrivateData.h"

#include <vector>

class TPrivateData8 : public TPrivateData {
 public:
  TPrivateData8() { TPrivateData8::Init(); }
  void Init() override {
    TPrivateData::Init();
    history.clear();
    accumulator.clear();
    historyStart = 0;
    epochs = epochsAtOutput = 0;
    lastEvent = pendingEvent = -1.0f;
    lastOutputTime = 0.0;
    collected = 0;
    collecting = false;
    prepared = false;
    ended = false;
    outsideWindow = missed = correct = unselected = 0;
    stimulusTime = 0.0;
    stimulusKind = 0;
    stimulusJudged = true;
  }

  std::vector<float> history;  // oldest first
  int64_t historyStart;        // absolute index of history[0]
  std::vector<double> accumulator;
  int32_t epochs, epochsAtOutput;
  float lastEvent;     // the last event time handled
  float pendingEvent;  // an event waiting for its post-event samples, or -1
  double lastOutputTime;
  int32_t collected;  // 59: samples of the current epoch
  bool collecting;    // 59: an epoch is being collected
  bool prepared;
  bool ended;  // 71: the protocol finished
  // 73: the responses counted, and the stimulus being judged.
  int32_t outsideWindow, missed, correct, unselected;
  double stimulusTime;
  uint32_t stimulusKind;
  bool stimulusJudged;
};
