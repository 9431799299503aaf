// State with one float array and running values: the minimum and maximum
// statistics, NN intervals, speed and acceleration, covariance.
#pragma once

#include "vcl/TPrivateData.h"

#include <vector>

class TPrivateData1 : public TPrivateData {
 public:
  TPrivateData1() { TPrivateData1::Init(); }
  void Init() override {
    TPrivateData::Init();
    hasValue = false;
    current = 0.0f;
    previous = 0.0f;
    previousDifference = 0.0f;
    lastEventSeen = 0;
    intervalCount = 0;
    qualifyingCount = 0;
    sums[0] = sums[1] = sums[2] = 0.0f;
    count = 0;
    lastResult = 0.0f;
    restarted = false;
    answeredStimulus = 0.0f;
    responded = ended = false;
  }

  std::vector<float> values;  // kept over Init: 78 keeps its one value here

  bool hasValue;
  float current;             // 23, 24: the statistic
  float previous;            // 16, 17: previous sample; 78: previous interval
  float previousDifference;  // 17
  int32_t lastEventSeen;     // 78
  int32_t intervalCount;     // 78
  int32_t qualifyingCount;   // 78
  float sums[3];             // 109: co-moment, sum of input 1, sum of input 2
  int32_t count;             // 109
  float lastResult;          // 109
  bool restarted;            // 109
  float answeredStimulus;    // 72: the stimulus a response counted for
  bool responded;            // 72: a response time was output
  bool ended;                // 72: the final stimulus timed out
};
