// The threshold search of the threshold calculation dialog: for a virtual
// channel that compares its input with a constant, find the constant that
// makes its output reach a desired value, by setting trial constants in the
// running script's channel set and reprocessing the session so far.
#pragma once

// What the search asks of the running script (CProtocol).
class IRunningProtocol {
 public:
  virtual ~IRunningProtocol() = default;
  virtual float GetChannelCurrentValue(int channel) = 0;
  virtual void SetVirtChannelConstant(int channel, float value) = 0;
  // Processes the session recorded so far again with the constants now set.
  virtual void ReprocessToCurrentTime() = 0;
};

struct ThresholdRow {
  int channel = 0;
  double desired = 0.0;  // 0 to 100
  // Non-zero when the output rises with the constant.
  int direction = 0;
  // Set once a threshold was found for this desired value.
  bool calculated = false;
};

// Whether the output lies within 0.5 % of the desired value; about 0 the
// tolerance is 0.5 on the 0 to 100 scale.
bool WithinThresholdTolerance(double desired, double output);

// Moves the constant in steps of 100, halving them once the output crosses
// the desired value, until the output is within tolerance or the step is
// no more than 0.1. Eleven trials in one direction without a crossing make
// one trial 200 the other way; when that one misses too, the search fails.
// On success constant and output hold the last trial and the row is marked
// calculated; a row marked already is left alone. A failed search leaves
// the last trial's constant in the running set and constant and output as
// they were.
bool CalculateThreshold(IRunningProtocol& protocol, ThresholdRow& row, double& constant, double& output);
